/*
 * Builds and runs an in-app screen for leaderboards and achievements on top of the active scene's
 * UI. The static Show calls find or create the screen, set its mode, have Build lay it out and
 * then load. Build makes the widgets once and afterwards only adjusts them to the mode. Each load
 * clears the rows, takes a new number and asks the service; the answer fills the list only if that
 * number is still the latest. The scene's back keys are disabled while the screen exists and
 * enabled again when it is destroyed.
 */
#include "online/games_service_screen.h"

#include <string>

#include "app/back_button.h"
#include "content/palette.h"
#include "online/gpgs_ids.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/render/canvas.h"
#include "platform/services/games_service.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"

namespace vz {
namespace {

constexpr const char* kObjectName = "gamesServiceScreen";
constexpr const char* kRounded = "Pictures/button_rounded.png";
constexpr Color kShade{0, 0, 0, 0.55f};
constexpr Color kRow = Color::Bytes(244, 245, 250);
constexpr Color kPlayerRow = Color::Bytes(222, 225, 255);
constexpr Color kTab = Color::Bytes(236, 238, 248);
constexpr Color kUnlocked = Color::Bytes(46, 125, 50);
constexpr Color kLockedIcon{1, 1, 1, 0.35f};
constexpr float kSheetWidth = 1000;
constexpr float kListWidth = 940;

// Pointing at the id instead of copying it also keeps the table independent of the order in which
// static objects are initialised.
struct Board {
  const std::string* id;  // as configured when the screen opens
  const char* tab;        // the tab's caption and the name of its object ("tabEvade")
};
// Tabs appear in this order; captions must differ, since SelectBoard finds a tab by the name made
// from its caption.
const Board kBoards[] = {{&GPGSIds::leaderboard_slappers_hall_of_fame, "Evade"},
                         {&GPGSIds::leaderboard_slappers_puzzle_solvers, "Puzzle"},
                         {&GPGSIds::leaderboard_slappers_quiz_records, "Quiz"}};

GameObject& Panel(GameObject& parent, const std::string& name, const LayoutBox& box) {
  GameObject& object = parent.AddChild(name);
  object.layout = box;
  return object;
}

Image& Picture(GameObject& parent, const std::string& name, const LayoutBox& box, Color color, const char* picture = "") {
  Image& image = Panel(parent, name, box).AddComponent<Image>();
  image.color = color;
  if (*picture) image.sprite = Sprite::FromFile(picture);
  return image;
}

Text& Label(GameObject& parent, const std::string& name, const LayoutBox& box, const std::string& text, int size,
            Color color, TextAnchor alignment = TextAnchor::MiddleLeft, bool bold = false) {
  Text& label = Panel(parent, name, box).AddComponent<Text>();
  label.text = text;
  label.fontSize = size;
  label.color = color;
  label.alignment = alignment;
  label.fontStyle = bold ? FontStyle::Bold : FontStyle::Normal;
  return label;
}

Button& Tappable(Image& image, std::function<void()> onClick) {
  Button& button = image.gameObject().AddComponent<Button>();
  button.targetGraphic = &image;
  button.onClick.AddListener(std::move(onClick));
  return button;
}

// The UI root of the active scene, where the screen goes on top of everything.
GameObject* ActiveCanvas() {
  // The first root with a Canvas is taken; no engine, scene or such root gives null.
  Scene* scene = Service<Engine>::Get() ? SceneManager::GetActiveScene() : nullptr;
  if (!scene) return nullptr;
  for (const auto& root : scene->roots())
    if (root->GetComponent<Canvas>()) return root.get();
  return nullptr;
}

// A second request reuses the screen already open, so two never lie on top of each other in one
// scene.
GamesServiceScreen* Open() {
  if (GamesServiceScreen* open = GamesServiceScreen::Current()) return open;
  GameObject* canvas = ActiveCanvas();
  if (!canvas) {
    Log::Error("The games service's screen needs a UI in the active scene");
    return nullptr;
  }
  return &Panel(*canvas, kObjectName, LayoutBox::Fill()).AddComponent<GamesServiceScreen>();
}

void LeaderboardRow(GameObject& rows, const std::string& name, const LeaderboardEntry& entry, bool player) {
  Image& row = Picture(rows, name, LayoutBox::Rect(0, 0, kListWidth, 110), player ? kPlayerRow : kRow, kRounded);
  row.raycastTarget = false;
  Label(row.gameObject(), "rank", LayoutBox::Rect(24, 0, 130, 110), "#" + std::to_string(entry.rank), 40,
        player ? Palette::kInk : Palette::kMutedInk, TextAnchor::MiddleLeft, player);
  Text& who = Label(row.gameObject(), "name", LayoutBox::Rect(160, 0, 540, 110),
                    player ? entry.name + " (you)" : entry.name, 40, Palette::kInk, TextAnchor::MiddleLeft, player);
  // Rows have a fixed height of 110, so a long name stays on one line.
  who.wrap = false;
  Label(row.gameObject(), "score", LayoutBox::Rect(700, 0, 210, 110), std::to_string(entry.score), 42, Palette::kInk,
        TextAnchor::MiddleRight, true);
}

void AchievementRow(GameObject& rows, const AchievementState& a) {
  Image& row = Picture(rows, a.id, LayoutBox::Rect(0, 0, kListWidth, 176), a.unlocked ? kPlayerRow : kRow, kRounded);
  row.raycastTarget = false;
  Image& icon = Picture(row.gameObject(), "icon", LayoutBox::Rect(22, 28, 120, 120), a.unlocked ? Color::White() : kLockedIcon);
  if (a.icon) {
    // The service's bytes object itself, so every opening draws the one texture made of it.
    icon.sprite.encoded = a.icon;
    icon.sprite.name = a.id;
  }
  icon.preserveAspect = true;
  Label(row.gameObject(), "name", LayoutBox::Rect(164, 16, 520, 62), a.name, 40, Palette::kInk, TextAnchor::MiddleLeft,
        true)
      .wrap = false;
  Label(row.gameObject(), "description", LayoutBox::Rect(164, 78, 520, 88), a.description, 31, Palette::kMutedInk,
        TextAnchor::UpperLeft);
  // Unlocked wins over the step count; a locked achievement with steps shows "3 / 10", say, and
  // one whose totalSteps is 0 shows "Locked".
  std::string progress = a.unlocked           ? "Unlocked"
                         : a.totalSteps > 0   ? std::to_string(a.currentSteps) + " / " + std::to_string(a.totalSteps)
                                              : "Locked";
  Label(row.gameObject(), "progress", LayoutBox::Rect(690, 0, 226, 176), progress, 36,
        a.unlocked ? kUnlocked : Palette::kMutedInk, TextAnchor::MiddleRight, a.unlocked)
      .wrap = false;
}

}  // namespace

// Looks the screen up by its object's name each time, so no stored pointer can go stale when the
// screen or its scene goes away.
GamesServiceScreen* GamesServiceScreen::Current() {
  Scene* scene = Service<Engine>::Get() ? SceneManager::GetActiveScene() : nullptr;
  GameObject* object = scene ? scene->Find(kObjectName) : nullptr;
  return object ? object->GetComponent<GamesServiceScreen>() : nullptr;
}

void GamesServiceScreen::ShowLeaderboard(const std::string& leaderboardId) {
  GamesServiceScreen* screen = Open();
  if (!screen) return;
  // The mode comes first because Build lays out by it, and Build precedes SelectBoard, which
  // colours the tabs and starts the load.
  screen->achievements_ = false;
  screen->Build();
  screen->SelectBoard(leaderboardId);
}

void GamesServiceScreen::ShowAchievements() {
  GamesServiceScreen* screen = Open();
  if (!screen) return;
  screen->achievements_ = true;
  screen->Build();
  screen->Load();
}

void GamesServiceScreen::Build() {
  // A set rows_ tells that the widgets exist; later calls skip this part, so no listener is added
  // twice.
  if (!rows_) {
    RestBackKeys();
    // Lies behind the sheet and fills the screen, so a tap beside the sheet closes it.
    Tappable(Picture(gameObject(), "shade", LayoutBox::Fill(), kShade), [self = Ref<GamesServiceScreen>(this)] {
      if (self) self->Close();
    });
    GameObject& sheet = Picture(gameObject(), "sheet", LayoutBox::Rect(40, 150, kSheetWidth, 1680), Color::White(), kRounded)
                            .gameObject();
    title_ = &Label(sheet, "title", LayoutBox::Rect(50, 36, 780, 110), "", 52, Palette::kInk, TextAnchor::MiddleLeft, true);
    title_->wrap = false;
    Image& close = Picture(sheet, "closeButton", LayoutBox::Rect(860, 36, 110, 110), Palette::kAccent, kRounded);
    Tappable(close, [self = Ref<GamesServiceScreen>(this)] {
      if (self) self->Close();
    });
    Label(close.gameObject(), "label", LayoutBox::Fill(), "\u00d7", 72, Palette::kOnColour, TextAnchor::MiddleCenter, true);

    tabs_ = &Panel(sheet, "tabs", LayoutBox::Rect(30, 170, kListWidth, 100));
    float left = 0;
    for (const Board& board : kBoards) {
      Image& tab = Picture(*tabs_, std::string("tab") + board.tab, LayoutBox::Rect(left, 0, 300, 100), kTab, kRounded);
      Tappable(tab, [self = Ref<GamesServiceScreen>(this), id = *board.id] {
        if (self) self->SelectBoard(id);
      });
      Label(tab.gameObject(), "label", LayoutBox::Fill(), board.tab, 40, Palette::kInk, TextAnchor::MiddleCenter, true);
      // Tabs are 300 wide with gaps of 20: they start at 0, 320 and 640, and the last ends at 940,
      // the list's full width.
      left += 320;
    }
    status_ = &Label(sheet, "status", LayoutBox(), "", 36, Palette::kMutedInk);

    list_ = &Panel(sheet, "list", LayoutBox());
    GameObject& viewport = *list_;
    auto& scroll = viewport.AddComponent<ScrollRect>();
    rows_ = &Panel(viewport, "rows", LayoutBox{{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0}});
    auto& stack = rows_->AddComponent<VerticalLayoutGroup>();
    stack.spacing = 14;
    stack.fitHeight = true;
    scroll.content = rows_;
  }
  // The achievements have no tabs: their list starts higher.
  tabs_->SetActive(!achievements_);
  // Achievements get a list from 240 that is 1680 - 160 - 130 = 1390 high, leaderboards one from
  // 370 that is 1260 high; both end at 1630, 50 above the sheet's lower edge.
  const float top = achievements_ ? 160 : 290;
  status_->gameObject().layout = LayoutBox::Rect(50, top, 900, 70);
  list_->layout = LayoutBox::Rect(30, top + 80, kListWidth, 1680 - top - 130);
  // For a leaderboard this stands only until ShowPage puts in the board's own name.
  title_->text = achievements_ ? "Achievements" : "Leaderboard";
}

void GamesServiceScreen::SelectBoard(const std::string& leaderboardId) {
  // An id outside kBoards leaves every tab unselected but is loaded all the same.
  board_ = leaderboardId;
  for (const Board& board : kBoards) {
    GameObject* tab = tabs_->FindChild(std::string("tab") + board.tab);
    if (!tab) continue;
    const bool selected = board_ == *board.id;
    tab->GetComponent<Image>()->color = selected ? Palette::kAccent : kTab;
    tab->GetComponentInChildren<Text>()->color = selected ? Palette::kOnColour : Palette::kInk;
  }
  Load();
}

void GamesServiceScreen::Load() {
  ClearRows();
  // If Evade is load 1 and Puzzle load 2, the answer to load 1 finds loads_ at 2 and is dropped,
  // whichever arrives first. Leaving for the achievements outdates a pending board in the same
  // way.
  const int load = ++loads_;
  GamesService* games = Service<GamesService>::Get();
  if (!games) return SetStatus("The games service is not available");
  // Set before the request, so an answer given at once is not overwritten by it.
  SetStatus("Loading\u2026");
  Ref<GamesServiceScreen> self = this;
  if (achievements_)
    games->LoadAchievements([self, load](const AchievementList& list) {
      if (self && self->loads_ == load) self->ShowList(list);
    });
  else
    games->LoadLeaderboard(board_, kTopEntries, [self, load](const LeaderboardPage& page) {
      if (self && self->loads_ == load) self->ShowPage(page);
    });
}

void GamesServiceScreen::ShowPage(const LeaderboardPage& page) {
  ClearRows();
  if (!page.loaded) return SetStatus("The games service cannot be reached");
  title_->text = page.name;
  bool playerListed = false;
  for (std::size_t i = 0; i < page.entries.size(); ++i) {
    const LeaderboardEntry& entry = page.entries[i];
    // Matched by the player field, not by the displayed name, which two entries could share.
    const bool player = page.player && page.player->player == entry.player;
    playerListed |= player;
    LeaderboardRow(*rows_, player ? "playerEntry" : "entry" + std::to_string(i + 1), entry, player);
  }
  // A player missing from the page's entries gets a row of their own at the end: at rank 250,
  // "Your rank" and then "#250".
  if (page.player && !playerListed) {
    Label(*rows_, "yourRank", LayoutBox::Rect(0, 0, kListWidth, 80), "Your rank", 34, Palette::kMutedInk);
    LeaderboardRow(*rows_, "playerEntry", *page.player, true);
  }
  if (page.entries.empty())
    SetStatus("No scores yet: be the first!");
  else
    SetStatus(std::to_string(page.total) + (page.total == 1 ? " player" : " players") +
              (page.player ? "" : "  \u00b7  sign in to see your rank"));
}

void GamesServiceScreen::ShowList(const AchievementList& list) {
  ClearRows();
  if (!list.loaded) return SetStatus("The games service cannot be reached");
  int unlocked = 0;
  for (const AchievementState& a : list.achievements) {
    unlocked += a.unlocked;
    AchievementRow(*rows_, a);
  }
  // With 3 of 12 unlocked the line reads "3 of 12 unlocked"; signed out, the hint replaces the
  // count.
  SetStatus(list.signedIn ? std::to_string(unlocked) + " of " + std::to_string(list.achievements.size()) + " unlocked"
                          : "Sign in to unlock achievements");
}

void GamesServiceScreen::ClearRows() {
  if (!rows_) return;
  // Because destruction waits for the frame's end, the children are not removed while this loop
  // walks them.
  for (const auto& row : rows_->children()) {
    row->SetActive(false);  // out of the layout at once; gone at the frame's end
    Destroy(*row);
  }
}

void GamesServiceScreen::SetStatus(const std::string& text) {
  if (status_) status_->text = text;
}

// The scene's back key would act under the screen: it rests until the screen is gone.
void GamesServiceScreen::RestBackKeys() {
  Engine* engine = Service<Engine>::Get();
  if (!engine) return;
  for (Behaviour* behaviour : engine->Behaviours())
    if (auto* key = dynamic_cast<BackButton*>(behaviour); key && key->enabled) {
      key->enabled = false;
      restedBackKeys_.emplace_back(key);
    }
}

// The shade, the close button and Escape all end here; OnDestroy then wakes the back keys.
void GamesServiceScreen::Close() { Destroy(gameObject()); }

void GamesServiceScreen::Update() {
  Engine* engine = Service<Engine>::Get();
  if (engine && engine->input().GetKeyDown(Key::Escape)) Close();
}

void GamesServiceScreen::OnDestroy() {
  // A back key may be destroyed before the screen, as when the scene ends, so each Ref is checked
  // first.
  for (const Ref<Behaviour>& key : restedBackKeys_)
    if (key) key->enabled = true;
}

}  // namespace vz
