#pragma once

#include <string>

#include "platform/engine/behaviour.h"

namespace vz {

class PlayerPrefsManager;
class ShareManager;

// The side menu's ways out: the creator's pages (each also unlocks an achievement, on every tap,
// before the page opens), the makers' store pages, a mail to the makers, and the invite. The
// addresses are the content's (config.toml's [pages]); the desktop's opener takes only web and
// mail addresses.
class ExternalLinks : public Behaviour {
 public:
  Ref<PlayerPrefsManager> saveDataManager;
  Ref<ShareManager> shareManager;

  void OpenFacebook();
  void OpenTwitter();
  void OpenInstagram();
  void OpenPatreon();
  void OpenReddit();
  void LatestYoutube();
  void OpenGooglePlay();
  void RateThisApp();
  void SendEmail();
  void InviteAFriend();

  // The platform's URL escaping with every "+" (a space) then written "%20", as mail clients want.
  static std::string MyEscapeURL(const std::string& url);
  // "mailto:" + the support address + "?subject=" + the escaped title.
  static std::string MailLink();

 private:
  static void OpenURL(const std::string& address);
  static void OpenCreatorPage(const std::string& address);
};

}  // namespace vz
