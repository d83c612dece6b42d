#include "menus/header_manager.h"

#include <array>

#include "menus/menu_states.h"
#include "online/online_looks.h"
#include "online/play_games_controller.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/ui/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vz {
namespace {

// Frame times are floats: twenty frames of 0.1 s sum to a hair under or over 2 s depending on
// rounding. A transition counts as done once it is this close (relative to its length), so it
// ends in the frame whose accumulated time reaches `lerpTimer`, not one frame later.
constexpr double kTransitionTolerance = 1e-6;

void SetColor(const Ref<Image>& image, Color to, float factor) {
  if (image) image->color = Color::Lerp(image->color, to, factor);
}

}  // namespace

void HeaderManager::Play(const Ref<GameObject>& object, std::string_view state) {
  if (!object) return;
  if (auto* animator = object->GetComponent<Animator>())
    animator->Play(state);
  else
    Log::Error("'" + object->Path() + "' has no animator to play '" + std::string(state) + "'");
}

// What every opening does first: lock the other seven category buttons, then head for the
// category's colours.
void HeaderManager::BeginOpening(const Ref<Button>& opened, Color color1, Color color2) {
  const std::array<const Ref<Button>*, 8> all = {&catchphrasesButton, &reactionsButton, &musicsButton,
                                                 &italianButton,      &therapyButton,   &favoritesButton,
                                                 &memesButton,        &gamesButton};
  for (const Ref<Button>* button : all)
    if (*button && *button != opened) (*button)->enabled = false;

  GreyOnlineButtons(opened);
  StartColorTransition(color1, color2);
}

// The games need a signed-in user and the internet, the memes the internet: their buttons are
// greyed by what the connectivity component knows as a category opens. The games menu never
// greys its own button, nor the memes menu its own; the return to the main menu whitens both.
void HeaderManager::GreyOnlineButtons(const Ref<Button>& opened) {
  if (!playGamesController) return;
  const bool offline = playGamesController->isOnline == 0;
  const bool signedOut = !playGamesController->loggedIn;
  auto grey = [](const Ref<Button>& button) {
    if (!button) return;
    if (auto* image = button->gameObject().GetComponent<Image>()) image->color = OnlineLooks::kGreyed;
  };
  if (opened != gamesButton && (signedOut || offline)) grey(gamesButton);
  if (opened != memesButton && offline) grey(memesButton);
}

void HeaderManager::OpenList(const Ref<Button>& opened, Color color1, Color color2, bool scrolled,
                             Routine background) {
  BeginOpening(opened, color1, color2);
  Play(headerButtonContainer, MenuStates::button_menu_open);
  // The list was left scrolled down: it opens scrolled, so the header stays out of its way.
  if (scrolled) Play(headerObject, MenuStates::header_move_up);
  StartCoroutine(std::move(background));
}

void HeaderManager::OpenCatchphrases() {
  OpenList(catchphrasesButton, catchphrasesColor, catchphrasesColor2, scrolledCatchphrases, CatchphrasesBackground());
}

void HeaderManager::OpenReactions() {
  OpenList(reactionsButton, reactionsColor, reactionsColor2, scrolledReactions, ReactionsBackground());
}

void HeaderManager::OpenMusics() {
  OpenList(musicsButton, musicsColor, musicsColor2, scrolledMusics, MusicsBackground());
}

void HeaderManager::OpenItalian() {
  OpenList(italianButton, italianColor, italianColor2, scrolledItalian, ItalianBackground());
}

void HeaderManager::OpenTherapyTime() {
  OpenList(therapyButton, therapyTimeColor, therapyTimeColor2, scrolledTherapy, TherapyBackground());
}

void HeaderManager::OpenFavorites() {
  OpenList(favoritesButton, favoritesColor, favoritesColor2, scrolledFavorites, FavoritesBackground());
}

void HeaderManager::OpenMemes() {
  BeginOpening(memesButton, memesColor, memesColor2);
  StartCoroutine(MemesBackground());
  Play(memesMiniContainer, MenuStates::new_meme_minibar_open);
  Play(headerButtonContainer, MenuStates::button_menu_open_memes);
}

void HeaderManager::OpenGames() {
  BeginOpening(gamesButton, gamesColor, gamesColor2);
  StartCoroutine(GamesBackground());
}

void HeaderManager::BackToMainMenu() {
  struct Closing {
    const Ref<GameObject>* panel;
    const char* state;
  };
  const Closing closings[] = {{&catchphrases, MenuStates::catchphrase_close},
                              {&reactions, MenuStates::reactions_close},
                              {&musics, MenuStates::musics_close},
                              {&italian, MenuStates::italian_close},
                              {&therapyTime, MenuStates::therapy_close},
                              {&favorites, MenuStates::favorites_close},
                              {&memes, MenuStates::memes_close},
                              {&games, MenuStates::games_close}};
  for (const Closing& c : closings) {
    const Ref<GameObject>& panel = *c.panel;
    if (!panel || !panel->activeInHierarchy()) continue;
    Play(panel, c.state);
    if (&panel == &memes) {
      Play(memesMiniContainer, MenuStates::new_meme_minibar_close);
      Play(headerButtonContainer, MenuStates::button_menu_close_memes);
    }
  }
  // The flags stay set: a list left scrolled raises the header again when it is re-opened.
  if (scrolledCatchphrases || scrolledReactions || scrolledMusics || scrolledItalian || scrolledTherapy ||
      scrolledFavorites)
    Play(headerObject, MenuStates::header_move_down);
  StartCoroutine(MainMenuBackground());
}

void HeaderManager::OpenMainMenu() {
  for (const Ref<Button>* button : {&catchphrasesButton, &reactionsButton, &musicsButton, &italianButton,
                                    &therapyButton, &favoritesButton, &memesButton, &gamesButton})
    if (*button) (*button)->enabled = true;
  for (const Ref<Button>* button : {&gamesButton, &memesButton})
    if (*button)
      if (auto* image = (*button)->gameObject().GetComponent<Image>()) image->color = Color::White();
  StartColorTransition(mainMenuColor, mainMenuColor2);
  Play(headerButtonContainer, MenuStates::button_menu_close);
}

void HeaderManager::ChangeMenuName(const std::string& nomeDaCategoria) {
  if (menuName) menuName->text = nomeDaCategoria;
}

void HeaderManager::ActivateBackButton() {
  if (backButton) backButton->interactable = true;
}

void HeaderManager::DeactivateBackButton() {
  if (backButton) backButton->interactable = false;
}

// The picture is read after the wait, so the swap shows the menu's picture as it is then.
Routine HeaderManager::SwapBackground(Sprite HeaderManager::*picture) {
  co_await WaitForSecondsRealtime{0.2};
  for (const Ref<Image>* part : {&backgroundTop, &backgroundMiddle, &backgroundBottom})
    if (*part) (*part)->sprite = this->*picture;
}

Routine HeaderManager::MainMenuBackground() { return SwapBackground(&HeaderManager::mainMenuSprite); }
Routine HeaderManager::CatchphrasesBackground() { return SwapBackground(&HeaderManager::catchphrasesSprite); }
Routine HeaderManager::ReactionsBackground() { return SwapBackground(&HeaderManager::reactionsSprite); }
Routine HeaderManager::MusicsBackground() { return SwapBackground(&HeaderManager::musicsSprite); }
Routine HeaderManager::ItalianBackground() { return SwapBackground(&HeaderManager::italianSprite); }
Routine HeaderManager::TherapyBackground() { return SwapBackground(&HeaderManager::therapySprite); }
Routine HeaderManager::FavoritesBackground() { return SwapBackground(&HeaderManager::favoritesSprite); }
Routine HeaderManager::MemesBackground() { return SwapBackground(&HeaderManager::memesSprite); }
Routine HeaderManager::GamesBackground() { return SwapBackground(&HeaderManager::gamesSprite); }

void HeaderManager::StartColorTransition(Color color1, Color color2) {
  timer = 0;
  elapsed_ = 0;
  newColor1 = color1;
  newColor2 = color2;
  changeColor = true;
}

void HeaderManager::StepColorTransition() {
  if (!changeColor || timer >= 1) return;
  // Each frame blends from the colour reached so far, so the colours move fast at first.
  SetColor(header, newColor1, timer);
  SetColor(tutorialOverlay, newColor1, timer);
  SetColor(backgroundOverlay, newColor2, timer);

  if (lerpTimer <= 0) {
    SetColor(header, newColor1, 1);
    SetColor(tutorialOverlay, newColor1, 1);
    SetColor(backgroundOverlay, newColor2, 1);
    timer = 1;
    changeColor = false;
    return;
  }
  // Follow `timer` if it was set from outside since the last frame.
  if (static_cast<float>(elapsed_ / lerpTimer) != timer) elapsed_ = static_cast<double>(timer) * lerpTimer;
  elapsed_ += Time::DeltaTime();
  timer = static_cast<float>(elapsed_ / lerpTimer);
  if (elapsed_ >= lerpTimer * (1 - kTransitionTolerance)) {
    timer = 1;
    changeColor = false;
  }
}

void HeaderManager::TrackScroll(const Ref<GameObject>& panel, const Ref<GameObject>& scrolling, bool& scrolled) {
  if (!panel || !panel->activeInHierarchy() || !scrolling) return;
  float offset = scrolling->layout.TopOffset();
  if (offset > kHeaderUpOffset && !scrolled) {
    Play(headerObject, MenuStates::header_move_up);
    scrolled = true;
  } else if (scrolled && offset < kHeaderDownOffset) {
    Play(headerObject, MenuStates::header_move_down);
    scrolled = false;
  }
}

void HeaderManager::Update() {
  StepColorTransition();
  TrackScroll(catchphrases, catchphrasesScrolling, scrolledCatchphrases);
  TrackScroll(reactions, reactionsScrolling, scrolledReactions);
  TrackScroll(musics, musicsScrolling, scrolledMusics);
  TrackScroll(italian, italianScrolling, scrolledItalian);
  TrackScroll(therapyTime, therapyScrolling, scrolledTherapy);
  TrackScroll(favorites, favoritesScrolling, scrolledFavorites);
}

}  // namespace vz
