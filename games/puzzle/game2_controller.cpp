/*
 * Plays one grid of the pair game. A frame after the start it collects the active card buttons in
 * number order, wires their taps and deals a shuffled deck, so that one index serves both a button
 * and its face. A tap enters PickAPuzzle, which opens a card and, on the second, starts a delayed
 * check; that check releases the lock on further taps and, on a match, may lead to the next grid
 * or the end panel. The guess count is class-wide and also passes between grids through the
 * record.
 */
#include "games/puzzle/game2_controller.h"

#include <algorithm>
#include <charconv>

#include "app/player_prefs_manager.h"
#include "audio/sound_manager.h"
#include "games/puzzle/game2_add_buttons.h"
#include "games/puzzle/game2_resetter.h"
#include "online/gpgs_ids.h"
#include "online/play_games_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene.h"
#include "platform/system/haptics.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vz {
namespace {

constexpr int kFirstLevelCards = 8;
constexpr int kSecondLevelCards = 12;
constexpr int kLastLevelCards = 20;
constexpr int kSeasonedGuesses = 45;
constexpr int kAceGuesses = 35;
constexpr int kRepeatingGames = 5;
constexpr float kLockedStartAlpha = 125.0f / 255.0f;

// The card's position from its name, or -1 when it is not a number.
int PositionOf(const GameObject& card) {
  int position = -1;
  const std::string& name = card.name;
  // The whole name must be digits: "12" gives 12, "12a" gives -1. A name such as "-3" parses to
  // -3, so callers test for a value below zero, not for -1 itself.
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), position);
  return ec == std::errc() && end == name.data() + name.size() ? position : -1;
}

// Walks depth first and stops at an inactive object, so cards under a hidden grid are left out
// even when their own activeSelf is still true.
void CollectCards(const GameObject& object, std::vector<std::pair<int, Button*>>& cards) {
  if (!object.activeSelf()) return;
  if (object.tag == Game2AddButtons::kCardTag)
    if (auto* button = object.GetComponent<Button>(); button && PositionOf(object) >= 0)
      cards.emplace_back(PositionOf(object), button);
  for (const auto& child : object.children()) CollectCards(*child, cards);
}

Image* ImageOf(const Ref<Button>& button) { return button ? button->gameObject().GetComponent<Image>() : nullptr; }

}  // namespace

void Game2Controller::Start() { StartCoroutine(LateStart()); }

Routine Game2Controller::LateStart() {
  co_await NextFrame{};  // the level's grid has been built by then
  // Taken over before GetButtons runs, because that method leaves the start button alone for a
  // count other than 0.
  countGuesses = saveDataManager ? saveDataManager->tempPuzzleScore : 0;
  GetButtons();
  AddListeners();
  AddGamePuzzles();
  Shuffle(gamePuzzles);
  // The number of pairs to find: a deck of 12 faces gives 6.
  gameGuesses = static_cast<int>(gamePuzzles.size()) / 2;
  // On the 8-card grid the count starts from 0, in memory and in the record; the 12 and 20 card
  // grids keep the count read above.
  if (btns.size() == kFirstLevelCards) {
    if (saveDataManager) saveDataManager->tempPuzzleScore = 0;
    countGuesses = 0;
    countCorrectGuesses = 0;
  }
}

// Also called by the manager after a skin change, so it rebuilds btns from nothing and repaints
// the backs.
void Game2Controller::GetButtons() {
  // The level's cards are the only active ones: the other levels' grids are hidden.
  std::vector<std::pair<int, Button*>> cards;
  if (Scene* scene = gameObject().scene())
    for (const auto& root : scene->roots()) CollectCards(*root, cards);
  // Sorting on the parsed number puts card 10 after card 9, which a sort by text would not.
  // PickAPuzzle relies on this order to use the number as an index.
  std::stable_sort(cards.begin(), cards.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  btns.clear();
  for (auto& [position, button] : cards) btns.emplace_back(button);

  if (saveDataManager) {
    unlocked4 = saveDataManager->unlocked4;
    skin = saveDataManager->skin2;
  }
  for (std::size_t i = 0; i < btns.size(); ++i) TurnBack(static_cast<int>(i));

  if (countGuesses != 0) return;  // the start button is left alone once a game is under way
  // Skin 2 alone can be locked: while unlocked4 is false the padlock shows and the button's image
  // has an alpha of about 0.49; otherwise the caption shows and the image is fully transparent.
  const bool open = skin != 2 || unlocked4;
  if (startText) startText->SetActive(open);
  if (startLocked) startLocked->SetActive(!open);
  if (startButton)
    if (auto* image = startButton->GetComponent<Image>()) image->color.a = open ? 0.0f : kLockedStartAlpha;
}

void Game2Controller::AddListeners() {
  // A second set of listeners would send one tap to PickAPuzzle twice, and the repeat would pass
  // for picking the same card again.
  if (listening_) return;
  listening_ = true;
  for (const Ref<Button>& button : btns) {
    if (!button) continue;
    Ref<Game2Controller> self(this);
    Ref<GameObject> card(&button->gameObject());
    button->onClick.AddListener([self, card] {
      if (self && card) self->PickAPuzzle(*card);
    });
  }
}

// Deals the first faces twice: 12 cards and at least 6 sprites give 6 pairs. With too few sprites
// the deck is shorter than the grid, and PickAPuzzle ignores the cards beyond it. It appends
// without clearing, so a second call would enlarge the deck.
void Game2Controller::AddGamePuzzles() {
  const std::size_t pairs = std::min(btns.size() / 2, puzzles.size());
  for (int copy = 0; copy < 2; ++copy)
    for (std::size_t i = 0; i < pairs; ++i) gamePuzzles.push_back(puzzles[i]);
}

void Game2Controller::Shuffle(std::vector<Sprite>& list) {
  const int count = static_cast<int>(list.size());
  // The draw may return i itself, so an item can stay where it is; items before i are settled and
  // are not drawn again.
  for (int i = 0; i < count; ++i) std::swap(list[static_cast<std::size_t>(i)],
                                            list[static_cast<std::size_t>(Random::Range(i, count))]);
}

const Sprite* Game2Controller::Back() const {
  switch (skin) {
    case 0: return &bgImage1;
    case 1: return &bgImage2;
    case 2: return &bgImage3;
    default: return nullptr;
  }
}

// Does nothing for a position outside the grid, an empty button or a skin that has no back.
void Game2Controller::TurnBack(int position) {
  const Sprite* back = Back();
  Image* image = position >= 0 && position < static_cast<int>(btns.size()) ? ImageOf(btns[position]) : nullptr;
  if (back && image) image->sprite = *back;
}

// Unlike TurnBack it checks no bounds: PickAPuzzle has already tested the position against both
// btns and gamePuzzles.
void Game2Controller::Show(int position) {
  Image* image = ImageOf(btns[static_cast<std::size_t>(position)]);
  if (image) image->sprite = gamePuzzles[static_cast<std::size_t>(position)];
}

// The two guess flags act as a lock with three states: none set waits for a first card, firstGuess
// alone waits for a second, and both set ignore taps until one of the routines clears them.
void Game2Controller::PickAPuzzle(const GameObject& card) {
  const int position = PositionOf(card);
  if (position < 0 || position >= static_cast<int>(btns.size()) ||
      position >= static_cast<int>(gamePuzzles.size()))
    return;
  if (!firstGuess) {
    firstGuess = true;
    firstGuessIndex = position;
    // Faces are compared by sprite name, so two different faces under one name would count as a
    // pair.
    firstGuessPuzzle = gamePuzzles[static_cast<std::size_t>(position)].name;
    Show(position);
    return;
  }
  if (secondGuess) return;  // the last pair is still being checked
  secondGuess = true;
  secondGuessIndex = position;
  if (position == firstGuessIndex) {
    StartCoroutine(ResetLastPlayed());  // the same card again: it turns back, no guess
    return;
  }
  secondGuessPuzzle = gamePuzzles[static_cast<std::size_t>(position)].name;
  Show(position);
  ++countGuesses;
  StartCoroutine(CheckIfThePuzzlesMatch());
}

Routine Game2Controller::ResetLastPlayed() {
  co_await WaitForSeconds{0.5};
  TurnBack(firstGuessIndex);
  firstGuess = false;
  secondGuess = false;
}

Routine Game2Controller::CheckIfThePuzzlesMatch() {
  co_await WaitForSeconds{1};
  if (firstGuessPuzzle == secondGuessPuzzle) {
    // The matched cards stay active in the grid; their buttons stop responding, so they cannot be
    // picked again, and their images turn clear.
    for (int position : {firstGuessIndex, secondGuessIndex}) {
      const Ref<Button>& button = btns[static_cast<std::size_t>(position)];
      if (button) button->interactable = false;
    }
    PopVibration();
    for (int position : {firstGuessIndex, secondGuessIndex})
      if (Image* image = ImageOf(btns[static_cast<std::size_t>(position)])) image->color = Color::Clear();
    CheckIfTheGameIsFinished();
  } else {
    TurnBack(firstGuessIndex);
    TurnBack(secondGuessIndex);
  }
  firstGuess = false;
  secondGuess = false;
}

// The 15 ms pop of a found pair; the one place that asks for it.
void Game2Controller::PopVibration() {
  if (Haptics* haptics = Service<Haptics>::Get()) haptics->Pop();
}

// Whether the start is locked is read from the padlock object that GetButtons switched, not from
// the record.
void Game2Controller::StartGame() {
  if (startLocked && startLocked->activeSelf()) {
    // The locked back is unlocked by watching a rewarded video; the game does not start.
    if (showRewardVideo)
      showRewardVideo();
    else
      Log::Info("Rewarded video requested for the locked card back");
    return;
  }
  if (startButton) startButton->SetActive(false);
  if (gameController1) gameController1->SetActive(true);
  // From here on the resetter lets the restart button respond and blocks the skin button.
  if (resetController) resetController->isGameStarted = true;
}

void Game2Controller::CheckIfTheGameIsFinished() {
  // One step per found pair: with 8 cards gameGuesses is 4, so the fourth match ends the grid.
  if (++countCorrectGuesses != gameGuesses) return;
  const int size = static_cast<int>(gamePuzzles.size());
  if (size == kFirstLevelCards || size == kSecondLevelCards)
    NextGame(size);
  else if (size == kLastLevelCards)
    FinishGame();
}

void Game2Controller::NextGame(int lastGameSize) {
  const bool first = lastGameSize == kFirstLevelCards;
  if (!first && lastGameSize != kSecondLevelCards) return;
  if (soundManager) soundManager->PlaySFX(first ? "cool" : "easy");
  // Stored before the next controller is activated, because its LateStart reads the count back
  // from the record.
  if (saveDataManager) saveDataManager->tempPuzzleScore = countGuesses;
  const Ref<GameObject>& controller = first ? gameController1 : gameController2;
  const Ref<GameObject>& field = first ? puzzleField1 : puzzleField2;
  const Ref<GameObject>& next = first ? gameController2 : gameController3;
  if (controller) controller->SetActive(false);
  if (field) field->SetActive(false);
  if (next) next->SetActive(true);
}

void Game2Controller::FinishGame() {
  if (soundManager) soundManager->PlaySFX("epico");
  if (gameOver) gameOver->SetActive(true);
  // Without a record the panel still opens, but its two lines are not written and nothing is saved
  // or unlocked.
  if (!saveDataManager) return;
  PlayerPrefsManager& record = *saveDataManager;
  // Counts the game just finished: 4 stored games become 5 and reach the bound. Later games reach
  // it too and repeat the request.
  const int played = record.puzzleTimesPlayed + 1;
  if (played >= kRepeatingGames) {
    PlayGamesController::UnlockAchievement(GPGSIds::achievement_repeating_puzzler);
    record.unlockedBassGuy = true;
  }
  record.puzzleTimesPlayed = played;
  if (currentScore) currentScore->text = "Number of guesses: " + std::to_string(countGuesses);
  bestScoreEver = record.puzzleBestScore;
  // A stored 0 means there is no best yet. Fewer guesses are better: 40 replaces 44, while 44
  // leaves 40 in place.
  if (bestScoreEver == 0 || countGuesses < bestScoreEver) bestScoreEver = countGuesses;
  if (bestScore) bestScore->text = "Lowest ever: " + std::to_string(bestScoreEver);
  record.puzzleBestScore = bestScoreEver;
  // Both bounds are inclusive and nested: 35 guesses earn both unlocks, 36 to 45 the first one, 46
  // neither.
  if (countGuesses <= kSeasonedGuesses) {
    PlayGamesController::UnlockAchievement(GPGSIds::achievement_seasoned_puzzle_slapper);
    record.unlockedRememberToHaveFun = true;
    if (countGuesses <= kAceGuesses) {
      PlayGamesController::UnlockAchievement(GPGSIds::achievement_a_pair_of_ace_basses);
      record.unlockedMegalovania = true;
    }
  }
}

}  // namespace vz
