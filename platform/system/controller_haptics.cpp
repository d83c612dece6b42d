#include "platform/system/controller_haptics.h"

#include <SDL.h>

namespace vz {

struct ControllerHaptics::Impl {
  bool started = false;
  SDL_GameController* controller = nullptr;

  // The controller in use while it stays connected, else the first game controller there is.
  SDL_GameController* Find() {
    if (!started) return nullptr;
    SDL_GameControllerUpdate();
    if (controller && SDL_GameControllerGetAttached(controller)) return controller;
    if (controller) {
      SDL_GameControllerClose(controller);
      controller = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i)
      if (SDL_IsGameController(i)) controller = SDL_GameControllerOpen(i);
    return controller;
  }
};

ControllerHaptics::ControllerHaptics() : impl_(std::make_unique<Impl>()) {
  impl_->started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

ControllerHaptics::~ControllerHaptics() {
  if (impl_->controller) SDL_GameControllerClose(impl_->controller);
  if (impl_->started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void ControllerHaptics::Vibrate() { Rumble(kVibrateLow, kVibrateHigh, kDefaultMilliseconds); }

void ControllerHaptics::Pop() { Rumble(kPopLow, kPopHigh, kPopMilliseconds); }

bool ControllerHaptics::HasController() { return impl_->Find() != nullptr; }

void ControllerHaptics::Rumble(unsigned low, unsigned high, int milliseconds) {
  // A controller without motors answers with an error, which changes nothing for the game.
  if (SDL_GameController* controller = impl_->Find())
    SDL_GameControllerRumble(controller, static_cast<Uint16>(low), static_cast<Uint16>(high),
                             static_cast<Uint32>(milliseconds));
}

}  // namespace vz
