#include "scenes/main_scene_sound_mark.h"

#include "audio/no_sound_device_mark.h"
#include "platform/ui/image.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_style.h"
#include "scenes/ui_factory.h"

namespace vz {

void BuildMainSceneSoundMark(MainSceneBuild& build) {
  GameObject& header = *build.headerObject;
  constexpr float kWidth = 340, kHeight = 48;
  // Under the title, clear of the icons; a dark pill keeps the white text readable on any
  // category's header colour.
  Image& pill = ui::Picture(header, "noSoundDeviceMark",
                            LayoutBox::Rect(540 - kWidth / 2, style::kHeaderHeight - kHeight - 14, kWidth, kHeight),
                            Color{0, 0, 0, 0.35f}, "Pictures/button_rounded.png");
  pill.raycastTarget = false;
  Text& text = ui::Label(pill.gameObject(), "label", LayoutBox::Fill(), "No sound device", 28, Palette::kOnColour);
  text.wrap = false;
  pill.gameObject().SetActive(false);
  header.AddComponent<NoSoundDeviceMark>().mark = &pill.gameObject();
}

}  // namespace vz
