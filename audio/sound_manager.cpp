#include "audio/sound_manager.h"

#include <iterator>

#include "app/player_prefs_manager.h"
#include "content/content.h"
#include "content/palette.h"
#include "online/gpgs_ids.h"
#include "online/play_games_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/clip_folders.h"
#include "platform/engine/game_object.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/service.h"
#include "platform/engine/time.h"
#include "platform/storage/paths.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vz {

namespace {

const char* const kMainScene = "MainScene";

// The app's folders stay listed across scenes; without them (a test of its own) the folder is
// listed for this scene alone.
std::shared_ptr<const ClipLibrary> ListedFolder(const std::filesystem::path& folder) {
  if (ClipFolders* folders = Service<ClipFolders>::Get()) return folders->Listed(folder);
  return ClipFolders().Listed(folder);
}

void FillFrom(const ClipLibrary& library, SoundManager::ClipMap& into) {
  for (const auto& name : library.Names())
    if (auto clip = library.Get(name)) into.emplace(name, std::move(clip));
}

std::shared_ptr<AudioClip> Find(const SoundManager::ClipMap& clips, const std::string& key) {
  auto it = clips.find(key);
  return it == clips.end() ? nullptr : it->second;
}

void PlaceAtStart(const Ref<GameObject>& object, float startX) {
  if (!object) return;
  Vec3& position = object->transform.position;
  position = {startX, position.y, 0};
}

}  // namespace

// 21 to 31 December and 1 to 6 January, both ends included.
bool SoundManager::IsChristmasTime(const DateTime& date) {
  return (date.month == 12 && date.day >= 21) || (date.month == 1 && date.day <= 6);
}

SoundManager::SoundManager() = default;

SoundManager::~SoundManager() = default;

void SoundManager::Start() {
  const auto assets = Paths::AssetsDir();
  sounds_ = ListedFolder(assets / "Audio" / "Sounds");
  musics_ = ListedFolder(assets / "Audio" / "Musics");
  FillFrom(*sounds_, audioClips);
  FillFrom(*musics_, audioMusics);

  musicIsPlaying = false;
  if (musicSource) musicSource->group = kMusicGroup;
  if (gameMusic) gameMusic->group = kMusicGroup;
  sceneName = SceneManager::ActiveSceneName();
  if (sceneName == kMainScene) {
    if (text1) startPosText1X = text1->transform.position.x;
    if (text2) startPosText2X = text2->transform.position.x;
    if (text3) startPosText3X = text3->transform.position.x;
  }

  // Decided once: a run that crosses the window's edge keeps what it found at start.
  const bool christmas = IsChristmasTime(Time::LocalNow());
  for (const auto& song : xmasSongs)
    if (song) song->SetActive(christmas);
}

void SoundManager::Update() {
  UpdateControls();
  if (musicIsPlaying && sceneName == kMainScene) UpdateMarquee();
}

bool SoundManager::RouteByMode(const std::string& key, bool music) {
  bool handled = false;
  // By index: a route may add another, which is asked from the next request on.
  for (std::size_t i = 0, count = routes.size(); i < count && !handled; ++i)
    if (routes[i]) handled = routes[i](key, music);
  // The random mark belongs to this one request, whatever the routes decided.
  randomButtonIsSelected = false;
  return handled;
}

void SoundManager::PlaySFX(const std::string& name) {
  if (RouteByMode(name, false)) return;
  if (!sfxSource) return;
  if (overlapEffects) {
    if (AudioSource* source = NextEffectSource(); source && Find(audioClips, name)) {
      source->loop = false;
      source->clip = Find(audioClips, name);
      source->Play();
    }
    return;
  }
  // One effect at a time: a new one cuts off the last, and a key without a clip only silences.
  sfxSource->Stop();
  sfxSource->loop = false;
  sfxSource->clip = Find(audioClips, name);
  if (sfxSource->clip) sfxSource->Play();
}

void SoundManager::PlayRandomSound() {
  randomButtonIsSelected = true;
  if (audioClips.empty()) {
    randomButtonIsSelected = false;
    return;
  }
  auto pick = std::next(audioClips.begin(), Random::Range(0, static_cast<int>(audioClips.size())));
  const std::string key = pick->first;
  PlaySFX(key);
}

void SoundManager::StartupSound() { PlaySFX("welcome_soundboard"); }

void SoundManager::PlayBoardMusic(const std::string& name) {
  if (RouteByMode(name, true)) return;
  pausedMusic = false;
  if (musicSource) {
    musicSource->Stop();
    // A key without a clip leaves the source silent; the next frame's controls then show idle.
    musicSource->clip = Find(audioMusics, name);
    musicSource->loop = loopedMusic;
    musicSource->Play();
  }
  musicIsPlaying = true;
  // The marquee carries on from where it is, so a new title does not jump.
  const std::string title = SearchName(name).value_or("");
  for (const auto* label : {&musicName1, &musicName2, &musicName3})
    if (*label) (*label)->text = title;
  if (nowPlaying) nowPlaying->SetActive(true);
}

void SoundManager::PlayFavorite(const std::string& name) {
  if (audioMusics.contains(name))
    PlayBoardMusic(name);
  else
    PlaySFX(name);
}

std::optional<std::string> SoundManager::SearchName(const std::optional<std::string>& name) const {
  if (!name) return std::nullopt;
  if (const std::string* title = Content::Current().titles().Find(*name)) return *title;
  return name;
}

void SoundManager::PlayGameMusic() {
  if (!gameMusic) return;
  gameMusic->Stop();
  gameMusic->Play();
}

AudioSource* SoundManager::NextEffectSource() {
  if (effectSources_.empty()) {
    effectSources_.emplace_back(sfxSource);
    for (int i = 1; i < kOverlappingEffects; ++i)
      effectSources_.emplace_back(
          &sfxSource->gameObject().AddChild("overlappingEffect" + std::to_string(i)).AddComponent<AudioSource>());
  }
  for (std::size_t i = 0; i < effectSources_.size(); ++i) {
    const std::size_t at = (nextEffectSource_ + i) % effectSources_.size();
    if (effectSources_[at] && !effectSources_[at]->isPlaying()) {
      nextEffectSource_ = at + 1;
      return effectSources_[at].get();
    }
  }
  // All busy: the one whose turn it is, which started longest ago.
  AudioSource* oldest = effectSources_[nextEffectSource_ % effectSources_.size()].get();
  nextEffectSource_ = (nextEffectSource_ + 1) % effectSources_.size();
  return oldest;
}

void SoundManager::StopAllSounds() {
  if (sfxSource) sfxSource->FadeOut();
  for (const auto& source : effectSources_)
    if (source) source->FadeOut();
  if (musicSource && !pausedMusic) musicSource->FadeOut();
  // The player's controls and title as a stop leaves them; what still sounded is fading.
  StopMusic();
}

void SoundManager::StopMusic() {
  pausedMusic = false;
  if (pausePlayButtonImage) pausePlayButtonImage->sprite = pauseSound;
  if (musicSource) musicSource->Stop();
  if (sfxSource) sfxSource->Stop();
  musicIsPlaying = false;
  ClearTitles();
  if (nowPlaying) nowPlaying->SetActive(false);
  ResetSongNameScroller();
}

void SoundManager::PauseAndPlayMusic() {
  if (pausedMusic) {
    pausedMusic = false;
    if (musicSource) musicSource->UnPause();
  } else {
    pausedMusic = true;
    if (musicSource) musicSource->Pause();
  }
}

void SoundManager::LoopMusic() {
  loopedMusic = !loopedMusic;
  if (musicSource) musicSource->loop = loopedMusic;
  if (loopButtonMusic)
    if (auto* image = loopButtonMusic->gameObject().GetComponent<Image>())
      image->color = loopedMusic ? Palette::kRepeatOnButton : Palette::kRepeatOffButton;
  if (loopButtonMusicIcon) loopButtonMusicIcon->color = loopedMusic ? Palette::kRepeatOnIcon : Palette::kRepeatOffIcon;

  // Either way round the press earns the achievement and the unlockable sound.
  PlayGamesController::UnlockAchievement(GPGSIds::achievement_repeat_offender);
  if (saveDataManager) saveDataManager->beatIt = true;
}

void SoundManager::ResetSongNameScroller() {
  PlaceAtStart(text1, startPosText1X);
  PlaceAtStart(text2, startPosText2X);
  PlaceAtStart(text3, startPosText3X);
}

void SoundManager::UpdateControls() {
  const bool playing = musicSource && musicSource->isPlaying();
  const bool idle = !playing && !pausedMusic;

  if (stopButtonMusic) {
    stopButtonMusic->interactable = !idle;
    if (idle) {
      // Covers a track that ended by itself as well as one that never started.
      musicIsPlaying = false;
      ClearTitles();
      if (nowPlaying) nowPlaying->SetActive(false);
      ResetSongNameScroller();
    }
  }

  if (pausePlayButtonMusic) {
    pausePlayButtonMusic->interactable = !idle;
    if (!idle && pausePlayButtonImage) pausePlayButtonImage->sprite = pausedMusic ? playSound : pauseSound;
  }
}

void SoundManager::UpdateMarquee() {
  if (!text1 || !text2 || !text3) return;
  // The second copy has reached the first one's start: the strip looks as it did at the start,
  // so jumping back is seamless.
  if (text2->transform.position.x <= startPosText1X) {
    ResetSongNameScroller();
    return;
  }
  const float step = Time::DeltaTime() * scrollingSpeed;
  for (const auto* object : {&text1, &text2, &text3}) {
    Vec3& position = (*object)->transform.position;
    position = {position.x - step, position.y, 0};
  }
}

void SoundManager::ClearTitles() {
  for (const auto* label : {&musicName1, &musicName2, &musicName3})
    if (*label) (*label)->text.clear();
}

}  // namespace vz
