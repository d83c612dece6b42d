#pragma once

// The soundboard as a headless run has it, for the benches: the app's runtime (its services, the
// real fonts and their measurements included, so labels wrap where they are drawn; the engine on
// the manual clock with deterministic loads), and "MainScene" loaded and settled. With more than one
// copy of the catalog, every sound appears that many times over (its clip linked under the new
// names), the way a catalog ten times the size would fill the menus.

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "frontend/app_runtime.h"
#include "frontend/command_line.h"
#include "frontend/font_library.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/storage/paths.h"
#include "platform/ui/event_system.h"

namespace vz::bench {

// An assets folder whose keyed tables hold every row `copies` times (keys after the first copy
// get "_cN"), with the clips linked under those keys; everything else links to the real assets.
inline std::filesystem::path MultipliedAssets(const std::filesystem::path& root, int copies) {
  namespace fs = std::filesystem;
  const fs::path real = Paths::AssetsDir();
  fs::create_directories(root);
  auto copyKey = [](const std::string& key, int copy) { return copy == 0 ? key : key + "_c" + std::to_string(copy); };
  for (const auto& entry : fs::directory_iterator(real)) {
    const std::string name = entry.path().filename().string();
    if (name == "catalog.tsv" || name == "links.tsv" || name == "music_titles.tsv") {
      std::ifstream in(entry.path());
      std::ofstream out(root / name);
      std::string header, line, body;
      std::getline(in, header);
      while (std::getline(in, line)) body += line + "\n";
      out << header << "\n";
      for (int copy = 0; copy < copies; ++copy) {
        std::istringstream rows(body);
        while (std::getline(rows, line)) {
          auto tab = line.find('\t');
          if (tab == std::string::npos) continue;
          out << copyKey(line.substr(0, tab), copy) << line.substr(tab) << "\n";
        }
      }
    } else if (name == "Audio") {
      for (const auto& folder : fs::directory_iterator(entry.path())) {
        fs::path target = root / "Audio" / folder.path().filename();
        fs::create_directories(target);
        for (const auto& clip : fs::directory_iterator(folder.path()))
          for (int copy = 0; copy < copies; ++copy)
            fs::create_symlink(clip.path(), target / (copyKey(clip.path().stem().string(), copy) +
                                                      clip.path().extension().string()));
      }
    } else {
      fs::create_symlink(entry.path(), root / name);
    }
  }
  return root;
}

class Soundboard {
 public:
  explicit Soundboard(int catalogCopies = 1) : dir_(Folder(catalogCopies)), runtime_(Line(dir_)) {
    SceneManager::LoadScene("MainScene");
    for (int i = 0; i < 120; ++i) Frame();  // started, welcome sound over, settled
    // A fresh data folder starts with the tutorial over the menu: through it as a first user goes,
    // signed in at its end, the card slid away.
    GameObject* tutorial = Find("tutorialMenu");
    if (tutorial && tutorial->activeInHierarchy()) {
      for (int page = 0; page < 3; ++page) Tap("tutorialMenu/nextButton", 0.5);
      Tap("tutorialMenu/signInButton", 2);
    }
  }
  ~Soundboard() {
    runtime_.reset();
    Paths::SetAssetsDir(realAssets_);
    std::filesystem::remove_all(dir_);
  }
  Soundboard(const Soundboard&) = delete;
  Soundboard& operator=(const Soundboard&) = delete;

  // One frame of 1/60 s.
  void Frame() { runtime_->AdvanceSimulatedFrame(); }
  Engine& engine() { return runtime_->engine(); }
  FontLibrary& fonts() { return *Service<FontLibrary>::Get(); }

  // Taps an object by its path in the scene and lets `seconds` pass (its panel opens).
  bool Tap(const std::string& path, double seconds) {
    GameObject* object = Find(path);
    if (!object) return false;
    EventSystem::QueueTap(engine().input(), *object);
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) Frame();
    return true;
  }
  // Depth first through the loaded scenes' roots: "catchphrases/viewport" is the first object
  // named "viewport" below the first "catchphrases".
  GameObject* Find(const std::string& path) {
    GameObject* at = nullptr;
    std::istringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
      GameObject* next = nullptr;
      if (at) {
        next = at->FindDescendant(part);
      } else {
        for (Scene* scene : engine().LoadedScenes())
          for (const auto& root : scene->roots())
            if (!next) next = root->name == part ? root.get() : root->FindDescendant(part);
      }
      if (!next) return nullptr;
      at = next;
    }
    return at;
  }

 private:
  std::filesystem::path Folder(int catalogCopies) {
    Log::SetEchoToStderr(false);
    auto path = std::filesystem::temp_directory_path() / ("vz-soundboard-bench-" + std::to_string(catalogCopies));
    std::filesystem::remove_all(path);
    if (catalogCopies > 1) Paths::SetAssetsDir(MultipliedAssets(path / "assets", catalogCopies));
    return path;
  }
  // A headless run, as `--headless` starts one: simulated audio and clock, deterministic loads.
  static std::unique_ptr<AppRuntime> Line(const std::filesystem::path& dir) {
    CommandLine line;
    line.headless = true;
    line.seed = 1;
    line.date = DateTime{2026, 3, 14, 12, 0, 0};
    line.dataDir = (dir / "data").string();
    line.cacheDir = (dir / "cache").string();
    line.configFile = (dir / "config.toml").string();
    return std::make_unique<AppRuntime>(line);
  }

  std::filesystem::path realAssets_ = Paths::AssetsDir();
  std::filesystem::path dir_;
  std::unique_ptr<AppRuntime> runtime_;
};

}  // namespace vz::bench
