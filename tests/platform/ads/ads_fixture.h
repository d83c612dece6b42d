#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/ad_identifiers.h"
#include "platform/ads/mobile_ads.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/net/web_frame_pump.h"
#include "platform/render/canvas.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"
#include "backend/backend_server.h"
#include "platform/net/web_client.h"
#include "tests/platform/ui/ui_fixture.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz::test {

// The makers' backend with its shipped content (house ads included) on 127.0.0.1 and a free port,
// and a web client installed to reach it.
struct AdsBackend {
  AdsBackend() {
    backend::BackendOptions o;
    o.content = std::string(VZ_SOURCE_DIR) + "/assets/backend-content";
    o.database = (dir.path / "backend.db").string();
    o.threads = 4;
    o.keepAliveSeconds = 1;
    o.log = [](const std::string&) {};
    server = std::make_unique<backend::BackendServer>(std::move(o));
    base = "http://127.0.0.1:" + std::to_string(server->Start());
  }
  TempDir dir;
  std::unique_ptr<backend::BackendServer> server;
  std::string base;
  WebClient web;
  Service<WebClient>::Scope webInstalled{web};
};

// The ads client against the makers' backend with its shipped house ads, on the manual clock,
// with the UI, the simulated mixer and a recording address opener.
class AdsFixture : public ::testing::Test {
 protected:
  AdsFixture() {
    audio->Open({.simulated = true});
    PumpWebClientEachFrame(t.engine(), backend.web);
    ads->routines().StepEachFrame(t.engine());
    ads->openAddress = [this](const std::string& address) { opened.push_back(address); };
    LoadScene("Soundboard");
  }

  // A scene whose single root is a canvas with a full-screen button that counts its taps.
  void LoadScene(const std::string& name) {
    t.Load(
        [this](Scene& scene) {
          GameObject& canvas = scene.CreateObject("canvas");
          canvas.AddComponent<Canvas>();
          GameObject& below = canvas.AddChild("below");
          below.layout = LayoutBox::Fill();
          below.AddComponent<Image>();
          below.AddComponent<Button>().onClick.AddListener([this] { ++tapsBelow; });
        },
        name);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) t.Frame();
  }
  void Tap(GameObject& object) {
    Layout::Update();
    Rect r = Layout::WorldRect(object);
    t.engine().input().QueuePointer({PointerPhase::Down, r.x + r.width / 2, r.y + r.height / 2, 0});
    t.engine().input().QueuePointer({PointerPhase::Up, r.x + r.width / 2, r.y + r.height / 2, 0});
    t.Frame();
  }
  // The object of that path in any loaded scene (the ads' screens are kept across loads).
  GameObject* Find(const std::string& path) {
    for (Scene* scene : t.engine().LoadedScenes())
      if (auto found = scene->FindAll(path); !found.empty()) return found.front();
    return nullptr;
  }
  bool Active(const std::string& path) {
    GameObject* object = Find(path);
    return object && object->activeInHierarchy();
  }

  TestEngine t;
  Installed<UiSystem> ui{t.engine()};
  Installed<AudioSystem> audio;
  AdsBackend backend;
  TempDir cache;
  Installed<MobileAds> ads{backend.base, cache.path};
  AdIdentifiers ids;
  std::vector<std::string> opened;
  int tapsBelow = 0;
};

}  // namespace vz::test
