#pragma once

#include <filesystem>
#include <string>

#include "content/christmas_songs.h"
#include "content/download_links.h"
#include "content/music_titles.h"
#include "content/puzzle_cards.h"
#include "content/page_addresses.h"
#include "content/sound_catalog.h"

namespace vz {

// The app's content tables, read once from the assets folder at start and installed as
// Service<Content>: the sound button catalog, the music titles, the download links, the
// Christmas songs, the puzzle's cards, and the addresses of the pages the app links to (from the
// settings). A table that cannot be read is logged once and stays empty, so what uses it finds
// nothing instead of failing.
class Content {
 public:
  // Reads every table under `assets`; the links go to `linksHost`, or when it is empty to the
  // settings' `links.host`.
  static Content Load(const std::filesystem::path& assets, const std::string& linksHost = "");
  // The installed content, or empty tables when none is installed.
  static const Content& Current();

  const SoundCatalog& catalog() const { return catalog_; }
  const MusicTitles& titles() const { return titles_; }
  const DownloadLinks& links() const { return links_; }
  const ChristmasSongs& christmasSongs() const { return christmasSongs_; }
  const PuzzleCards& puzzleCards() const { return puzzleCards_; }
  const PageAddresses& pages() const { return pages_; }

 private:
  SoundCatalog catalog_;
  MusicTitles titles_;
  DownloadLinks links_;
  ChristmasSongs christmasSongs_;
  PuzzleCards puzzleCards_;
  PageAddresses pages_;
};

}  // namespace vz
