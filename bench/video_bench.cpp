// A 540-pixel-wide clip at 30 frames a second as a window plays it: the decoding thread fills the
// queue, each frame's Update swaps the due frame into the holder, the renderer uploads it to a
// texture, the sound plays through the mixer (SDL's dummy driver where there is no sound card).
// Prints the share of one core the process spends while the clip loops (beside the same loop
// without the video), and the time from Play to the first frame in the holder, opening the file
// and decoding its sound included.
#include <SDL.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "frontend/texture_cache.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"
#include "platform/render/pixel_picture.h"
#include "platform/storage/paths.h"
#include "platform/video/video_clip.h"
#include "platform/video/video_player.h"

namespace {

using Seconds = std::chrono::duration<double>;

double ProcessCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

struct Measured {
  double coreShare = 0;
  double framesShown = 0;  // a second
};

// Frames at 60 a second for `seconds`, paced by sleeping as the window does; each frame's picture
// goes through the texture cache as the renderer's would.
Measured Run(vz::Engine& engine, vz::TextureCache& textures, const vz::Sprite& picture, double seconds) {
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ProcessCpuSeconds();
  std::uint64_t lastRevision = picture.pixels->revision();
  int shown = 0;
  for (int frame = 1;; ++frame) {
    engine.Frame();
    textures.Get(picture);
    if (picture.pixels->revision() != lastRevision) {
      lastRevision = picture.pixels->revision();
      ++shown;
    }
    const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(Seconds(frame / 60.0));
    if (Seconds(due - start).count() >= seconds) break;
    std::this_thread::sleep_until(due);
  }
  const double wall = Seconds(std::chrono::steady_clock::now() - start).count();
  return {(ProcessCpuSeconds() - cpuStart) / wall, shown / wall};
}

}  // namespace

int main() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);  // where there is no sound card
  const std::filesystem::path clip = vz::Paths::AssetsDir() / "Quiz" / "Videos" / "slap_that_bass.webm";
  vz::AudioSystem audio;
  vz::Service<vz::AudioSystem>::Scope audioInstalled{audio};
  audio.Open({});
  vz::Engine engine(std::make_unique<vz::SteadyClock>());  // a window's run: decoding on its thread
  vz::VideoPlayer* player = nullptr;
  vz::SceneManager::AddToBuild("Video", [&](vz::SceneLoadContext& c) {
    player = &c.scene().CreateObject("video").AddComponent<vz::VideoPlayer>();
  });
  vz::SceneManager::LoadScene("Video");
  engine.Frame();

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  vz::TextureCache textures(renderer);
  const vz::Sprite picture = player->Picture();

  // Play to the first frame, from a stop, with the file opened anew each time.
  std::vector<double> firstFrame;
  for (int i = 0; i < 20; ++i) {
    player->Stop();
    player->clip = vz::VideoClip::FromFile(clip);
    const auto nanos = [] {
      return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count();
    };
    const auto asked = nanos();
    player->Play();
    while (player->firstFrameNanos() == 0 && player->isPlaying()) {
      engine.Frame();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    firstFrame.push_back(static_cast<double>(player->firstFrameNanos() - asked) / 1e6);
  }
  std::sort(firstFrame.begin(), firstFrame.end());

  player->Stop();
  const Measured idle = Run(engine, textures, picture, 3);
  player->isLooping = true;
  player->Play();
  const Measured playing = Run(engine, textures, picture, 8);
  player->Stop();

  std::printf("clip %s: %d x %d, sound on %s\n", clip.filename().c_str(), player->width(), player->height(),
              audio.backendName().c_str());
  std::printf("Play to first frame: p50 %.1f ms, max %.1f ms (target: 100 ms)\n", firstFrame[firstFrame.size() / 2],
              firstFrame.back());
  std::printf("playing: %.1f %% of one core, %.1f frames shown a second (target: under 25 %% at 30)\n",
              100 * playing.coreShare, playing.framesShown);
  std::printf("the same loop without the video: %.1f %% of one core; the video's own share: %.1f %%\n",
              100 * idle.coreShare, 100 * (playing.coreShare - idle.coreShare));
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
  return 0;
}
