// Resident memory of the app in a real window, beside the bare-window peer's in the same run: on
// the main menu, and after tapping 50 different sounds, with the app's catalog and with ten times
// as many sounds (every row and clip repeated under new keys); and the same with no clips at all,
// which tells sound's share from the rest. Each figure comes from a fresh process; the app's runs draw with the software renderer and play on SDL's dummy driver unless
// SDL_RENDER_DRIVER / SDL_AUDIODRIVER say otherwise. Without a display it starts itself again
// under xvfb-run.
//
// Usage: memory_bench            (all figures, one table)
//        memory_bench --app DIR  (one app run over the assets in DIR: prints "menu_kb K" and "taps_kb K")
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound_manager.h"
#include "frontend/app_runtime.h"
#include "frontend/automation_commands.h"
#include "frontend/font_library.h"
#include "frontend/scene_drawing.h"
#include "frontend/script_runner.h"
#include "frontend/sdl_renderer.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/service.h"

namespace {

namespace fs = std::filesystem;

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Runs a command and gives what it printed as "name value" pairs.
std::map<std::string, double> Figures(const std::string& command) {
  std::map<std::string, double> figures;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return figures;
  char line[512];
  while (std::fgets(line, sizeof line, pipe)) {
    std::istringstream words(line);
    std::string name;
    double value = 0;
    while (words >> name >> value) figures[name] = value;
  }
  pclose(pipe);
  return figures;
}

// The app's assets with every sound repeated `times` times: catalog rows and clip files (links to
// the originals) under the keys KEY, KEY_x1 ... The other tables and the pictures are shared.
// Without `clips` the clip folders are empty, which shows what the rest of the app takes.
fs::path Multiplied(const fs::path& assets, int times, bool clips, const fs::path& into) {
  fs::remove_all(into);
  fs::create_directories(into / "Audio");
  for (const char* shared : {"Pictures", "Fonts", "backend-content"})
    if (fs::exists(assets / shared)) fs::create_directory_symlink(assets / shared, into / shared);
  for (const char* table : {"music_titles.tsv", "links.tsv", "xmas_songs.txt"}) fs::copy_file(assets / table, into / table);
  auto copyName = [](const std::string& key, int k) { return k == 0 ? key : key + "_x" + std::to_string(k); };

  std::ifstream in(assets / "catalog.tsv");
  std::ofstream out(into / "catalog.tsv");
  std::string header, row;
  std::getline(in, header);
  out << header << '\n';
  std::vector<std::string> rows;
  while (std::getline(in, row))
    if (!row.empty()) rows.push_back(row);
  for (int k = 0; k < times; ++k)
    for (const std::string& r : rows) out << copyName(r.substr(0, r.find('\t')), k) << r.substr(r.find('\t')) << '\n';

  for (const char* folder : {"Sounds", "Musics"}) {
    fs::create_directories(into / "Audio" / folder);
    if (!clips) continue;
    for (const auto& entry : fs::directory_iterator(assets / "Audio" / folder))
      for (int k = 0; k < times; ++k)
        fs::create_symlink(entry.path(), into / "Audio" / folder /
                                             (copyName(entry.path().stem().string(), k) + entry.path().extension().string()));
  }
  return into;
}

// One run of the app in a window, as a user would: the start screen, the main menu, then 50
// different effects tapped a third of a second apart.
int RunApp(const fs::path& assets) {
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("VOSKOZARN_ASSETS", assets.c_str(), 1);
  vz::Log::SetEchoToStderr(false);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::cerr << "memory_bench: " << SDL_GetError() << "\n";
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("memory bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) {
    std::cerr << "memory_bench: no window (" << SDL_GetError() << ")\n";
    return 1;
  }
  int status = 0;
  {
    fs::path scratch = fs::temp_directory_path() / ("vz-memory-bench-" + std::to_string(getpid()));
    vz::CommandLine line;
    line.dataDir = (scratch / "data").string();
    line.cacheDir = (scratch / "cache").string();
    vz::AppRuntime runtime(line);
    vz::SceneDrawing drawing;
    vz::SdlRenderer backend(renderer, *vz::Service<vz::FontLibrary>::Get());
    std::uint64_t lastSignature = 0;
    auto frame = [&] {
      SDL_PumpEvents();
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      runtime.Frame();
      const vz::DrawList& list = drawing.Build();
      if (list.Signature() != lastSignature) {
        backend.Draw(list);
        SDL_RenderPresent(renderer);
        lastSignature = list.Signature();
      }
      SDL_Delay(16);
    };
    std::ostringstream ignored;
    vz::ScriptRunner runner(frame, ignored);
    vz::AddAutomationCommands(runner, ignored);
    std::string error;
    if (!runner.Run("wait 1.2\ntap startButton\nwait 5\nexpect-scene MainScene\n", error)) {
      std::cerr << "memory_bench: " << error << "\n";
      status = 1;
    } else {
      std::cout << "menu_kb " << ResidentKilobytes() << std::endl;
      vz::SoundManager* sounds = vz::SoundManager::Instance();
      std::vector<std::string> keys;
      for (const auto& [key, clip] : sounds->audioClips) keys.push_back(key);
      for (std::size_t i = 0; i < 50 && !keys.empty(); ++i) {
        sounds->PlaySFX(keys[(i * keys.size()) / 50]);
        runner.RunFrames(20);
      }
      runner.RunFrames(60);
      std::cout << "taps_kb " << ResidentKilobytes() << std::endl;
    }
    fs::remove_all(scratch);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return status;
}

void Row(const char* what, double oursKb, double peerKb, double ratio, const char* target) {
  std::printf("%-34s %8.1f %8.1f %7.2f   %s\n", what, oursKb / 1024, peerKb / 1024, ratio, target);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path self = fs::read_symlink("/proc/self/exe");
  if (argc == 3 && std::string(argv[1]) == "--app") return RunApp(argv[2]);
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("VZ_MEMORY_BENCH_XVFB")) {
    setenv("VZ_MEMORY_BENCH_XVFB", "1", 1);
    execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", self.c_str(), static_cast<char*>(nullptr));
    std::cerr << "memory_bench: no display, and xvfb-run could not be started\n";
    return 1;
  }
  setenv("SDL_RENDER_DRIVER", "software", 0);
  // The software renderer's window surface as plain X11 shared memory, for the peer and the app
  // alike: otherwise SDL puts it on a GL texture and both carry the whole GL stack.
  setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 0);
  const fs::path assets = fs::path(VZ_SOURCE_DIR) / "assets";
  const fs::path scratch = fs::temp_directory_path() / ("vz-memory-bench-assets-" + std::to_string(getpid()));
  const fs::path tenfold = Multiplied(assets, 10, true, scratch / "x10");
  const fs::path silent = Multiplied(assets, 1, false, scratch / "no-clips");
  const fs::path silentTenfold = Multiplied(assets, 10, false, scratch / "x10-no-clips");

  auto app = [&](const fs::path& dir) { return Figures("'" + self.string() + "' --app '" + dir.string() + "'"); };
  auto peer = Figures(std::string(VZ_PEER_BARE_WINDOW) + " --frames 60");
  auto one = app(assets), ten = app(tenfold), none = app(silent), noneTen = app(silentTenfold);
  fs::remove_all(scratch);
  if (!peer.count("rss_kb") || !one.count("menu_kb") || !ten.count("menu_kb") || !none.count("menu_kb") ||
      !noneTen.count("menu_kb")) {
    std::cerr << "memory_bench: a run gave no figures\n";
    return 1;
  }
  const double bare = peer["rss_kb"];
  std::printf("resident memory, MB (%s renderer)    ours     peer   ratio   target\n", std::getenv("SDL_RENDER_DRIVER"));
  Row("main menu", one["menu_kb"], bare, one["menu_kb"] / bare, "1.6 x the bare window");
  Row("after 50 different taps", one["taps_kb"], bare, one["taps_kb"] / bare, "1.6 x the bare window");
  Row("main menu, 10 x the catalog", ten["menu_kb"], one["menu_kb"], ten["menu_kb"] / one["menu_kb"],
      "1.3 x ours with the catalog (peer column)");
  Row("50 taps, 10 x the catalog", ten["taps_kb"], one["taps_kb"], ten["taps_kb"] / one["taps_kb"],
      "1.3 x ours with the catalog (peer column)");
  // What sound takes of those figures: the same runs with the clip folders empty.
  std::printf("without any clip (the rest of the app)\n");
  Row("main menu", none["menu_kb"], bare, none["menu_kb"] / bare, "");
  Row("main menu, 10 x the catalog", noneTen["menu_kb"], none["menu_kb"], noneTen["menu_kb"] / none["menu_kb"], "");
  std::printf("sound's share: %.1f MB with the catalog, %.1f MB with 10 x it\n", (one["menu_kb"] - none["menu_kb"]) / 1024,
              (ten["menu_kb"] - noneTen["menu_kb"]) / 1024);
  return 0;
}
