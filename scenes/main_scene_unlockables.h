#pragma once

namespace vz {

class Button;
class GameObject;
struct CatalogRow;
struct MainSceneBuild;

// The soundboard's locked sounds: the unlockables component (made with the other components), a
// padlocked twin after each locked sound in its list and the invite reward's gift, the counter of
// sounds played on every sound button, and the hidden easter-egg trigger on the main menu.
void LayMainSceneUnlockables(MainSceneBuild& build);
// Called for each sound button as its list is filled, right after the button is made.
void AddUnlockablePair(MainSceneBuild& build, GameObject& list, Button& button, const CatalogRow& row);
void BuildMainSceneEasterEgg(MainSceneBuild& build);
// The memes panel's hidden creator button (shown by the memes feed), with its speech balloon and
// its exit animation; after the lists, whose epic-low pair it unlocks.
void BuildMainSceneSecretVosko(MainSceneBuild& build);

}  // namespace vz
