/*
 * Turns menu taps into addresses to open. The creator's pages go through OpenCreatorPage, which
 * adds the achievement, while the store pages and the mail link go straight to OpenURL, where both
 * paths meet. Addresses are looked up in the current content at the time of the tap.
 */
#include "menus/external_links.h"

#include "content/content.h"
#include "online/gpgs_ids.h"
#include "online/play_games_controller.h"
#include "platform/engine/service.h"
#include "platform/net/url_escape.h"
#include "platform/system/address_opener.h"
#include "sharing/share_manager.h"

namespace vz {
namespace {
const PageAddresses& Pages() { return Content::Current().pages(); }
}  // namespace

void ExternalLinks::OpenURL(const std::string& address) {
  // With no opener registered the tap has no effect here, though OpenCreatorPage has unlocked its
  // achievement by then.
  if (AddressOpener* opener = Service<AddressOpener>::Get()) opener->OpenURL(address);
}

void ExternalLinks::OpenCreatorPage(const std::string& address) {
  PlayGamesController::UnlockAchievement(GPGSIds::achievement_zarn);
  OpenURL(address);
}

void ExternalLinks::OpenFacebook() { OpenCreatorPage(Pages().facebook); }
void ExternalLinks::OpenTwitter() { OpenCreatorPage(Pages().twitter); }
void ExternalLinks::OpenInstagram() { OpenCreatorPage(Pages().instagram); }
void ExternalLinks::OpenPatreon() { OpenCreatorPage(Pages().patreon); }
void ExternalLinks::OpenReddit() { OpenCreatorPage(Pages().reddit); }
void ExternalLinks::LatestYoutube() { OpenCreatorPage(Pages().latestYoutube); }
void ExternalLinks::OpenGooglePlay() { OpenURL(Pages().googlePlay); }
void ExternalLinks::RateThisApp() { OpenURL(Pages().store); }
void ExternalLinks::SendEmail() { OpenURL(MailLink()); }

void ExternalLinks::InviteAFriend() {
  if (shareManager) shareManager->Invite();
}

// A "+" of the title itself is already "%2B" after the first step, so only spaces become "%20".
std::string ExternalLinks::MyEscapeURL(const std::string& url) {
  std::string escaped = EscapeURL(url), out;
  out.reserve(escaped.size());
  // For example, "A+B C" is "A%2BB+C" after the first step and "A%2BB%20C" after this one. The
  // result can outgrow the reserved size, as each space takes two characters more.
  for (char c : escaped) out += c == '+' ? std::string("%20") : std::string(1, c);
  return out;
}

std::string ExternalLinks::MailLink() {
  // Only the title is escaped; the support address goes in exactly as the content gives it.
  return "mailto:" + Pages().supportMail + "?subject=" + MyEscapeURL(Pages().appTitle);
}

}  // namespace vz
