/*
 * Checks that the mark is shown exactly while an AudioSystem is open without a sound device, and
 * not when sound is simulated by choice or no system is installed. The state of the device is
 * chosen through SDL's driver variable, and the system is made known to the component through the
 * Service scope. The component is given a frame after each change before the mark is looked at.
 */
#include "audio/no_sound_device_mark.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/service.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// The system as a run finds it: SDL's driver (none: no device can open), or simulated by choice.
std::unique_ptr<AudioSystem> Opened(const char* driver, bool simulated = false) {
  // SDL picks its driver when audio is opened, so the variable is set only around Open and does
  // not reach later calls.
  auto audio = std::make_unique<AudioSystem>();
  ::setenv("SDL_AUDIODRIVER", driver, 1);
  // Open must succeed even with a driver that does not exist; the lack of a device shows in the
  // mark, not in this result.
  EXPECT_TRUE(audio->Open({.simulated = simulated}));
  ::unsetenv("SDL_AUDIODRIVER");
  return audio;
}

struct Header {
  GameObject* mark = nullptr;
};

Header Build(test::TestEngine& engine) {
  Header h;
  engine.Load([&](Scene& scene) {
    GameObject& header = scene.CreateObject("headerObject");
    h.mark = &header.AddChild("noSoundDeviceMark");
    // Starts hidden, so a mark that is shown later was switched on by the component.
    h.mark->SetActive(false);
    header.AddComponent<NoSoundDeviceMark>().mark = h.mark;
  });
  engine.Frame();  // Start
  return h;
}

TEST(NoSoundDeviceMarkTest, ShowsOnlyWhileSoundsPlayToNoDevice) {
  struct Case {
    const char* name;
    const char* driver;  // null: no audio system installed
    bool simulated;
    bool shown;
  };
  const Case cases[] = {
      {"no device could open", "no_such_driver", false, true},
      {"a device plays", "dummy", false, false},
      {"simulated on purpose (headless)", "dummy", true, false},
      {"no audio system", nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestEngine engine;
    auto audio = c.driver ? Opened(c.driver, c.simulated) : nullptr;
    // Stays empty when there is no audio system. Declared after audio, so the scope ends before
    // the system it refers to is destroyed.
    std::optional<Service<AudioSystem>::Scope> installed;
    if (audio) installed.emplace(*audio);
    Header header = Build(engine);
    EXPECT_EQ(header.mark->activeSelf(), c.shown);
  }
}

TEST(NoSoundDeviceMarkTest, FollowsTheDeviceFrameByFrame) {
  test::TestEngine engine;
  auto audio = Opened("no_such_driver");
  Service<AudioSystem>::Scope installed(*audio);
  Header header = Build(engine);
  EXPECT_TRUE(header.mark->activeSelf());

  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Opened again without a Close in between, while the way back below closes first. The mark must
  // follow both, with no new scene.
  ASSERT_TRUE(audio->Open({}));  // a device again
  ::unsetenv("SDL_AUDIODRIVER");
  engine.Frame();
  EXPECT_FALSE(header.mark->activeSelf());

  audio->Close();
  ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  ASSERT_TRUE(audio->Open({}));
  ::unsetenv("SDL_AUDIODRIVER");
  engine.Frame();
  EXPECT_TRUE(header.mark->activeSelf());
}

}  // namespace
}  // namespace vz
