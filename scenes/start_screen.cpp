/*
 * Lays out the first screen in one pass: helper objects, then the canvas with its logo and name
 * card, then the start button. Handler and button refer to each other, so the handler is made
 * first, the button's click is bound to it, and the button's object is handed back last.
 */
#include "scenes/start_screen.h"

#include "app/awake_setup.h"
#include "app/start_handler.h"
#include "content/palette.h"
#include "menus/toasts/toast_bubble.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "scenes/scene_parts.h"
#include "scenes/ui_factory.h"
#include "sharing/share_sheet_view.h"

namespace vz {

void BuildStartScreen(SceneLoadContext& context) {
  Scene& scene = context.scene();
  scene.CreateObject("frameSettings").AddComponent<AwakeSetup>();
  // Kept across scenes; the toasts come after the sheet, so they show over it.
  ShareSheetView::Create(scene.CreateObject("shareSheet"));
  ToastBubble::Create(scene.CreateObject("toasts"));

  GameObject& canvas = parts::Canvas(scene, Color::White(), "Pictures/background_main_menu.png");
  ui::Picture(canvas, "logo", LayoutBox::Rect(290, 420, 500, 500), Color::White(), "Pictures/logo.png")
      .preserveAspect = true;
  // The labels below are children of this card and span its full width of 780, so their boxes
  // count from the card's corner.
  GameObject& name = parts::Card(canvas, "nameCard", LayoutBox::Rect(150, 960, 780, 290)).gameObject();
  ui::Label(name, "title", LayoutBox::Rect(0, 24, 780, 140), "VoskoZarn", 110, Palette::kInk).fontStyle =
      FontStyle::Bold;
  ui::Label(name, "subtitle", LayoutBox::Rect(0, 176, 780, 80), "Soundboard", 64, Palette::kAccent);

  auto& handler = scene.CreateObject("startHandler").AddComponent<StartHandler>();
  Ref<StartHandler> handlerRef = &handler;
  Button& start = ui::LabelButton(canvas, "startButton", LayoutBox::Rect(240, 1420, 600, 170), "Start", 80,
                                  Palette::kAccent,
                                  [handlerRef] {
                                    if (handlerRef) handlerRef->Loading();
                                  });
  // The button starts out hidden; the handler gets its object, not the Button, as showing it is a
  // matter of SetActive.
  start.gameObject().SetActive(false);
  handler.startButton = &start.gameObject();
}

}  // namespace vz
