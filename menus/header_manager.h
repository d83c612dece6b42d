#pragma once

#include <string>
#include <string_view>

#include "platform/engine/behaviour.h"
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/render/sprite.h"

namespace vz {

class Button;
class Image;
class Text;
class PlayGamesController;

// The main menu and its eight categories: opening one locks the other category buttons, recolours
// the header and the background to the category's pair over `lerpTimer` seconds, swaps the
// background picture after 0.2 s and plays the named movements of the scene's animators; the
// header slides away while a list is scrolled down. The scene binds the operations to taps and
// animation end events.
class HeaderManager : public Behaviour {
 public:
  Ref<PlayGamesController> playGamesController;
  Ref<Image> header;
  Ref<Image> backgroundOverlay;
  Ref<Image> backgroundTop;
  Ref<Image> backgroundMiddle;
  Ref<Image> backgroundBottom;
  Ref<Image> tutorialOverlay;
  bool changeColor = false;
  float lerpTimer = 2;
  float timer = 0;
  Color newColor1;
  Color newColor2;
  Color mainMenuColor;
  Color mainMenuColor2;
  Color catchphrasesColor;
  Color catchphrasesColor2;
  Color reactionsColor;
  Color reactionsColor2;
  Color musicsColor;
  Color musicsColor2;
  Color italianColor;
  Color italianColor2;
  Color therapyTimeColor;
  Color therapyTimeColor2;
  Color favoritesColor;
  Color favoritesColor2;
  Color memesColor;
  Color memesColor2;
  Color gamesColor;
  Color gamesColor2;
  Ref<Text> menuName;
  Ref<GameObject> mainMenu;
  Ref<GameObject> catchphrases;
  Ref<GameObject> reactions;
  Ref<GameObject> musics;
  Ref<GameObject> italian;
  Ref<GameObject> therapyTime;
  Ref<GameObject> favorites;
  Ref<GameObject> memes;
  Ref<GameObject> memesMiniContainer;
  Ref<GameObject> games;
  Ref<GameObject> headerObject;
  Ref<GameObject> headerButtonContainer;
  Ref<Button> backButton;
  Ref<Button> catchphrasesButton;
  Ref<Button> reactionsButton;
  Ref<Button> musicsButton;
  Ref<Button> italianButton;
  Ref<Button> therapyButton;
  Ref<Button> favoritesButton;
  Ref<Button> memesButton;
  Ref<Button> gamesButton;
  Ref<GameObject> catchphrasesScrolling;
  Ref<GameObject> reactionsScrolling;
  Ref<GameObject> musicsScrolling;
  Ref<GameObject> italianScrolling;
  Ref<GameObject> therapyScrolling;
  Ref<GameObject> favoritesScrolling;
  bool scrolledCatchphrases = false;
  bool scrolledReactions = false;
  bool scrolledMusics = false;
  bool scrolledItalian = false;
  bool scrolledTherapy = false;
  bool scrolledFavorites = false;
  Sprite mainMenuSprite;
  Sprite catchphrasesSprite;
  Sprite reactionsSprite;
  Sprite musicsSprite;
  Sprite italianSprite;
  Sprite therapySprite;
  Sprite favoritesSprite;
  Sprite memesSprite;
  Sprite gamesSprite;

  // Scroll offsets of a list's content beyond which the header goes up, and below which it comes back.
  static constexpr float kHeaderUpOffset = 469;
  static constexpr float kHeaderDownOffset = 1;

  void OpenCatchphrases();
  void OpenReactions();
  void OpenMusics();
  void OpenItalian();
  void OpenTherapyTime();
  void OpenFavorites();
  void OpenMemes();
  void OpenGames();
  void BackToMainMenu();
  void OpenMainMenu();
  void ChangeMenuName(const std::string& nomeDaCategoria);
  void ActivateBackButton();
  void DeactivateBackButton();

  // The delayed background swaps, one per menu: 0.2 s of real time, then the menu's picture.
  Routine MainMenuBackground();
  Routine CatchphrasesBackground();
  Routine ReactionsBackground();
  Routine MusicsBackground();
  Routine ItalianBackground();
  Routine TherapyBackground();
  Routine FavoritesBackground();
  Routine MemesBackground();
  Routine GamesBackground();

  // The colour transition, then the header's scroll tracking.
  void Update() override;

 private:
  void BeginOpening(const Ref<Button>& opened, Color color1, Color color2);
  void GreyOnlineButtons(const Ref<Button>& opened);
  void OpenList(const Ref<Button>& opened, Color color1, Color color2, bool scrolled, Routine background);
  void StartColorTransition(Color color1, Color color2);
  void StepColorTransition();
  void TrackScroll(const Ref<GameObject>& panel, const Ref<GameObject>& scrolling, bool& scrolled);
  Routine SwapBackground(Sprite HeaderManager::*picture);
  // Plays a named state on the object's animator; a missing animator is logged.
  static void Play(const Ref<GameObject>& object, std::string_view state);

  // The transition's progress in seconds, kept in double so that many small frame times add up to
  // `lerpTimer` exactly where they should; `timer` is its public face.
  double elapsed_ = 0;
};

}  // namespace vz
