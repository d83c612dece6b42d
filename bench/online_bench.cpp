// What the online parts cost the app: a frame while a connectivity probe waits on a page that
// does not answer, against a frame with none; and a report of an achievement the games-service
// client knows to be unlocked, which it answers without a request (target: under 5 µs).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "backend/backend_server.h"
#include "bench/stalling_server.h"
#include "online/play_games_controller.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/net/web_client.h"
#include "platform/net/web_frame_pump.h"
#include "platform/services/backend_games_service.h"
#include "platform/services/service_addresses.h"
#include "platform/storage/paths.h"

namespace {

// Empty on purpose: a coroutine needs a component in the scene to be started on, and this one adds
// no work of its own to the frame.
class Prober : public vz::Behaviour {};

void FrameWithAPendingProbe(benchmark::State& state) {
  // Argument 0 is the baseline frame, 1 the same frame with the probe waiting.
  const bool probing = state.range(0) != 0;
  vz::bench::StallingServer page("/probe");
  vz::WebClient client;
  vz::Service<vz::WebClient>::Scope installed(client);
  vz::ServiceAddresses addresses;
  addresses.probe = page.Url("/probe");
  addresses.probeTimeoutSeconds = 1e9;  // it stays pending for the whole run
  vz::Service<vz::ServiceAddresses>::Scope addressesInstalled(addresses);
  // The engine's unique_ptr takes ownership below; this raw pointer only lets the loop advance
  // time, so it must not be used after the engine's block ends.
  auto* clock = new vz::ManualClock;
  {
    vz::Engine engine{std::unique_ptr<vz::Clock>(clock)};
    vz::PumpWebClientEachFrame(engine, client);
    Prober* prober = nullptr;
    // The builder runs when the scene loads and fills `prober` by reference, so the load and first
    // frame have to come before StartCoroutine.
    vz::SceneManager::AddToBuild("Bench", [&](vz::SceneLoadContext& c) {
      prober = &c.scene().CreateObject("prober").AddComponent<Prober>();
    });
    vz::SceneManager::LoadScene("Bench");
    engine.Frame();
    bool answered = false;
    // Started once, outside the timed loop, so the loop measures waiting and not the sending of
    // the request.
    if (probing) prober->StartCoroutine(vz::PlayGamesController::checkInternetConnection([&](bool) { answered = true; }));
    for (auto _ : state) {
      // Even a million iterations move the clock only about 16,667 s, far below the 1e9 s timeout.
      clock->Advance(1.0 / 60);
      engine.Frame();
    }
    state.counters["pending"] = client.pending();
    state.counters["answered"] = answered;
  }
}

void LocallyAnsweredUnlock(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / ("vz-online-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  vz::Log::SetEchoToStderr(false);
  {
    vz::backend::BackendOptions o;
    o.content = vz::Paths::AssetsDir() / "backend-content";
    o.database = (dir / "backend.db").string();
    o.threads = 4;
    o.log = [](const std::string&) {};
    vz::backend::BackendServer backend(o);
    const std::string base = "http://127.0.0.1:" + std::to_string(backend.Start());
    vz::WebClient client;
    vz::Service<vz::WebClient>::Scope installed(client);
    vz::BackendGamesService games(base, dir / "games-identity.json");
    vz::Service<vz::GamesService>::Scope gamesInstalled(games);
    bool done = false;
    // Pumps the client and steps the service's routines in turn until the callback has run and no
    // routine is left, giving up after 100 rounds.
    auto settle = [&] {
      for (int i = 0; i < 100 && (!done || games.routines().running() > 0); ++i) {
        client.Pump(true);
        games.routines().Step();
      }
    };
    games.Authenticate([&](bool) { done = true; });
    settle();
    // Left true, this flag would let settle() return as soon as no routine runs, without waiting
    // for the unlock's callback.
    done = false;
    // This first unlock goes through before timing starts, so the loop only repeats one already
    // reported.
    games.UnlockAchievement("achievement_lord_of_the_memes", [&](bool) { done = true; });
    settle();

    const bool throughController = state.range(0) != 0;
    for (auto _ : state) {
      if (throughController)
        vz::PlayGamesController::UnlockAchievement("achievement_lord_of_the_memes");
      else
        games.UnlockAchievement("achievement_lord_of_the_memes", [&](bool ok) { done = ok; });
    }
    // Nothing pumps the client inside the loop, so a request sent there would still be counted
    // here.
    state.counters["requests"] = client.pending();
    state.counters["signedIn"] = games.IsAuthenticated();
    if (!games.IsAuthenticated()) state.SkipWithError("the client did not sign in");
  }
  // The block above has ended, so the backend is destroyed before its database folder goes.
  std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(FrameWithAPendingProbe)->Arg(0)->Arg(1)->ArgName("probe");
BENCHMARK(LocallyAnsweredUnlock)->Arg(0)->Arg(1)->ArgName("controller");
BENCHMARK_MAIN();
