#pragma once

#include "platform/engine/game_object.h"

namespace vz {

struct MainSceneBuild;
struct MainSceneCategory;

// The soundboard's animations: every state that HeaderManager plays by name, and the panels'
// own openings.
namespace motion {

inline constexpr float kSlide = 1080;  // a panel comes in from the right edge and leaves by it

// A category panel: it slides in whenever it is shown and, once in, makes the back button
// usable; its closing slides it out, hides it and gives the main menu back.
void CategoryPanel(GameObject& panel, const MainSceneCategory& category, MainSceneBuild& build);
// A panel that opens over the main menu instead of replacing it: its "scrim" fades in and its
// "sheet" rises from the bottom edge; the closing reverses both. Ends as CategoryPanel's do.
void SheetPanel(GameObject& panel, const MainSceneCategory& category, MainSceneBuild& build);
// The category buttons' container: away to the left for a list, down for the memes, and back.
void ButtonContainer(GameObject& container);
// The header: up out of a scrolled list's way, and down again.
void Header(GameObject& headerObject);
// The new-memes bar: up from below the screen's edge with the memes panel, and down again.
void MemesMiniBar(GameObject& minibar);

}  // namespace motion
}  // namespace vz
