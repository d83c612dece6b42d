#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/engine/behaviour.h"

namespace vz {

class EasterEggAndOtherUnlockables;
class ShowToast;

// Sharing from the soundboard: a sound's file downloaded from its link, a meme's picture from its
// link, each written into the cache folder and offered on the share sheet; and the invite text,
// which also earns the invite reward. Each call starts a routine of its own and returns at once;
// the callers check the internet first.
class ShareManager : public Behaviour {
 public:
  Ref<ShowToast> toastManager;
  Ref<EasterEggAndOtherUnlockables> unlockablesManager;
  std::string mLoadPath;  // the link of the download started last

  static constexpr const char* kInviteStart =
      "What's up Slapper, are you a fan of VoskoZarn? Then download his soundboard, do it now! \n ";

  void ShareSound(const std::string& soundName);
  void ShareImage(const std::string& memeURL);
  void Invite();
  // The sound's download link; the fallback link for a key the table does not hold, or none.
  std::string SoundList(const std::optional<std::string>& soundName) const;
  // The invite text, ending in the app's store link.
  static std::string InviteText();

 private:
  Routine ShareFile(std::string soundName);
  Routine ShareMeme(std::string memeURL);
  Routine InviteToApp();
  // Downloads `link` and, a second of game time later, writes it to the cache folder under
  // `fileName`; gives the written path, or an empty one when the download or the write failed.
  RoutineOf<std::filesystem::path> Download(std::string link, std::string fileName);
  void Toast(const std::string& text, bool longer = false);
};

}  // namespace vz
