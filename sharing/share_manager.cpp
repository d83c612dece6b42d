/*
 * Runs each share as a coroutine: work out a file name and link, download, write to the cache
 * folder, then hand the path to the share sheet. Sounds and memes both go through Download, which
 * reports failure as an empty path after logging the cause. The invite skips the download and
 * passes plain text to the sheet.
 */
#include "sharing/share_manager.h"

#include <span>
#include <system_error>

#include "content/content.h"
#include "menus/toasts/show_toast.h"
#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/net/web_request.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/paths.h"
#include "platform/system/share_sheet.h"
#include "sharing/cache_file_name.h"
#include "unlockables/easter_egg_and_other_unlockables.h"

namespace vz {

// The routines take their strings by value: they go on after this call has returned, when the
// caller's string may be gone.
void ShareManager::ShareSound(const std::string& soundName) { StartCoroutine(ShareFile(soundName)); }

void ShareManager::ShareImage(const std::string& memeURL) { StartCoroutine(ShareMeme(memeURL)); }

void ShareManager::Invite() { StartCoroutine(InviteToApp()); }

std::string ShareManager::SoundList(const std::optional<std::string>& soundName) const {
  return Content::Current().links().Find(soundName);
}

std::string ShareManager::InviteText() { return kInviteStart + Content::Current().pages().store; }

void ShareManager::Toast(const std::string& text, bool longer) {
  // Toasts are optional; sharing works the same with no toast manager set.
  if (!toastManager) return;
  if (longer)
    toastManager->showLongToast(text);
  else
    toastManager->showToast(text);
}

RoutineOf<std::filesystem::path> ShareManager::Download(std::string link, std::string fileName) {
  WebRequest request = WebRequest::Get(link);
  if (!co_await request) {
    Log::Error("Unable to download " + link + ": " + request.error());
    co_return std::filesystem::path();
  }
  // The bytes are copied out before the wait and stay in the coroutine's frame until the write.
  std::string bytes = request.bytes();
  co_await WaitForSeconds{1};
  std::error_code error;
  const std::filesystem::path folder = Paths::CacheDir();
  // No error if the folder is there already. A failure here is not checked on its own, as the
  // write below then fails and is logged.
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path path = folder / fileName;
  // Written whole under a temporary name and renamed: a failed write leaves the last good file.
  const std::span<const std::uint8_t> content(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  if (!WriteFileAtomically(path, content, &error)) {
    Log::Error("Unable to write " + path.string() + ": " + error.message());
    co_return std::filesystem::path();
  }
  co_return path;
}

Routine ShareManager::ShareFile(std::string soundName) {
  const std::optional<std::string> fileName = CacheFileName::ForSound(soundName);
  // The key is checked before anything is fetched or shown, so a refused one leaves mLoadPath as
  // it was.
  if (!fileName) {
    Log::Error("Refused to share the sound \"" + soundName + "\": a sound key is letters, digits and \"_\"");
    co_return;
  }
  mLoadPath = SoundList(soundName);
  Toast("Downloading Sound...");
  // Download gets its own copy of the link, so another share that overwrites mLoadPath meanwhile
  // does not change this one.
  const std::filesystem::path path = co_await Download(mLoadPath, *fileName);
  if (path.empty()) co_return;
  Toast("File successfully downloaded to " + path.string(), true);
  if (ShareSheet* sheet = Service<ShareSheet>::Get()) sheet->ShareFile(path);
}

Routine ShareManager::ShareMeme(std::string memeURL) {
  mLoadPath = memeURL;
  Toast("Downloading Meme...");
  // The name comes from the link alone, so sharing the same meme again replaces its file.
  const std::filesystem::path path = co_await Download(memeURL, CacheFileName::ForMeme(memeURL));
  if (path.empty()) co_return;
  if (ShareSheet* sheet = Service<ShareSheet>::Get()) sheet->ShareFile(path);
}

// The reward is earned by starting the invite: the sheet never tells whether it was sent.
Routine ShareManager::InviteToApp() {
  const std::string text = InviteText();
  co_await WaitForSeconds{1};
  if (ShareSheet* sheet = Service<ShareSheet>::Get()) sheet->ShareText(text);
  if (unlockablesManager) {
    // The flag is set before the call, so CheckReferalState runs with it already up. This happens
    // even when there is no sheet service.
    unlockablesManager->referalUnlocked = true;
    unlockablesManager->CheckReferalState();
  }
}

}  // namespace vz
