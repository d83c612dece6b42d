#include "scenes/main_scene_motion.h"

#include <string>
#include <vector>

#include "menus/header_manager.h"
#include "menus/menu_states.h"
#include "platform/ui/animator.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_categories.h"
#include "scenes/main_scene_style.h"

namespace vz::motion {
namespace {

AnimatorState MoveTo(std::string name, Vec3 to, float duration, Easing easing) {
  AnimatorState state;
  state.name = std::move(name);
  state.duration = duration;
  state.easing = easing;
  // No start pose: each movement goes on from wherever the object is, so a movement that cuts
  // another one off carries on smoothly.
  state.tweens.push_back(Tween::Move("", to));
  return state;
}

constexpr float kOpenSeconds = 0.35f;
constexpr float kCloseSeconds = 0.3f;
// Below the screen's bottom edge, for the new-memes bar.
constexpr float kMiniBarHidden = 320;
// What lies under a sheet shows through this shade.
constexpr Color kScrim{0.08f, 0.08f, 0.16f, 0.5f};

}  // namespace

namespace {

// The panel's two movements; whatever they move, the opening ends by making the back button
// usable and the closing by hiding the panel and giving the main menu back.
void PanelStates(GameObject& panel, const MainSceneCategory& category, MainSceneBuild& build,
                 std::vector<Tween> opening, std::vector<Tween> closing) {
  auto& animator = panel.AddComponent<Animator>();
  Ref<HeaderManager> header = build.headerManager;
  Ref<GameObject> self = &panel;

  AnimatorState open;
  open.name = category.opening;
  open.duration = kOpenSeconds;
  open.easing = Easing::EaseOut;
  open.tweens = std::move(opening);
  animator.AddState(std::move(open)).onEnd.AddListener([header] {
    if (header) header->ActivateBackButton();
  });
  animator.defaultState = category.opening;

  AnimatorState close;
  close.name = category.closing;
  close.duration = kCloseSeconds;
  close.easing = Easing::EaseIn;
  close.tweens = std::move(closing);
  animator.AddState(std::move(close)).onEnd.AddListener([header, self] {
    if (self) self->SetActive(false);
    if (!header) return;
    header->OpenMainMenu();
    header->ChangeMenuName(kMainMenuTitle);
  });
}

}  // namespace

void CategoryPanel(GameObject& panel, const MainSceneCategory& category, MainSceneBuild& build) {
  PanelStates(panel, category, build, {Tween::Move("", {kSlide, 0, 0}, {0, 0, 0})},
              {Tween::Move("", {kSlide, 0, 0})});
}

void SheetPanel(GameObject& panel, const MainSceneCategory& category, MainSceneBuild& build) {
  constexpr Vec3 kBelow{0, 1920, 0};
  PanelStates(panel, category, build,
              {Tween::Fade("scrim", Color::Clear(), kScrim), Tween::Move("sheet", kBelow, {0, 0, 0})},
              {Tween::Fade("scrim", Color::Clear()), Tween::Move("sheet", kBelow)});
}

void ButtonContainer(GameObject& container) {
  auto& animator = container.AddComponent<Animator>();
  animator.AddState(MoveTo(MenuStates::button_menu_open, {-kSlide, 0, 0}, kOpenSeconds, Easing::EaseInOut));
  animator.AddState(MoveTo(MenuStates::button_menu_close, {0, 0, 0}, kOpenSeconds, Easing::EaseOut));
  animator.AddState(MoveTo(MenuStates::button_menu_open_memes, {0, 1920, 0}, kOpenSeconds, Easing::EaseIn));
  animator.AddState(MoveTo(MenuStates::button_menu_close_memes, {0, 0, 0}, kOpenSeconds, Easing::EaseOut));
}

void Header(GameObject& headerObject) {
  auto& animator = headerObject.AddComponent<Animator>();
  animator.AddState(MoveTo(MenuStates::header_move_up, {0, -(style::kHeaderHeight + 20), 0}, 0.25f, Easing::EaseOut));
  animator.AddState(MoveTo(MenuStates::header_move_down, {0, 0, 0}, 0.25f, Easing::EaseOut));
}

void MemesMiniBar(GameObject& minibar) {
  minibar.transform.position = {0, kMiniBarHidden, 0};
  auto& animator = minibar.AddComponent<Animator>();
  animator.AddState(MoveTo(MenuStates::new_meme_minibar_open, {0, 0, 0}, kOpenSeconds, Easing::EaseOut));
  animator.AddState(MoveTo(MenuStates::new_meme_minibar_close, {0, kMiniBarHidden, 0}, kCloseSeconds, Easing::EaseIn));
}

}  // namespace vz::motion
