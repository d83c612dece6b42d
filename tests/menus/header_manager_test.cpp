/*
 * Drives HeaderManager on a reduced main screen and reads the results from animator states,
 * colours, sprites and flags. Board builds that screen and wires every reference; the tables of
 * openings and colour pairs let one test body run over all eight menus. Button order, kOpenings
 * and Pairs share one index, so they must change together. Tests usually call ClearStates, then an
 * operation, then compare the state each animator was asked to play, running frames where
 * blending, scrolling or the delayed background matters.
 */
#include "menus/header_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "online/play_games_controller.h"
#include "platform/engine/time.h"
#include "platform/render/canvas.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// A state that tweens nothing, so tests can read which state each animator was asked to play.
constexpr const char* kIdle = "idle";

// The states carry just a name and a length, so playing one moves nothing on the board. A test has
// to show or hide panels itself where the outcome depends on it.
Animator& Animated(GameObject& object, std::initializer_list<const char*> states) {
  auto& animator = object.AddComponent<Animator>();
  animator.AddState(AnimatorState{.name = kIdle, .duration = 0});
  for (const char* name : states) animator.AddState(AnimatorState{.name = name, .duration = 0.3f});
  return animator;
}

// Positions and sizes are in canvas units, on a screen 1080 wide and 1920 high.
GameObject& Box(GameObject& parent, const std::string& name, float left, float top, float width, float height) {
  GameObject& object = parent.AddChild(name);
  object.layout = LayoutBox::Rect(left, top, width, height);
  return object;
}

// Returns the image, not its object; callers go through gameObject() to add a button to the same
// box.
Image& ImageBox(GameObject& parent, const std::string& name, float left, float top, float width, float height) {
  return Box(parent, name, left, top, width, height).AddComponent<Image>();
}

// A main screen reduced to what HeaderManager touches, wired the way the soundboard wires it.
struct Board {
  // Declared before `ui`, which is built from its engine, and `events` in turn refers into `ui`.
  // Reordering these three would use a member before it exists.
  test::TestEngine t;
  test::Installed<UiSystem> ui{t.engine()};
  EventSystem& events = ui->events;
  HeaderManager* menu = nullptr;
  std::vector<Button*> buttons;  // the eight category buttons, in menu order

  const Color mainColor = Color::Bytes(90, 70, 200), mainColor2 = Color::Bytes(230, 225, 255, 200);
  const Sprite mainSprite = Sprite::FromFile("Pictures/main.png");

  // All members with initialisers are ready before this body runs, so Build can already read the
  // main colours and the main sprite.
  Board() {
    t.Load([this](Scene& scene) { Build(scene); });
  }

  void Build(Scene& scene) {
    GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<Canvas>();
    HeaderManager& m = canvas.AddChild("headerManager").AddComponent<HeaderManager>();
    menu = &m;
    m.backgroundTop = &ImageBox(canvas, "backgroundTop", 0, 0, 1080, 640);
    m.backgroundMiddle = &ImageBox(canvas, "backgroundMiddle", 0, 640, 1080, 640);
    m.backgroundBottom = &ImageBox(canvas, "backgroundBottom", 0, 1280, 1080, 640);
    // The three parts start with the main sprite, so a test can tell the moment an opening
    // replaces it.
    for (const Ref<Image>* part : {&m.backgroundTop, &m.backgroundMiddle, &m.backgroundBottom})
      (*part)->sprite = mainSprite;
    m.backgroundOverlay = &ImageBox(canvas, "backgroundOverlay", 0, 0, 1080, 1920);
    m.tutorialOverlay = &ImageBox(canvas, "tutorialOverlay", 0, 0, 1080, 1920);
    // Hidden, yet still expected to follow the colour blend: the opening test compares its colour
    // as well.
    m.tutorialOverlay->gameObject().SetActive(false);
    // Both images cover the whole canvas. Taken out of raycasts, they leave taps to the buttons.
    for (const Ref<Image>* i : {&m.backgroundOverlay, &m.tutorialOverlay}) (*i)->raycastTarget = false;

    GameObject& headerObject = Box(canvas, "headerObject", 0, 0, 1080, 240);
    Animated(headerObject, {"header_move_up", "header_move_down"});
    m.headerObject = &headerObject;
    m.header = &ImageBox(headerObject, "header", 0, 0, 1080, 240);
    m.menuName = &Box(headerObject, "menuName", 200, 60, 680, 120).AddComponent<Text>();
    m.backButton = &ImageBox(headerObject, "backButton", 30, 60, 120, 120).gameObject().AddComponent<Button>();

    GameObject& mainMenu = Box(canvas, "mainMenu", 0, 240, 1080, 1680);
    m.mainMenu = &mainMenu;
    GameObject& container = Box(mainMenu, "headerButtonContainer", 0, 0, 1080, 1680);
    Animated(container, {"button_menu_open", "button_menu_close", "button_menu_open_memes", "button_menu_close_memes"});
    m.headerButtonContainer = &container;
    // This order fixes the index of each button: 6 is memes and 7 is games, numbers that the tests
    // below use directly.
    Ref<Button>* fields[] = {&m.catchphrasesButton, &m.reactionsButton, &m.musicsButton, &m.italianButton,
                             &m.therapyButton,      &m.favoritesButton, &m.memesButton,  &m.gamesButton};
    for (int i = 0; i < 8; ++i) {
      // Two columns and four rows: button 5 stands in column 1 and row 2, so its left is 40 + 520
      // = 560 and its top 40 + 2 * 330 = 700.
      Image& image = ImageBox(container, "button" + std::to_string(i), 40 + (i % 2) * 520, 40 + (i / 2) * 330, 480, 300);
      buttons.push_back(&image.gameObject().AddComponent<Button>());
      *fields[i] = buttons.back();
    }

    // What differs from panel to panel. The closing state is spelled out because it does not
    // always follow the panel's name, as with "therapy_close" for therapyTime; `scrolling` is null
    // for a panel without a tracked list.
    struct Panel {
      Ref<GameObject>* field;
      const char* name;
      const char* closing;
      Ref<GameObject>* scrolling;
    };
    const Panel panels[] = {{&m.catchphrases, "catchphrases", "catchphrase_close", &m.catchphrasesScrolling},
                            {&m.reactions, "reactions", "reactions_close", &m.reactionsScrolling},
                            {&m.musics, "musics", "musics_close", &m.musicsScrolling},
                            {&m.italian, "italian", "italian_close", &m.italianScrolling},
                            {&m.therapyTime, "therapyTime", "therapy_close", &m.therapyScrolling},
                            {&m.favorites, "favorites", "favorites_close", &m.favoritesScrolling},
                            {&m.memes, "memes", "memes_close", nullptr},
                            {&m.games, "games", "games_close", nullptr}};
    for (const Panel& p : panels) {
      GameObject& panel = Box(canvas, p.name, 0, 0, 1080, 1920);
      Animated(panel, {p.closing});
      // Every panel starts closed, so a test that needs an open one activates it by hand.
      panel.SetActive(false);
      *p.field = &panel;
      if (p.scrolling) *p.scrolling = &Box(panel, std::string(p.name) + "Scrolling", 0, 0, 1080, 5000);
    }
    GameObject& minibar = Box(canvas, "memesMiniContainer", 0, 1700, 1080, 220);
    Animated(minibar, {"new_meme_minibar_open", "new_meme_minibar_close"});
    m.memesMiniContainer = &minibar;

    m.mainMenuColor = mainColor;
    m.mainMenuColor2 = mainColor2;
    m.mainMenuSprite = mainSprite;
    int n = 0;
    for (auto [c1, c2, sprite] : Pairs()) {
      // Each menu gets colours of its own, so a mix-up between menus shows. For n = 2 they are
      // (40, 160, 100) and (200, 40, 210); the alphas 255 and 180 differ so that the blend of
      // alpha is tested too. Up to n = 7 all values stay within a byte.
      m.*c1 = Color::Bytes(20 * n, 200 - 20 * n, 100, 255);
      m.*c2 = Color::Bytes(200, 20 * n, 250 - 20 * n, 180);
      m.*sprite = Sprite::FromFile("Pictures/menu" + std::to_string(n) + ".png");
      ++n;
    }
  }

  // Pointers to members, not to values, so the same table serves Build for writing and the tests
  // for reading on whichever Board they have.
  struct Pair {
    Color HeaderManager::*color1;
    Color HeaderManager::*color2;
    Sprite HeaderManager::*sprite;
  };
  static std::vector<Pair> Pairs() {
    using H = HeaderManager;
    // Must keep the order of the buttons, as the opening test takes the pair with the index of the
    // opening.
    return {{&H::catchphrasesColor, &H::catchphrasesColor2, &H::catchphrasesSprite},
            {&H::reactionsColor, &H::reactionsColor2, &H::reactionsSprite},
            {&H::musicsColor, &H::musicsColor2, &H::musicsSprite},
            {&H::italianColor, &H::italianColor2, &H::italianSprite},
            {&H::therapyTimeColor, &H::therapyTimeColor2, &H::therapySprite},
            {&H::favoritesColor, &H::favoritesColor2, &H::favoritesSprite},
            {&H::memesColor, &H::memesColor2, &H::memesSprite},
            {&H::gamesColor, &H::gamesColor2, &H::gamesSprite}};
  }

  // Dereferences the component without a check, so the object must be one that was given an
  // Animator in Build.
  Animator& AnimatorOf(const Ref<GameObject>& object) { return *object->GetComponent<Animator>(); }
  std::string StateOf(const Ref<GameObject>& object) { return AnimatorOf(object).CurrentStateName(); }
  // Puts every animator back on the idle state, so the next check sees only what comes after.
  void ClearStates() {
    for (auto* o : {&menu->headerObject, &menu->headerButtonContainer, &menu->memesMiniContainer, &menu->catchphrases,
                    &menu->reactions, &menu->musics, &menu->italian, &menu->therapyTime, &menu->favorites,
                    &menu->memes, &menu->games})
      AnimatorOf(*o).Play(kIdle);
  }
  // Reads the top part alone; tests that care about the middle or bottom part compare it
  // separately.
  const Sprite& Background() const { return menu->backgroundTop->sprite; }
};

using Open = void (HeaderManager::*)();
// One way into a menu: the method to call, the panel it belongs to and the state the button
// container should play.
struct Opening {
  const char* menu;
  Open open;
  Ref<GameObject> HeaderManager::*panel;
  const char* containerState;  // empty: the container does not move
};
const Opening kOpenings[] = {
    {"catchphrases", &HeaderManager::OpenCatchphrases, &HeaderManager::catchphrases, "button_menu_open"},
    {"reactions", &HeaderManager::OpenReactions, &HeaderManager::reactions, "button_menu_open"},
    {"musics", &HeaderManager::OpenMusics, &HeaderManager::musics, "button_menu_open"},
    {"italian", &HeaderManager::OpenItalian, &HeaderManager::italian, "button_menu_open"},
    {"therapy time", &HeaderManager::OpenTherapyTime, &HeaderManager::therapyTime, "button_menu_open"},
    {"favorites", &HeaderManager::OpenFavorites, &HeaderManager::favorites, "button_menu_open"},
    {"memes", &HeaderManager::OpenMemes, &HeaderManager::memes, "button_menu_open_memes"},
    {"games", &HeaderManager::OpenGames, &HeaderManager::games, ""},
};

TEST(HeaderManager, EachOpeningLocksTheOtherSevenHeadsForItsColoursAndMovesTheContainer) {
  for (int i = 0; i < 8; ++i) {
    const Opening& o = kOpenings[i];
    SCOPED_TRACE(o.menu);
    // A fresh board for each opening, so no disabled button, flag or colour carries over from the
    // previous one.
    Board b;
    b.ClearStates();
    (b.menu->*o.open)();
    // The opened menu's own button stays enabled while the other seven are switched off.
    for (int j = 0; j < 8; ++j) EXPECT_EQ(b.buttons[j]->enabled, i == j) << "button " << j;
    Board::Pair pair = Board::Pairs()[i];
    // Read before any frame has run: the call itself only sets the targets and starts the timer,
    // and the blending is left to the frames that follow.
    EXPECT_TRUE(b.menu->changeColor);
    EXPECT_EQ(b.menu->timer, 0);
    EXPECT_EQ(b.menu->newColor1, b.menu->*pair.color1);
    EXPECT_EQ(b.menu->newColor2, b.menu->*pair.color2);
    // An empty expected state means that the container was never asked to play, so it is still
    // idle.
    EXPECT_EQ(b.StateOf(b.menu->headerButtonContainer), *o.containerState ? o.containerState : kIdle);
    EXPECT_EQ(b.StateOf(b.menu->memesMiniContainer), i == 6 ? "new_meme_minibar_open" : kIdle);
    EXPECT_EQ(b.StateOf(b.menu->headerObject), kIdle);  // no list was left scrolled

    // Two seconds cover the whole colour transition and also the shorter wait before the
    // background sprites change.
    b.t.Run(2);
    EXPECT_FALSE(b.menu->changeColor);
    EXPECT_EQ(b.Background(), b.menu->*pair.sprite);
    EXPECT_EQ(b.menu->backgroundBottom->sprite, b.menu->*pair.sprite);
    // The header and the tutorial overlay share the first colour, and the background overlay takes
    // the second. The small tolerance leaves room for float blending.
    for (auto [image, target] : {std::pair{&b.menu->header, b.menu->*pair.color1},
                                 std::pair{&b.menu->tutorialOverlay, b.menu->*pair.color1},
                                 std::pair{&b.menu->backgroundOverlay, b.menu->*pair.color2}}) {
      Color c = (*image)->color;
      EXPECT_NEAR(c.r, target.r, 1e-4);
      EXPECT_NEAR(c.g, target.g, 1e-4);
      EXPECT_NEAR(c.b, target.b, 1e-4);
      EXPECT_NEAR(c.a, target.a, 1e-4);
    }
  }
}

TEST(HeaderManager, WithLerpTimerTwoTheTransitionEndsInTheFrameThatReachesTwoSeconds) {
  // 0.02 s is a float a hair below 0.02, so a hundred of them sum to just under 2 seconds.
  struct Case {
    double frameTime;
    int frames;
  };
  // Frame time times frames comes to 2 seconds in each case, from many short frames to a few long
  // ones, so the end must not depend on the frame rate.
  const Case cases[] = {{1.0 / 60, 120}, {0.02, 100}, {0.1, 20}, {0.25, 8}, {1.0 / 3, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frameTime);
    Board b;
    ASSERT_EQ(b.menu->lerpTimer, 2);
    b.menu->OpenReactions();
    Color before = b.menu->header->color;
    // Starts at 1 to stop one frame short. With 0.1 s frames that is 19 frames or 1.9 s, and the
    // transition must still be running.
    for (int i = 1; i < c.frames; ++i) b.t.Frame(c.frameTime);
    EXPECT_TRUE(b.menu->changeColor);
    // The timer is under 1 even after 1.9 of the 2 seconds, so it counts the share of the
    // transition that has passed, not seconds.
    EXPECT_LT(b.menu->timer, 1);
    EXPECT_NE(b.menu->header->color, before);
    // The last frame has to finish the transition, even where the summed frame times fall slightly
    // short of 2.
    b.t.Frame(c.frameTime);
    EXPECT_FALSE(b.menu->changeColor);
    Color reached = b.menu->header->color;
    b.t.Frame(c.frameTime);
    EXPECT_EQ(b.menu->header->color, reached);  // nothing blends once the transition is over
  }
}

TEST(HeaderManager, TheHeaderGoesUpAboveOffset469AndDownBelow1AndNothingHappensBetween) {
  Board b;
  b.menu->OpenCatchphrases();
  // Only an open list is followed, so the panel must be active for its offset to count.
  b.menu->catchphrases->SetActive(true);
  struct Step {
    float offset;
    const char* played;  // on the header, in the frame after the offset is set
    bool flag;
  };
  // The two limits are far apart so that the header does not flicker around one. At 469 and at 1
  // nothing happens, as both comparisons are strict; 470 after 900 plays nothing because the flag
  // is already set, and 468 plays nothing because it is clear and the upper limit is not passed.
  const Step steps[] = {{200, kIdle, false}, {469, kIdle, false},  {469.5f, "header_move_up", true},
                        {900, kIdle, true},  {470, kIdle, true},   {1, kIdle, true},
                        {0.5f, "header_move_down", false}, {0, kIdle, false}, {468, kIdle, false},
                        {1000, "header_move_up", true},    {0, "header_move_down", false}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.offset);
    // Cleared before each step, so `played` shows what this one frame caused and not a state left
    // from earlier.
    b.ClearStates();
    b.menu->catchphrasesScrolling->layout.SetTopOffset(s.offset);
    b.t.Frame();
    EXPECT_EQ(b.StateOf(b.menu->headerObject), s.played);
    EXPECT_EQ(b.menu->scrolledCatchphrases, s.flag);
  }

  // A list that is not open is not tracked, however far its content sits.
  b.ClearStates();
  // Far beyond the upper limit, but the reactions panel is not active, so neither the header nor
  // the flag may react.
  b.menu->reactionsScrolling->layout.SetTopOffset(2000);
  b.t.Frame();
  EXPECT_EQ(b.StateOf(b.menu->headerObject), kIdle);
  EXPECT_FALSE(b.menu->scrolledReactions);
}

TEST(HeaderManager, AListLeftScrolledRaisesTheHeaderOnReopeningAndAnySetFlagLowersItOnTheWayBack) {
  Board b;
  b.menu->OpenMusics();
  b.menu->musics->SetActive(true);
  // 800 is above the upper limit, so a single frame raises the header and sets the flag that the
  // rest of the test relies on.
  b.menu->musicsScrolling->layout.SetTopOffset(800);
  b.t.Frame();
  ASSERT_TRUE(b.menu->scrolledMusics);

  b.ClearStates();
  b.menu->BackToMainMenu();
  EXPECT_EQ(b.StateOf(b.menu->musics), "musics_close");
  EXPECT_EQ(b.StateOf(b.menu->headerObject), "header_move_down");
  EXPECT_TRUE(b.menu->scrolledMusics);  // the flag outlives the visit
  // The closing state on this board does not hide anything, so the test puts the panel away itself
  // before returning to the menu.
  b.menu->musics->SetActive(false);
  b.menu->OpenMainMenu();

  b.ClearStates();
  // No frame runs between this call and the check: the header is raised by the opening itself,
  // from the remembered flag, and not by the tracking of the offset.
  b.menu->OpenMusics();
  EXPECT_EQ(b.StateOf(b.menu->headerObject), "header_move_up");
  EXPECT_EQ(b.StateOf(b.menu->headerButtonContainer), "button_menu_open");
  b.menu->BackToMainMenu();
  b.menu->OpenMainMenu();

  // Another list, never scrolled: no raise on opening, but the musics flag still lowers the header.
  b.ClearStates();
  b.menu->OpenItalian();
  b.menu->italian->SetActive(true);
  EXPECT_EQ(b.StateOf(b.menu->headerObject), kIdle);
  // Lowering asks whether any list's flag is set, not whether the open list's is. The musics flag
  // is enough, although italian is the panel being closed.
  b.menu->BackToMainMenu();
  EXPECT_EQ(b.StateOf(b.menu->italian), "italian_close");
  EXPECT_EQ(b.StateOf(b.menu->headerObject), "header_move_down");
}

TEST(HeaderManager, BackPlaysTheClosingOfTheOpenPanelAndTheMemesTrioAndNothingElse) {
  struct Case {
    Ref<GameObject> HeaderManager::*panel;
    const char* closing;
    const char* container;
    const char* minibar;
  };
  // Only memes also moves the container and the minibar on the way back; the other panels play
  // their closing state alone, and the container closes later in OpenMainMenu.
  const Case cases[] = {{&HeaderManager::catchphrases, "catchphrase_close", kIdle, kIdle},
                        {&HeaderManager::therapyTime, "therapy_close", kIdle, kIdle},
                        {&HeaderManager::favorites, "favorites_close", kIdle, kIdle},
                        {&HeaderManager::games, "games_close", kIdle, kIdle},
                        {&HeaderManager::memes, "memes_close", "button_menu_close_memes", "new_meme_minibar_close"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closing);
    Board b;
    (b.menu->*c.panel)->SetActive(true);
    // Cleared after the panel is activated, so that whatever is read below comes from
    // BackToMainMenu.
    b.ClearStates();
    b.menu->BackToMainMenu();
    EXPECT_EQ(b.StateOf(b.menu->*c.panel), c.closing);
    EXPECT_EQ(b.StateOf(b.menu->headerButtonContainer), c.container);
    EXPECT_EQ(b.StateOf(b.menu->memesMiniContainer), c.minibar);
    EXPECT_EQ(b.StateOf(b.menu->headerObject), kIdle);  // no list flag is set
    // Panels that are not open must stay untouched, since a closing state played on them would go
    // unnoticed by the checks above.
    for (const Opening& o : kOpenings)
      if (o.panel != c.panel) {
        EXPECT_EQ(b.StateOf(b.menu->*o.panel), kIdle) << o.menu;
      }
  }
}

TEST(HeaderManager, TheBackgroundChangesTwoTenthsOfARealSecondAfterTheTapAndNotBefore) {
  Board b;
  Ref<HeaderManager> menu = b.menu;
  b.buttons[0]->onClick.AddListener([menu] { menu->OpenCatchphrases(); });
  // At a quarter of the speed, 0.2 s of game time would take 48 frames of 1/60 s. The sprite must
  // change after 12, which only a wait in real time can do.
  Time::SetTimeScale(0.25f);  // real time: game-time scaling does not stretch the wait
  EventSystem::QueueTap(b.t.engine().input(), b.buttons[0]->gameObject());
  b.t.Frame();  // the tap lands in this frame
  ASSERT_TRUE(b.menu->changeColor);
  // Frames 1 to 11 reach about 0.183 s after the tap, so the main sprite must still be there in
  // each of them.
  for (int frame = 1; frame < 12; ++frame) {
    b.t.Frame();
    ASSERT_EQ(b.Background(), b.mainSprite) << "frame " << frame;
  }
  b.t.Frame();  // 12 frames of 1/60 s: 0.2 s
  EXPECT_EQ(b.Background(), b.menu->catchphrasesSprite);
  EXPECT_EQ(b.menu->backgroundMiddle->sprite, b.menu->catchphrasesSprite);

  b.menu->BackToMainMenu();
  // The way back waits just as long: after 0.15 s the old sprite still shows, and the next 0.05 s
  // complete the 0.2.
  b.t.Run(0.15);
  EXPECT_EQ(b.Background(), b.menu->catchphrasesSprite);
  b.t.Run(0.05);
  EXPECT_EQ(b.Background(), b.mainSprite);
  // The scale is set through a static call and not on the board, so it is put back for the tests
  // that follow.
  Time::SetTimeScale(1);
}

TEST(HeaderManager, TheReturnMakesGamesAndMemesWhiteReenablesAllEightAndHeadsForTheMainColours) {
  Board b;
  b.menu->OpenGames();
  const Color grey = Color::Bytes(200, 200, 200, 128);
  // Greys the two buttons that the return should whiten and, as a control, one that it should
  // leave alone.
  for (Button* button : {b.buttons[6], b.buttons[7], b.buttons[0]}) button->gameObject().GetComponent<Image>()->color = grey;
  // Stops the games transition a quarter of the way, so the return has a running blend to take
  // over and a timer to set back.
  b.t.Run(0.5);
  b.ClearStates();

  b.menu->OpenMainMenu();
  // Back in the main menu no button may remain switched off from the opening.
  for (Button* button : b.buttons) EXPECT_TRUE(button->enabled);
  EXPECT_EQ(b.buttons[6]->gameObject().GetComponent<Image>()->color, Color::White());
  EXPECT_EQ(b.buttons[7]->gameObject().GetComponent<Image>()->color, Color::White());
  EXPECT_EQ(b.buttons[0]->gameObject().GetComponent<Image>()->color, grey);  // only games and memes
  EXPECT_EQ(b.StateOf(b.menu->headerButtonContainer), "button_menu_close");
  EXPECT_TRUE(b.menu->changeColor);
  EXPECT_EQ(b.menu->timer, 0);  // restarts from the colours on screen
  EXPECT_EQ(b.menu->newColor1, b.mainColor);
  EXPECT_EQ(b.menu->newColor2, b.mainColor2);
}

// Each opening greys the games button (needing a signed-in user and the internet) and the memes
// button (needing the internet) by what the connectivity component knows; never a menu's own.
TEST(HeaderManager, EachOpeningGreysGamesAndMemesByTheSignInAndTheConnection) {
  // The greyed colour also halves the alpha, and the comparison is exact, so it must match
  // HeaderManager's own value in all four channels.
  const Color grey = Color::Bytes(200, 200, 200, 128), white = Color::White();
  struct State {
    const char* what;
    bool loggedIn;
    int isOnline;
  };
  const State states[] = {{"signed in, online", true, 1}, {"signed in, offline", true, 0},
                          {"signed out, online", false, 1}, {"signed out, offline", false, 0}};
  for (const State& state : states) {
    for (const Opening& opening : kOpenings) {
      SCOPED_TRACE(std::string(state.what) + ", opening " + opening.menu);
      // Four states times eight openings, each on its own board, because greying from one opening
      // would otherwise show up in the next.
      Board b;
      auto& controller = b.menu->gameObject().AddComponent<PlayGamesController>();
      controller.loggedIn = state.loggedIn;
      controller.isOnline = state.isOnline;
      // Adding the component is not enough; the reference must be set too, and before the opening,
      // which reads the state when it is called.
      b.menu->playGamesController = &controller;
      (b.menu->*opening.open)();
      const std::string menu = opening.menu;
      // Games needs both conditions and memes only the connection. Signed out but online, opening
      // musics greys games and leaves memes white; opening games itself greys neither.
      const bool gamesGreyed = menu != "games" && (!state.loggedIn || state.isOnline == 0);
      const bool memesGreyed = menu != "memes" && state.isOnline == 0;
      EXPECT_EQ(b.buttons[7]->gameObject().GetComponent<Image>()->color, gamesGreyed ? grey : white) << "games";
      EXPECT_EQ(b.buttons[6]->gameObject().GetComponent<Image>()->color, memesGreyed ? grey : white) << "memes";
      EXPECT_EQ(b.buttons[0]->gameObject().GetComponent<Image>()->color, white) << "nothing else";
    }
  }
  Board alone;  // without the component nothing is greyed
  alone.menu->OpenCatchphrases();
  EXPECT_EQ(alone.buttons[7]->gameObject().GetComponent<Image>()->color, white);
}

TEST(HeaderManager, TheTitleAndTheBackButtonFollowTheirOperations) {
  Board b;
  b.menu->ChangeMenuName("Therapy Time");
  EXPECT_EQ(b.menu->menuName->text, "Therapy Time");
  b.menu->DeactivateBackButton();
  // The back button is switched through `interactable`, while the category buttons are switched
  // through `enabled`, so a check of the wrong flag would miss the change.
  EXPECT_FALSE(b.menu->backButton->interactable);
  b.menu->ActivateBackButton();
  EXPECT_TRUE(b.menu->backButton->interactable);
}

}  // namespace
}  // namespace vz
