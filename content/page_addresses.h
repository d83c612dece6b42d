#pragma once

#include <string>

namespace vz {

// The addresses the side menu's links open and the invite text ends with: the creator's pages, the
// latest video, the makers' store pages and their support mail. They come from config.toml's
// [pages] table (keys as the fields are named in snake case: `latest_youtube`, `support_mail`...);
// what it leaves out keeps the default here.
struct PageAddresses {
  std::string facebook = "https://www.facebook.com/voskozarn";
  std::string twitter = "https://twitter.com/voskozarn";
  std::string instagram = "https://www.instagram.com/voskozarn";
  std::string patreon = "https://www.patreon.com/voskozarn";
  std::string reddit = "https://www.reddit.com/r/voskozarn";
  std::string latestYoutube = "https://www.youtube.com/@voskozarn/videos";
  std::string googlePlay = "https://play.google.com/store/apps/dev?id=voskozarn";  // the makers' page
  std::string store = "https://play.google.com/store/apps/details?id=com.voskozarn.soundboard";  // this app's
  std::string supportMail = "soundboard@voskozarn.com";
  std::string appTitle = "VoskoZarn Soundboard";  // the mail's subject

  static PageAddresses FromSettings();
};

}  // namespace vz
