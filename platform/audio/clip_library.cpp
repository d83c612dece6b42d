/*
 * Lists a folder's audio files as deferred clips, looks them up by name and decodes their starts
 * on a background thread or the caller's. Scan fills names_ and clips_ in the same sorted order,
 * so an index found by binary search in one serves the other. The preload thread walks clips_
 * without a lock, so it has to be stopped and joined before that list changes or is destroyed.
 */
#include "platform/audio/clip_library.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/log.h"

namespace vz {

namespace {
bool IsAudioFile(const std::string& file) {
  // Without a dot rfind gives npos, which min turns into the size, so the extension is empty and
  // the file is refused.
  std::string ext = file.substr(std::min(file.size(), file.rfind('.')));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".ogg" || ext == ".wav" || ext == ".flac" || ext == ".mp3";
}
}  // namespace

ClipLibrary::ClipLibrary() = default;
ClipLibrary::~ClipLibrary() { StopPreload(); }

bool ClipLibrary::Scan(const std::filesystem::path& folder) { return Scan(folder, AudioClip::LoadOptions{}); }

bool ClipLibrary::Scan(const std::filesystem::path& folder, AudioClip::LoadOptions options) {
  StopPreload();
  folder_ = folder;
  names_.clear();
  clips_.clear();

  // File names only, as text: a path per file would keep its parsed parts through the sort.
  std::vector<std::string> files;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string file = it->path().filename().string();
    // Kept apart from `ec`, so an entry whose type cannot be read is skipped without ending the
    // listing.
    std::error_code typeError;
    if (file.starts_with('.') || !it->is_regular_file(typeError) || !IsAudioFile(file)) continue;
    files.push_back(std::move(file));
  }
  if (ec) {
    Log::Error("Unable to list audio clips in " + folder.string() + " (" + ec.message() + ")");
    return false;
  }

  auto stem = [](const std::string& file) { return file.substr(0, file.rfind('.')); };
  // File-name order is not name order: "a-b.ogg" sorts before "a.ogg" because '-' precedes '.',
  // yet the name "a" comes before "a-b". Lookups need the latter.
  std::sort(files.begin(), files.end());
  // Sorted by name, ties in file-name order; the first of each name is kept.
  std::stable_sort(files.begin(), files.end(), [&](const auto& a, const auto& b) { return stem(a) < stem(b); });
  const std::string prefix = (folder / "").string();
  for (const std::string& file : files) {
    std::string name = stem(file);
    // Equal names are neighbours after the sort, so comparing with the last one kept is enough.
    if (!names_.empty() && names_.back() == name) {
      Log::Info("Audio clip " + name + " is in " + folder.string() + " twice; " + file + " is left out");
      continue;
    }
    clips_.push_back(AudioClip::Deferred(name, prefix + file, options));
    names_.push_back(std::move(name));
  }
  return true;
}

bool ClipLibrary::Contains(std::string_view name) const { return std::binary_search(names_.begin(), names_.end(), name); }

std::shared_ptr<AudioClip> ClipLibrary::Get(std::string_view name) const {
  auto it = std::lower_bound(names_.begin(), names_.end(), name);
  if (it == names_.end() || *it != name) return nullptr;
  const auto& clip = clips_[it - names_.begin()];
  // Failure shows only after a decode was tried; until then the clip is handed out.
  if (clip->loadState() == AudioClip::LoadState::Failed) return nullptr;
  return clip;
}

void ClipLibrary::Preload(int rate) {
  StopPreload();
  // StopPreload leaves the flag set, so it is cleared before the new thread can read it.
  stopPreload_ = false;
  preload_ = std::thread([this, rate] {
    for (const auto& clip : clips_) {
      // Checked between clips, so stopping waits for the clip being decoded to finish.
      if (stopPreload_.load(std::memory_order_relaxed)) return;
      clip->StartAt(rate);
    }
  });
}

int ClipLibrary::LoadAll(int rate) const {
  int usable = 0;
  for (const auto& clip : clips_) usable += clip->StartAt(rate) ? 1 : 0;
  return usable;
}

void ClipLibrary::StopPreload() {
  if (!preload_.joinable()) return;
  stopPreload_ = true;
  preload_.join();
}

}  // namespace vz
