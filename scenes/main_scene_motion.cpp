#include "scenes/main_scene_motion.h"

#include <string>

#include "menus/header_manager.h"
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

}  // namespace

void CategoryPanel(GameObject& panel, const MainSceneCategory& category, MainSceneBuild& build) {
  auto& animator = panel.AddComponent<Animator>();
  Ref<HeaderManager> header = build.headerManager;
  Ref<GameObject> self = &panel;

  AnimatorState opening;
  opening.name = category.opening;
  opening.duration = kOpenSeconds;
  opening.easing = Easing::EaseOut;
  opening.tweens.push_back(Tween::Move("", {kSlide, 0, 0}, {0, 0, 0}));
  animator.AddState(std::move(opening)).onEnd.AddListener([header] {
    if (header) header->ActivateBackButton();
  });
  animator.defaultState = category.opening;

  animator.AddState(MoveTo(category.closing, {kSlide, 0, 0}, kCloseSeconds, Easing::EaseIn))
      .onEnd.AddListener([header, self] {
        if (self) self->SetActive(false);
        if (!header) return;
        header->OpenMainMenu();
        header->ChangeMenuName(kMainMenuTitle);
      });
}

void ButtonContainer(GameObject& container) {
  auto& animator = container.AddComponent<Animator>();
  animator.AddState(MoveTo("button_menu_open", {-kSlide, 0, 0}, kOpenSeconds, Easing::EaseInOut));
  animator.AddState(MoveTo("button_menu_close", {0, 0, 0}, kOpenSeconds, Easing::EaseOut));
  animator.AddState(MoveTo("button_menu_open_memes", {0, 1920, 0}, kOpenSeconds, Easing::EaseIn));
  animator.AddState(MoveTo("button_menu_close_memes", {0, 0, 0}, kOpenSeconds, Easing::EaseOut));
}

void Header(GameObject& headerObject) {
  auto& animator = headerObject.AddComponent<Animator>();
  animator.AddState(MoveTo("header_move_up", {0, -(style::kHeaderHeight + 20), 0}, 0.25f, Easing::EaseOut));
  animator.AddState(MoveTo("header_move_down", {0, 0, 0}, 0.25f, Easing::EaseOut));
}

void MemesMiniBar(GameObject& minibar) {
  minibar.transform.position = {0, kMiniBarHidden, 0};
  auto& animator = minibar.AddComponent<Animator>();
  animator.AddState(MoveTo("new_meme_minibar_open", {0, 0, 0}, kOpenSeconds, Easing::EaseOut));
  animator.AddState(MoveTo("new_meme_minibar_close", {0, kMiniBarHidden, 0}, kCloseSeconds, Easing::EaseIn));
}

}  // namespace vz::motion
