/*
 * Builds a playable evade scene in code and lets tests drive it frame by frame. SetUp points Paths
 * at a temporary folder, writes the clips and registers the loading scene; LoadGame then has Build
 * make the objects and runs one frame. Build hands the objects to Main, Joystick and UIController
 * and renews the pointers kept in the fixture. Tests press the stick or change the record, advance
 * the clock through `t`, and read the outcome from the scene or from the recorded requests.
 */
#pragma once

// A small evade scene on the manual clock: the character with Main and its collider, the three
// templates, the joystick with its knob and the camera, the panels as plain objects and labels,
// the record on a fresh data folder, and the sound component on a folder of short clips.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "games/evade/coins.h"
#include "games/evade/enemies.h"
#include "games/evade/joystick.h"
#include "games/evade/main.h"
#include "games/evade/ui_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/box_collider.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/sphere_collider.h"
#include "platform/storage/paths.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "tests/audio/clip_folder.h"
#include "tests/online/recording_games_service.h"
#include "tests/platform/system/recording_haptics.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz::test {

class EvadeTest : public ::testing::Test {
 protected:
  TempDir dir;
  // Read while the fixture is constructed, before SetUp changes the folder, so that TearDown can
  // put the old one back.
  std::filesystem::path savedAssets = Paths::AssetsDir();
  RecordingGamesService games;
  RecordingHaptics haptics;
  // Members are destroyed in reverse order, so the engine goes before the recorders and the folder
  // declared above it.
  TestEngine t;
  // These point into the scene of the latest Build. A copy that a test took before a reload must
  // not be used after it.
  Main* game = nullptr;
  Joystick* stick = nullptr;
  UIController* post = nullptr;
  PlayerPrefsManager* record = nullptr;
  SoundManager* sounds = nullptr;
  // A reload of "Game" keeps the scene's name, so this count is what shows that it was built
  // again.
  int gameBuilds = 0;

  void SetUp() override {
    Paths::SetDataDir(dir.path / "data");
    std::filesystem::create_directories(dir.path / "data");
    Paths::SetAssetsDir(dir.path / "assets");
    for (const char* folder : {"Sounds", "Musics"}) std::filesystem::create_directories(dir.path / "assets/Audio" / folder);
    for (const char* key : {"epic", "easy", "good", "pro", "omg", "mind_blowing", "slap", "slapp", "very_bad", "unbelievable"})
      WriteWav(dir.path / "assets/Audio/Sounds" / (std::string(key) + ".wav"), 0.05);
    SceneManager::AddToBuild("Loading Screen", [](SceneLoadContext& c) { c.scene().CreateObject("loading"); });
    LoadGame();
  }
  void TearDown() override { Paths::SetAssetsDir(savedAssets); }

  // Loads (or reloads) "Game" and runs its first frame, in which Start runs.
  void LoadGame() {
    t.Load([this](Scene& s) { Build(s); }, "Game");
    // Seeded before the first frame, so that draws in Start and later repeat from test to test. A
    // reload that the game asks for itself does not pass through here and is not seeded again.
    Random::InitState(42);
    t.Frame();
  }

  void Build(Scene& s) {
    ++gameBuilds;
    record = &s.CreateObject("saveDataManager").AddComponent<PlayerPrefsManager>();
    GameObject& soundObject = s.CreateObject("soundManager");
    sounds = &soundObject.AddComponent<SoundManager>();
    sounds->sfxSource = &soundObject.AddChild("sfxSource").AddComponent<AudioSource>();

    GameObject& templates = s.CreateObject("templates");
    // The inactive parent keeps the templates out of play, while their own active flags stay on,
    // so a copy made outside this parent can be live.
    templates.SetActive(false);
    GameObject& enemy = templates.AddChild("enemy");
    enemy.tag = "Enemy";
    enemy.AddComponent<enemies>();
    Trigger(enemy, 0.45f);
    GameObject& coin = templates.AddChild("coin");
    coin.AddComponent<Coins>();
    Trigger(coin, 0.4f);
    GameObject& slap = templates.AddChild("slap");
    Trigger(slap, 0.4f);

    for (float side : {-30.0f, 30.0f}) {
      // The two passes make a square of four walls around the origin. Each is 62 long and centred
      // 30 out, so it reaches from -31 to 31 and overlaps its neighbours at the corners, leaving
      // no gap.
      Wall(s, {0, 11, side}, {62, 4, 1});
      Wall(s, {side, 11, 0}, {1, 4, 62});
    }

    GameObject& character = s.CreateObject("player");
    character.transform.position = {0, 11, 0};
    Trigger(character, 0.5f);
    game = &character.AddComponent<Main>();
    // The references can be filled in after AddComponent because Start waits for the first frame,
    // which comes after Build.
    game->saveDataManager = record;
    game->soundManager = sounds;
    game->enemy = enemy;
    game->coin = coin;
    game->slap = slap;
    for (int i = 0; i < 5; ++i) {
      GameObject& picture = character.AddChild("playerImage" + std::to_string(i));
      GameObject& back = character.AddChild("back" + std::to_string(i));
      // The tables let the index choose among the numbered fields: i = 3 fills playerImage3 and
      // back3.
      Ref<GameObject>* images[5] = {&game->playerImage0, &game->playerImage1, &game->playerImage2, &game->playerImage3,
                                    &game->playerImage4};
      Ref<GameObject>* backs[5] = {&game->back0, &game->back1, &game->back2, &game->back3, &game->back4};
      *images[i] = picture;
      *backs[i] = back;
    }

    GameObject& ui = s.CreateObject("ui");
    // The title and the bottom frame start with zero offsets, so a test can read how far they have
    // slid straight from the layout.
    game->gamename = &Box(ui, "gamename", {{0, 0}, {1, 0.25f}, {0, 0}, {0, 0}, {0.5f, 0.5f}}).AddComponent<Image>();
    game->bottomframe = &Box(ui, "bottomframe", {{0, 0.77f}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}}).AddComponent<Image>();
    game->score = &Label(ui, "score", "");
    game->score->gameObject().SetActive(false);
    game->dragToStart = &Label(ui, "dragToStart", "DRAG TO START");
    GameObject& over = Panel(ui, "gameoverpanel");
    game->gameoverpanel = over;
    game->yourscore = &Label(over, "yourscore", "");
    game->bestscore = &Label(over, "bestscore", "");
    // Both buttons are on themselves but sit under the hidden panel, so they appear as soon as the
    // panel is shown.
    game->sendScoreButton = Panel(over, "sendScoreButton", true);
    game->restartButton = Panel(over, "restartButton", true);
    GameObject& victory = Panel(ui, "endGamePanel");
    game->endGamePanel = victory;
    game->endscore = &Label(victory, "endscore", "");
    game->endGameEffect = Panel(ui, "endGameEffect");
    game->slapButton = Panel(ui, "slapButton");
    game->slapEffect = Panel(ui, "slapEffect");
    // Pointers to members, paired by index with the names below; the two lists must keep the same
    // order, or a panel ends up in another one's field.
    Ref<GameObject> Main::*popUps[6] = {&Main::epic, &Main::easy, &Main::good, &Main::pro, &Main::omg, &Main::mindblowing};
    const char* popUpNames[6] = {"epic", "easy", "good", "pro", "omg", "mindblowing"};
    for (int i = 0; i < 6; ++i) game->*popUps[i] = Panel(ui, popUpNames[i]);
    game->lovePortrait = Panel(ui, "lovePortrait");
    game->stickers = Panel(ui, "stickers");
    game->lockedImage1 = Panel(ui, "lockedImage1");
    game->lockedImage2 = Panel(ui, "lockedImage2");
    game->lockedImage3 = Panel(ui, "lockedImage3");

    GameObject& pad = Panel(ui, "joystick", true);
    game->joystick = pad;
    GameObject& knob = pad.AddChild("knob");
    GameObject& camera = s.CreateObject("camera");
    // This is 13 above and 14 behind the character at {0, 11, 0}, the offset the start screen's
    // camera keeps, so the camera has nowhere to glide until the character moves.
    camera.transform.position = {0, 24, -14};
    stick = &pad.AddComponent<Joystick>();
    stick->cam = camera;
    stick->joystick = knob;
    // The character fills both roles, since Main sits on the same object.
    stick->character = character;
    stick->scriptmanager = character;

    post = &s.CreateObject("uiController").AddComponent<UIController>();
    post->endGameEffect = game->endGameEffect;
    post->saveDataManager = record;
  }

  // The scene's objects by name.
  GameObject& Object(const std::string& path) {
    GameObject* found = SceneManager::GetActiveScene()->Find(path);
    EXPECT_NE(found, nullptr) << path;
    return *found;
  }
  // Takes the parents into account: an object that is on itself but under a hidden panel counts as
  // not shown.
  bool Shown(const std::string& path) { return Object(path).activeInHierarchy(); }
  // Looks at root objects alone, so the templates, which are children, are not found.
  std::vector<GameObject*> Named(const std::string& name) {
    std::vector<GameObject*> found;
    for (const auto& root : SceneManager::GetActiveScene()->roots())
      if (root->name == name) found.push_back(root.get());
    return found;
  }

  // A run under way, as a first press starts it.
  void StartRun() {
    // The release follows with no frame in between, so the run starts but the character does not
    // set off towards the knob.
    stick->OnPointerDown();
    stick->OnPointerUp();
  }
  // A pick arriving at the character.
  void HitByPick() {
    // Placed on the character's own position, the copy overlaps it at once: the distance is 0 and
    // the radii are 0.45 and 0.5. The frame gives the engine the chance to report the contact.
    Instantiate(*game->enemy, game->transform().position, Quaternion::Identity());
    t.Frame();
  }
  // Names the clip set on the effects source, whether or not it is still playing, and gives ""
  // when there is no source or clip.
  std::string LastSound() const {
    return sounds->sfxSource && sounds->sfxSource->clip ? sounds->sfxSource->clip->name() : "";
  }
  // Keeps the order and the repeats of the requests, so tests can check how often an achievement
  // was reported.
  std::vector<std::string> Unlocked() const {
    std::vector<std::string> ids;
    for (const auto& r : games.requests)
      if (r.kind == "unlock") ids.push_back(r.id);
    return ids;
  }

 private:
  static void Trigger(GameObject& o, float radius) {
    auto& sphere = o.AddComponent<SphereCollider>();
    sphere.radius = radius;
    sphere.isTrigger = true;
  }
  static void Wall(Scene& s, Vec3 at, Vec3 size) {
    GameObject& wall = s.CreateObject("check");
    wall.transform.position = at;
    auto& box = wall.AddComponent<BoxCollider>();
    box.size = size;
    box.isTrigger = true;
  }
  static GameObject& Box(GameObject& parent, const std::string& name, const LayoutBox& box) {
    GameObject& o = parent.AddChild(name);
    o.layout = box;
    return o;
  }
  static GameObject& Panel(GameObject& parent, const std::string& name, bool shown = false) {
    GameObject& o = parent.AddChild(name);
    o.SetActive(shown);
    return o;
  }
  static Text& Label(GameObject& parent, const std::string& name, const std::string& text) {
    Text& label = parent.AddChild(name).AddComponent<Text>();
    label.text = text;
    return label;
  }
};

}  // namespace vz::test
