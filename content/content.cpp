/*
 * Gathers the app's content tables into one value and hands out the installed one. Load carries on
 * past a table that fails: the catalog and the links report through an error text that is logged
 * here, while the titles, songs and cards log their own failures. Current gives its callers a
 * reference, so they have no null to check.
 */
#include "content/content.h"

#include <string>

#include "platform/engine/log.h"
#include "platform/engine/service.h"
#include "platform/storage/settings.h"

namespace vz {
namespace {
// Current returns a reference, so the empty tables need an object that outlives the call.
const Content kNoContent;
}  // namespace

Content Content::Load(const std::filesystem::path& assets, const std::string& linksHost) {
  Content content;
  std::string error;
  content.catalog_ = SoundCatalog::Load(assets / "catalog.tsv", error);
  if (!error.empty()) Log::Error("Sound catalog unavailable: " + error);
  content.titles_.Load(assets / "music_titles.tsv");
  error.clear();
  content.links_ =
      DownloadLinks::Load(assets / "links.tsv",
                          linksHost.empty() ? Settings::GetString("links.host", DownloadLinks::kDefaultHost) : linksHost,
                          error);
  if (!error.empty()) Log::Error("Download links unavailable: " + error);
  content.christmasSongs_.Load(assets / "xmas_songs.txt");
  content.puzzleCards_.Load(assets / "Puzzle" / "cards.tsv");
  content.pages_ = PageAddresses::FromSettings();
  return content;
}

const Content& Content::Current() {
  const Content* installed = Service<Content>::Get();
  return installed ? *installed : kNoContent;
}

}  // namespace vz
