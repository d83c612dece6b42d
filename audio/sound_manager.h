#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/date_time.h"
#include "platform/engine/object_ref.h"
#include "platform/engine/singleton.h"
#include "platform/render/sprite.h"

namespace vz {

class AudioClip;
class AudioSource;
class Button;
class ClipLibrary;
class GameObject;
class Image;
class PlayerPrefsManager;
class Text;

// The audio component of a scene: effect clips and music clips by sound key, the effect request,
// the random sound, the Christmas buttons, and the music player with its controls and marquee.
// Fields are wired by the scene builder; a scene that leaves a control empty skips its update.
class SoundManager : public Singleton<SoundManager> {
 public:
  using ClipMap = std::map<std::string, std::shared_ptr<AudioClip>>;
  // Where a request may go instead of playing: it takes the sound key and whether the request is
  // music, and returns true when it has handled the request, which then plays nothing.
  using Route = std::function<bool(const std::string& key, bool music)>;

  SoundManager();
  ~SoundManager() override;

  ClipMap audioClips;   // effects, in the clip folder's (sorted) order
  ClipMap audioMusics;  // music, in the clip folder's (sorted) order
  // Asked in order before every effect and music request; the first that handles it ends it. The
  // scene wires them (the favourites and share modes), so this layer knows nothing of those modes.
  std::vector<Route> routes;
  Ref<AudioSource> sfxSource;
  Ref<AudioSource> musicSource;
  Ref<AudioSource> gameMusic;
  Ref<Button> stopButtonMusic;
  Ref<Button> pausePlayButtonMusic;
  Ref<Button> loopButtonMusic;
  Ref<Image> stopButtonImage;
  Ref<Image> pausePlayButtonImage;
  Ref<Image> loopButtonMusicIcon;
  bool pausedMusic = false;
  bool loopedMusic = false;
  bool musicIsPlaying = false;
  Ref<Text> musicName1;
  Ref<Text> musicName2;
  Ref<Text> musicName3;
  Ref<GameObject> text1;
  Ref<GameObject> text2;
  Ref<GameObject> text3;
  Ref<GameObject> nowPlaying;
  float scrollingSpeed = 5;
  Sprite pauseSound;
  Sprite playSound;
  Ref<PlayerPrefsManager> saveDataManager;
  std::string sceneName;
  bool favoritesToggle = false;
  bool shareToggle = false;
  bool randomButtonIsSelected = false;
  float startPosText1X = 0;
  float startPosText2X = 0;
  float startPosText3X = 0;
  std::vector<Ref<GameObject>> xmasSongs;
  // Effects sound together instead of cutting each other off (a setting of the desktop; off, one
  // effect at a time as always): each new one takes a free source of a few made beside
  // sfxSource, or the one that started longest ago.
  bool overlapEffects = false;
  static constexpr int kOverlappingEffects = 8;
  // The mixer's groups: effects and music have volumes of their own.
  static constexpr int kEffectsGroup = 0;
  static constexpr int kMusicGroup = 1;

  void Start() override;
  void Update() override;

  // Effects.
  void PlaySFX(const std::string& name);
  void PlayRandomSound();
  void StartupSound();
  // Whether the Christmas songs show on that date; decided in Start, and by the screen that lays
  // the list out, so that its first frame already shows what Start will find.
  static bool IsChristmasTime(const DateTime& date);

  // Music player.
  void PlayBoardMusic(const std::string& name);
  void PlayFavorite(const std::string& name);
  std::optional<std::string> SearchName(const std::optional<std::string>& name) const;
  void PlayGameMusic();
  void StopMusic();
  // Every effect and the music player stop, each within a short fade so that nothing clicks.
  void StopAllSounds();
  void PauseAndPlayMusic();
  void LoopMusic();
  void ResetSongNameScroller();

 private:
  // Offers the request to the routes; true when one handled it.
  bool RouteByMode(const std::string& key, bool music);
  AudioSource* NextEffectSource();
  void UpdateControls();
  void UpdateMarquee();
  void ClearTitles();

  // The listed clip folders, shared with later scenes so that decoded clips stay decoded.
  std::shared_ptr<const ClipLibrary> sounds_;
  std::shared_ptr<const ClipLibrary> musics_;
  std::vector<Ref<AudioSource>> effectSources_;  // sfxSource first, then those made for overlapping
  std::size_t nextEffectSource_ = 0;
};

}  // namespace vz
