/*
 * Surrounds one PlayGamesController with the parts it works on and drives it frame by frame, so a
 * test can see how buttons, overlays and texts react to a chosen network condition. The
 * constructor prepares the data folder, the local server and the web client. Start then selects
 * the probe address, loads the scene through Build, writes the record's flags and lets frames
 * pass. The component references are empty until Build has filled them, so Start has to come
 * before any helper that reads them. withRemoteConfig must be set earlier still, as Build reads it
 * during the load.
 */
#pragma once

#include <httplib.h>

#include <memory>
#include <string>

#include "app/player_prefs_manager.h"
#include "menus/toasts/show_toast.h"
#include "online/firebase_remote_config.h"
#include "online/play_games_controller.h"
#include "platform/net/web_client.h"
#include "platform/net/web_frame_pump.h"
#include "platform/services/service_addresses.h"
#include "platform/storage/paths.h"
#include "platform/system/toast_service.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "tests/online/recording_games_service.h"
#include "tests/platform/net/local_server.h"
#include "tests/support/installed.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz::test {

// A scene with the connectivity component and every button, label, toggle and overlay it looks
// after, a probe page on 127.0.0.1 that answers (/probe), fails (/down) or never answers
// (/stall), and a games service whose sign-in answers the test gives.
class OnlineScene {
 public:
  // Answers gives a 204 reply, Fails a 503, and Stalls a request that is held without a reply.
  // NetworkOff switches the web client itself off, so it is the one case that does not depend on a
  // server route.
  enum class Probe { Answers, Fails, Stalls, NetworkOff };

  OnlineScene() {
    // Comes before any component is created, so the data folder is already the temporary one when
    // Build adds the record.
    Paths::SetDataDir(dir.path);
    local.server().Get("/probe", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    local.server().Get("/down", [](const httplib::Request&, httplib::Response& res) { res.status = 503; });
    // The handler runs on one of the server's own threads, so holding it there leaves the test's
    // thread free to go on running frames.
    local.server().Get("/stall", [this](const httplib::Request&, httplib::Response&) { local.Hold(); });
    local.Start();
    // A short limit, because a probe sent to /stall has no reply to end it and would otherwise
    // keep a test waiting.
    addresses->probeTimeoutSeconds = 0.5;
    // Ties the client to the engine's frames, so a probe's answer is taken in while Frames runs
    // and not at some moment between two checks.
    PumpWebClientEachFrame(t.engine(), *web);
  }

  // Both settings are written on each call, so going from NetworkOff to Answers also switches the
  // network back on.
  void SetProbe(Probe probe) {
    web->SetNetworkEnabled(probe != Probe::NetworkOff);
    // Answers and NetworkOff both end at /probe. With the network off the address is a working
    // one, so a failure there comes from the client and not from the server.
    addresses->probe = local.Url(probe == Probe::Fails ? "/down" : probe == Probe::Stalls ? "/stall" : "/probe");
  }

  // Builds the scene; the record starts with the given flags, then the launch check runs and
  // its answer is applied.
  void Start(Probe probe, bool tutorialDone, bool autoLogin) {
    // The address has to be in place before the load, so the launch check cannot start with
    // another one.
    SetProbe(probe);
    t.Load([this](Scene& scene) { Build(scene); });
    // The record exists only after the load has run Build, and the launch check needs its flags,
    // so they are written between the load and the first frame.
    record->tutorialDone = tutorialDone;
    record->autoLogin = autoLogin;
    Frames(3);
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) t.Frame();
  }

  // Dereferences the reference without a check, so it may be called only after Start.
  PlayGamesController& c() { return *controller; }

  // Looks at the object's own flag, not at its parents, and counts an empty reference as not
  // shown.
  static bool Shown(const Ref<GameObject>& overlay) { return overlay && overlay->activeSelf(); }
  // Compares with the exact colour, so this and OfflineLook are not opposites: an empty reference
  // or a third colour makes both false. A test should therefore expect the look it wants and not
  // the absence of the other.
  static bool OnlineLook(const Ref<Button>& b) { return b && b->colors.normalColor == Color::Bytes(255, 255, 255, 255); }
  static bool OfflineLook(const Ref<Button>& b) { return b && b->colors.normalColor == Color::Bytes(200, 200, 200, 128); }
  // Relies on the Animator that Build puts on the same object as the side menu; neither reference
  // is checked.
  bool TriggerSet(const char* trigger) { return controller->tutorialMenu->gameObject().GetComponent<Animator>()->IsTriggerSet(trigger); }

  // The link group's buttons and overlays, in the order the component handles them.
  std::vector<std::pair<Ref<Button>, Ref<GameObject>>> LinkGroup() {
    PlayGamesController& p = *controller;
    // Eleven pairs, read from the component at the time of the call. The achievements, memes and
    // games buttons are left out, so a test has to check those by name.
    return {{p.buttonLatestYoutube, p.buttonLatestYoutubeOffInternet}, {p.buttonInstagram, p.buttonInstagramOffInternet},
            {p.buttonPatreon, p.buttonPatreonOffInternet},             {p.buttonFacebook, p.buttonFacebookOffInternet},
            {p.buttonTwitter, p.buttonTwitterOffInternet},             {p.buttonReddit, p.buttonRedditOffInternet},
            {p.buttonTopShare, p.buttonTopShareOffInternet},           {p.buttonNewsAndUpdates, p.buttonNewsAndUpdatesOffInternet},
            {p.buttonRateThisApp, p.buttonRateThisAppOffInternet},     {p.buttonSendMail, p.buttonSendMailOffInternet},
            {p.buttonInvite, p.buttonInviteOffInternet}};
  }

  // Members are destroyed in reverse order, so the folder is declared first to outlast the engine
  // and its scene, and the server below goes before the web client that talks to it.
  TempDir dir;
  TestEngine t;
  Installed<WebClient> web;
  Installed<ServiceAddresses> addresses;
  Installed<ToastService> toasts;
  RecordingGamesService games;
  LocalServer<> local;
  Ref<PlayerPrefsManager> record;
  Ref<PlayGamesController> controller;
  // Set before Start: the scene also holds the remote values' component, wired both ways.
  bool withRemoteConfig = false;
  // Stays empty unless withRemoteConfig was set before Start.
  Ref<FirebaseRemoteConfig> remoteConfig;

 private:
  // Runs inside the load. The record and the toast component are created first, because the
  // controller is given references to both.
  void Build(Scene& scene) {
    record = &scene.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
    auto& toast = scene.CreateObject("toastManager").AddComponent<ShowToast>();
    GameObject& holder = scene.CreateObject("playGamesController");
    PlayGamesController& p = holder.AddComponent<PlayGamesController>();
    p.saveDataManager = record;
    p.toastManager = &toast;
    controller = &p;
    auto button = [&](const char* name) -> Ref<Button> {
      GameObject& o = scene.CreateObject(name);
      o.AddComponent<Image>();
      return &o.AddComponent<Button>();
    };
    // Every overlay starts shown, so that the checks are seen to hide each one they hide.
    auto overlay = [&](const char* name) -> Ref<GameObject> { return &scene.CreateObject(name); };
    p.loginText = &scene.CreateObject("loginText").AddComponent<Text>();
    p.loginText->text = "Login";
    p.textAutoLogin = &scene.CreateObject("textAutoLogin").AddComponent<Text>();
    p.toggleAutoLogin = &scene.CreateObject("toggleAutoLogin").AddComponent<Toggle>();
    // Changing the toggle reaches the component as it would in the app. The listener keeps its own
    // copy of the reference and tests it, so a change that comes after the component is gone does
    // nothing; capturing p would leave a dangling reference.
    p.toggleAutoLogin->onValueChanged.AddListener([c = controller](bool) {
      if (c) c->AutoLoginToggle();
    });
    p.buttonAchievements = button("buttonAchievements");
    p.buttonLatestYoutube = button("buttonLatestYoutube");
    p.buttonInstagram = button("buttonInstagram");
    p.buttonPatreon = button("buttonPatreon");
    p.buttonFacebook = button("buttonFacebook");
    p.buttonTwitter = button("buttonTwitter");
    p.buttonReddit = button("buttonReddit");
    p.buttonNewsAndUpdates = button("buttonNewsAndUpdates");
    p.buttonRateThisApp = button("buttonRateThisApp");
    p.buttonSendMail = button("buttonSendMail");
    p.buttonMainMemes = button("buttonMainMemes");
    p.buttonMainGames = button("buttonMainGames");
    p.buttonTopShare = button("buttonTopShare");
    p.buttonInvite = button("buttonInvite");
    p.buttonAutoLoginOff = overlay("buttonAutoLoginOff");
    p.buttonMainMemesOffInternet = overlay("buttonMainMemesOffInternet");
    p.buttonMainGamesOff = overlay("buttonMainGamesOff");
    p.buttonMainGamesOffInternet = overlay("buttonMainGamesOffInternet");
    p.buttonAchievementsOffInternet = overlay("buttonAchievementsOffInternet");
    p.buttonAchievementsOff = overlay("buttonAchievementsOff");
    p.buttonLatestYoutubeOffInternet = overlay("buttonLatestYoutubeOffInternet");
    p.buttonInstagramOffInternet = overlay("buttonInstagramOffInternet");
    p.buttonPatreonOffInternet = overlay("buttonPatreonOffInternet");
    p.buttonFacebookOffInternet = overlay("buttonFacebookOffInternet");
    p.buttonTwitterOffInternet = overlay("buttonTwitterOffInternet");
    p.buttonRedditOffInternet = overlay("buttonRedditOffInternet");
    p.buttonTopShareOffInternet = overlay("buttonTopShareOffInternet");
    p.buttonNewsAndUpdatesOffInternet = overlay("buttonNewsAndUpdatesOffInternet");
    p.buttonRateThisAppOffInternet = overlay("buttonRateThisAppOffInternet");
    p.buttonSendMailOffInternet = overlay("buttonSendMailOffInternet");
    p.buttonInviteOffInternet = overlay("buttonInviteOffInternet");
    GameObject& tutorial = scene.CreateObject("tutorialMenu");
    // TriggerSet reads this Animator, so it has to sit on the same object as the SideMenu.
    tutorial.AddComponent<Animator>();
    p.tutorialMenu = &tutorial.AddComponent<SideMenu>();
    // With no duration the menu's movement does not add frames that a test would have to wait for.
    p.tutorialMenu->duration = 0;
    p.tutorialBackBlocker = overlay("tutorialBackBlocker");
    // The news panel: a text area of 400 units with the content inside it.
    p.newUpdateTextWarning = overlay("newUpdateTextWarning");
    GameObject& body = scene.CreateObject("newsPanel").AddChild("newsBody");
    body.layout = LayoutBox::Rect(0, 0, 800, 400);
    body.AddComponent<ScrollRect>().vertical = false;
    // The body serves both as the panel that is shown and as the container the text box is
    // measured in, so its 400 units of height are the limit for scrolling.
    p.newsBody = &body;
    p.textContainer = &body;
    GameObject& box = body.AddChild("textBox");
    // The box starts at 300 units inside an area of 400, so the content fits with 100 to spare.
    // That matches the starting state of vertical scrolling off and the scrollbar hidden.
    box.layout = LayoutBox::Rect(0, 0, 800, 300);
    body.GetComponent<ScrollRect>()->content = &box;
    p.textBox = &box;
    p.newsTitleText = &box.AddChild("newsTitleText").AddComponent<Text>();
    p.newsBodyText = &box.AddChild("newsBodyText").AddComponent<Text>();
    p.newsImage = &box.AddChild("newsImage").AddComponent<Image>();
    p.newsScrollbar = overlay("newsScrollbar");
    // The exception among the overlays: it starts hidden, so a test that finds it shown knows that
    // it was switched on after the build.
    p.newsScrollbar->SetActive(false);
    // The two components refer to each other, so both must exist before either reference is set.
    // Without the flag the controller's reference is left as it was.
    if (withRemoteConfig) {
      auto& config = scene.CreateObject("firebaseRemoteConfig").AddComponent<FirebaseRemoteConfig>();
      config.saveDataManager = record;
      config.playGamesController = controller;
      p.firebaseRemoteConfig = &config;
      remoteConfig = &config;
    }
  }
};

}  // namespace vz::test
