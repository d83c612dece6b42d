/*
 * Checks ControllerHaptics against an SDL virtual joystick instead of real hardware. The pad's
 * Rumble callback writes each strength pair into a vector, which the test compares with the
 * constants ControllerHaptics publishes. The ignore hint has to be in place before the controller
 * subsystem looks for devices, so both tests declare it first.
 */
#include "platform/system/controller_haptics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace vz {
namespace {

constexpr Uint16 kVendor = 0x1d50, kProduct = 0x7a11;

// Real controllers plugged into the machine running the tests are left alone: only the virtual
// one counts as a game controller.
struct OnlyTheVirtualController {
  OnlyTheVirtualController() { SDL_SetHint(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT, "0x1d50/0x7a11"); }
  // A null value takes the filter off again for whatever runs later in the process.
  ~OnlyTheVirtualController() { SDL_SetHint(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT, nullptr); }
};

// A game controller made in memory, whose motors note what they are told.
class VirtualController {
 public:
  VirtualController() {
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.vendor_id = kVendor;
    desc.product_id = kProduct;
    desc.name = "test pad";
    // SDL hands this pointer back to Rumble as `self`, so the pad must stay at one address while
    // it is attached.
    desc.userdata = this;
    // SDL takes a plain C function pointer, so the lambda captures nothing; returning 0 tells SDL
    // that the rumble worked.
    desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
      static_cast<VirtualController*>(self)->rumbles.emplace_back(low, high);
      return 0;
    };
    // A negative result means that SDL could not attach the device, and attached() then says so.
    index_ = SDL_JoystickAttachVirtualEx(&desc);
  }
  ~VirtualController() {
    Detach();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
  void Detach() {
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    // Lets the destructor call Detach again after a test has unplugged the pad by hand.
    index_ = -1;
  }
  bool attached() const { return index_ >= 0; }
  std::vector<std::pair<Uint16, Uint16>> rumbles;

 private:
  int index_ = -1;
};

TEST(ControllerHaptics, WithoutAControllerNothingHappens) {
  OnlyTheVirtualController only;
  ControllerHaptics haptics;
  EXPECT_FALSE(haptics.HasController());
  haptics.Vibrate();
  haptics.Pop();
}

TEST(ControllerHaptics, TheDefaultVibrationAndThePopReachTheControllersMotors) {
  OnlyTheVirtualController only;
  ControllerHaptics haptics;
  VirtualController pad;  // plugged in after the haptics began
  ASSERT_TRUE(pad.attached()) << SDL_GetError();
  EXPECT_TRUE(haptics.HasController());
  haptics.Vibrate();
  haptics.Pop();
  using Rumble = std::pair<Uint16, Uint16>;
  EXPECT_EQ(pad.rumbles, (std::vector<Rumble>{{ControllerHaptics::kVibrateLow, ControllerHaptics::kVibrateHigh},
                                              {ControllerHaptics::kPopLow, ControllerHaptics::kPopHigh}}));
  pad.Detach();
  EXPECT_FALSE(haptics.HasController());
  haptics.Vibrate();
  EXPECT_EQ(pad.rumbles.size(), 2u) << "an unplugged controller is let go";
}

}  // namespace
}  // namespace vz
