/*
 * Builds the addresses by starting from the struct's defaults and overwriting each with its
 * setting.
 */
#include "content/page_addresses.h"

#include "platform/storage/settings.h"

namespace vz {

PageAddresses PageAddresses::FromSettings() {
  PageAddresses pages;
  // `value` is both the default handed to the settings and the place for the answer, so a key that
  // is not set leaves the field as it was. The key "store" reads "pages.store".
  auto read = [](const char* key, std::string& value) { value = Settings::GetString(std::string("pages.") + key, value); };
  read("facebook", pages.facebook);
  read("twitter", pages.twitter);
  read("instagram", pages.instagram);
  read("patreon", pages.patreon);
  read("reddit", pages.reddit);
  read("latest_youtube", pages.latestYoutube);
  read("google_play", pages.googlePlay);
  read("store", pages.store);
  read("support_mail", pages.supportMail);
  read("app_title", pages.appTitle);
  return pages;
}

}  // namespace vz
