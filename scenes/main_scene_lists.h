#pragma once

#include <string>

#include "platform/engine/object_ref.h"

namespace vz {

class Button;
class GameObject;
class SoundManager;
struct CatalogRow;
struct MainSceneBuild;
struct MainSceneCategory;

// The scroll view ("viewport", clear of `bottom` units at the foot of `panel`) and its content
// grid of sound buttons, three a row, the first row below the header.
GameObject& BuildSoundGrid(GameObject& panel, const std::string& contentName, float bottom = 0);
// One sound's button as every list shows it, named by its key, into a grid's content.
Button& BuildSoundButton(GameObject& content, const CatalogRow& row, const Ref<SoundManager>& sounds);

// A list panel: a clipped vertical scroll view whose content is a grid of the category's sound
// buttons, three a row, in catalog order. Each button is named by its sound key.
void BuildMainSceneList(MainSceneBuild& build, const MainSceneCategory& category);

}  // namespace vz
