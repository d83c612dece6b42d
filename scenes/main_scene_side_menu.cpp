/*
 * Builds the menu that slides in from the left, its shade and the header button that opens it,
 * then leaves both shade and menu hidden. SideMenuOpener, placed on the header object, ties them
 * together: the header button calls its Open and a tap on the shade its Close. The contents are
 * laid from top to bottom with a running height that the row helpers move on. Buttons and overlays
 * are stored in PlayGamesController's fields, so that component must exist beforehand, as must the
 * header and its category panels. The news panel is built after this and relies on the news button
 * and the opener.
 */
#include "scenes/main_scene_side_menu.h"

#include <string>

#include "content/palette.h"
#include "menus/header_manager.h"
#include "online/online_looks.h"
#include "online/play_games_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/side_menu.h"
#include "platform/ui/toggle.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_categories.h"
#include "scenes/main_scene_online.h"
#include "scenes/main_scene_style.h"
#include "scenes/side_menu_opener.h"
#include "scenes/ui_factory.h"

namespace vz {
namespace {

using C = PlayGamesController;

constexpr float kWidth = 840;
constexpr float kInset = 36;
// 840 - 72 = 768, the width the rows, the captions and the badge row are all measured from.
constexpr float kRowWidth = kWidth - 2 * kInset;
constexpr float kRowHeight = 108;
constexpr float kRowGap = 18;
constexpr Color kRow = Color::Bytes(244, 245, 250);
constexpr Color kRowPressed = Color::Bytes(214, 220, 236);
constexpr Color kShade{0.08f, 0.08f, 0.16f, 0.45f};
// Level with the header's own icons.
constexpr float kHeaderIcon = 124;
// Centred in the header's height, then moved down by 10.
constexpr float kHeaderIconTop = (style::kHeaderHeight - kHeaderIcon) / 2 + 10;

// A row of the menu: a light rounded button with its icon and caption.
Button& Row(GameObject& menu, const char* name, float& top, const char* icon, const std::string& caption,
            Color ink = Palette::kInk, Color fill = kRow) {
  // The caller passes its running height: the row is laid at it, and it is then moved on by 108 +
  // 18 = 126, ready for the next one.
  Image& row = ui::Picture(menu, name, LayoutBox::Rect(kInset, top, kRowWidth, kRowHeight), fill, style::kRounded);
  Button& button = row.gameObject().AddComponent<Button>();
  button.targetGraphic = &row;
  button.colors.pressedColor = kRowPressed;
  Image& glyph = ui::Picture(row.gameObject(), "icon", LayoutBox::Rect(30, 22, 64, 64), ink, icon);
  glyph.preserveAspect = true;
  glyph.raycastTarget = false;
  // The child's name matters: the login button finds its label by "caption". The text starts at
  // 120, clear of the icon, and ends 30 before the row's right edge.
  ui::Label(row.gameObject(), "caption", LayoutBox::Rect(120, 0, kRowWidth - 150, kRowHeight), caption, 42, ink,
            TextAnchor::MiddleLeft);
  top += kRowHeight + kRowGap;
  return button;
}

// Moves the running height on by 80: the title's 70 and a gap of 10 before what follows.
void Section(GameObject& menu, const char* name, float& top, const char* title) {
  ui::Label(menu, name, LayoutBox::Rect(kInset + 8, top, kRowWidth, 70), title, 34, Palette::kMutedInk,
            TextAnchor::MiddleLeft)
      .fontStyle = FontStyle::Bold;
  top += 80;
}

struct Social {
  const char* name;
  const char* mark;  // a letter, or an icon when it starts with "Pictures/"
  Color color;
  // These member pointers say which of the controller's fields receive the badge's button and its
  // overlay, so adding a page takes a table entry and two fields, but no code of its own.
  Ref<Button> C::*button;
  Ref<GameObject> C::*overlay;
};

// The creator's pages as a row of round badges, in shades of their own colours deep enough for a
// white letter.
void SocialRow(GameObject& menu, float& top, PlayGamesController& c) {
  const Social pages[] = {
      {"buttonLatestYoutube", style::kIconPlay, Color::Bytes(229, 45, 39), &C::buttonLatestYoutube,
       &C::buttonLatestYoutubeOffInternet},
      {"buttonInstagram", "IG", Color::Bytes(193, 53, 132), &C::buttonInstagram, &C::buttonInstagramOffInternet},
      {"buttonPatreon", "P", Color::Bytes(194, 65, 45), &C::buttonPatreon, &C::buttonPatreonOffInternet},
      {"buttonFacebook", "f", Color::Bytes(21, 101, 192), &C::buttonFacebook, &C::buttonFacebookOffInternet},
      {"buttonTwitter", "X", Color::Bytes(20, 23, 26), &C::buttonTwitter, &C::buttonTwitterOffInternet},
      {"buttonReddit", "r", Color::Bytes(201, 60, 10), &C::buttonReddit, &C::buttonRedditOffInternet},
  };
  constexpr float kBadge = 104;
  // Shares out what six badges leave free: (768 - 624) / 5 = 28.8. The last badge then starts at
  // 36 + 5 * 132.8 = 700 and ends at 804, level with the rows' right edge. The 6 and the 5 have to
  // follow the number of pages in the table.
  constexpr float kGap = (kRowWidth - 6 * kBadge) / 5;
  float left = kInset;
  for (const Social& page : pages) {
    Image& badge = ui::Picture(menu, page.name, LayoutBox::Rect(left, top, kBadge, kBadge), page.color, style::kRound);
    Button& button = badge.gameObject().AddComponent<Button>();
    button.targetGraphic = &badge;
    button.colors.pressedColor = Color::Bytes(200, 200, 200);
    // Searching backwards from position 0 can match at the very start alone, so this is a prefix
    // test: "IG" fails it and is drawn as text.
    if (std::string(page.mark).rfind("Pictures/", 0) == 0) {
      Image& icon = ui::Picture(badge.gameObject(), "mark", LayoutBox::Fill(26, 26, 22, 26), Palette::kOnColour, page.mark);
      icon.preserveAspect = true;
      icon.raycastTarget = false;
    } else {
      ui::Label(badge.gameObject(), "mark", LayoutBox::Fill(), page.mark, 48, Palette::kOnColour).fontStyle =
          FontStyle::Bold;
    }
    // Reads as c.*(page.button): the table's member pointer picks the field of the controller to
    // fill.
    c.*page.button = &button;
    // Made after the mark, so that it covers the whole badge. Its name is the button's with
    // "OffInternet" added.
    c.*page.overlay = BlockerOverlay(badge.gameObject(), std::string(page.name) + "OffInternet", &c, &C::SideMenuNoInternet);
    left += kBadge + kGap;
  }
  top += kBadge + 36;
}

// The auto-login switch: a track with a knob at the left; on, an accent track with its knob at
// the right lies over it.
Toggle& Switch(GameObject& row) {
  // The switch is 150 wide and starts at 768 - 180 = 588, which leaves 30 free at the row's right.
  Image& track = ui::Picture(row, "toggleAutoLogin", LayoutBox::Rect(kRowWidth - 180, 22, 150, 64),
                             Color::Bytes(200, 202, 214), style::kRounded);
  ui::Picture(track.gameObject(), "knob", LayoutBox::Rect(6, 6, 52, 52), Color::White(), style::kRound).raycastTarget =
      false;
  // Fills the track and is laid after the first knob, so while it shows it hides that knob too.
  Image& on = ui::Picture(track.gameObject(), "on", LayoutBox::Fill(), Palette::kAccent, style::kRounded);
  on.raycastTarget = false;
  // At 92 with a width of 52 it ends at 144, 6 from the track's right edge, just as the other knob
  // stands 6 from the left. It is a child of the track, not of the accent picture, so it has to be
  // switched separately.
  Image& onKnob = ui::Picture(track.gameObject(), "onKnob", LayoutBox::Rect(92, 6, 52, 52), Color::White(), style::kRound);
  onKnob.raycastTarget = false;
  // Starts hidden to match a switch that is off; from then on the listener below keeps it in step.
  onKnob.enabled = false;
  Toggle& toggle = track.gameObject().AddComponent<Toggle>();
  toggle.targetGraphic = &track;
  toggle.graphic = &on;
  // The toggle shows its one graphic; the knob on the accent follows it.
  toggle.onValueChanged.AddListener([knob = Ref<Image>(&onKnob)](bool isOn) {
    if (knob) knob->enabled = isOn;
  });
  return toggle;
}

}  // namespace

void BuildMainSceneSideMenu(MainSceneBuild& build) {
  GameObject& canvas = *build.canvas;
  PlayGamesController& c = *build.playGamesController;
  Ref<PlayGamesController> controller = &c;

  // Placed on the header object because the news panel looks for it there with GetComponent.
  auto& opener = build.headerObject->AddComponent<SideMenuOpener>();
  Ref<SideMenuOpener> open = &opener;
  Button& menuButton = ui::IconButton(*build.headerObject, "sideMenuButton",
                                      LayoutBox::Rect(24, kHeaderIconTop, kHeaderIcon, kHeaderIcon), "Pictures/icon_menu.png",
                                      Palette::kOnColour, [open] {
                                        if (open) open->Open();
                                      });
  menuButton.colors.pressedColor = Color::Bytes(255, 255, 255, 150);
  opener.menuButton = &menuButton.gameObject();
  // Reads each category's panel out of HeaderManager through the member pointer in the category
  // table. The Refs are taken once, here, so the panels have to be set before the menu is built.
  for (const MainSceneCategory& category : MainSceneCategories()) opener.panels.emplace_back(build.headerManager.get()->*category.panelField);

  // Created before the menu, so that the menu lies over it and a tap beside the menu lands on the
  // shade.
  Image& shade = ui::Picture(canvas, "sideMenuShade", LayoutBox::Fill(), kShade);
  Button& shadeTap = shade.gameObject().AddComponent<Button>();
  shadeTap.targetGraphic = &shade;
  shadeTap.colors.pressedColor = Color::White();
  shadeTap.onClick.AddListener([open] {
    if (open) open->Close();
  });
  shade.gameObject().SetActive(false);
  opener.shade = &shade.gameObject();

  Image& panel = ui::Picture(canvas, "sideMenu", LayoutBox::Rect(0, 0, kWidth, 1920), Color::White());
  GameObject& menu = panel.gameObject();
  auto& slide = menu.AddComponent<SideMenu>();
  slide.side = SideMenu::Side::Left;
  opener.sideMenu = &slide;

  // The top: the badge and the app's name on the accent.
  Image& top = ui::Picture(menu, "top", LayoutBox::Rect(0, 0, kWidth, 330), Palette::kAccent);
  top.raycastTarget = false;
  Image& logo = ui::Picture(top.gameObject(), "logo", LayoutBox::Rect(kInset, 110, 170, 170), Color::White(), "Pictures/logo.png");
  logo.preserveAspect = true;
  logo.raycastTarget = false;
  ui::Label(top.gameObject(), "title", LayoutBox::Rect(240, 130, 560, 80), "VoskoZarn", 60, Palette::kOnColour,
            TextAnchor::MiddleLeft)
      .fontStyle = FontStyle::Bold;
  ui::Label(top.gameObject(), "subtitle", LayoutBox::Rect(240, 206, 560, 60), "Soundboard", 40, Palette::kOnColour,
            TextAnchor::MiddleLeft);

  // The running height for all that follows, 40 below the top picture. Rows start at 370, 496, 622
  // and 748, the badges at 954, the last four rows at 1174, 1300, 1426 and 1552. The menu's
  // contents end at 1660 of 1920, which leaves room for two more rows.
  float y = 370;
  // Sign-in: the login button's caption is the connectivity component's label.
  Button& login = Row(menu, "loginButton", y, "Pictures/icon_person.png", "", Palette::kOnColour, Palette::kAccent);
  // Row returns the button alone, so its label is fetched by name, and before the next line
  // renames it. The result is used without a test: Row has to go on making a child called
  // "caption" with a Text.
  Text& loginText = *login.gameObject().FindChild("caption")->GetComponent<Text>();
  loginText.gameObject().name = "loginText";
  loginText.text = "Login";
  loginText.fontStyle = FontStyle::Bold;
  login.onClick.AddListener([controller] {
    if (controller) controller->LoginLogoutButton();
  });
  c.loginText = &loginText;

  // Laid by hand instead of with Row, since the row itself is no button: it holds a label and a
  // switch. That is why its height is added to y separately below.
  Image& autoRow = ui::Picture(menu, "autoLogin", LayoutBox::Rect(kInset, y, kRowWidth, kRowHeight), kRow, style::kRounded);
  Text& autoLabel = ui::Label(autoRow.gameObject(), "textAutoLogin", LayoutBox::Rect(40, 0, kRowWidth - 240, kRowHeight),
                              "Sign in automatically", 40, OnlineLooks::kLabelUnavailable, TextAnchor::MiddleLeft);
  Toggle& toggle = Switch(autoRow.gameObject());
  // Off limits at first, in keeping with the user being taken as not signed in; the overlay shown
  // below answers taps meanwhile.
  toggle.interactable = false;
  // The new value is dropped, as AutoLoginToggle takes no argument. This listener runs besides the
  // one in Switch that moves the knob.
  toggle.onValueChanged.AddListener([controller](bool) {
    if (controller) controller->AutoLoginToggle();
  });
  c.textAutoLogin = &autoLabel;
  c.toggleAutoLogin = &toggle;
  // The overlay covers the whole row, the label with the switch.
  c.buttonAutoLoginOff = BlockerOverlay(autoRow.gameObject(), "buttonAutoLoginOff", controller, &C::AutoLoginNotLogged);
  OnlineLooks::Show(c.buttonAutoLoginOff, true);
  y += kRowHeight + kRowGap;

  Button& achievements = Row(menu, "buttonAchievements", y, "Pictures/icon_trophy.png", "Achievements");
  achievements.onClick.AddListener([controller] {
    if (controller) controller->OnButtonShowAchievements();
  });
  c.buttonAchievements = &achievements;
  // Achievements can be refused for two reasons, so the button gets two overlays, each with its
  // own toast.
  c.buttonAchievementsOff = BlockerOverlay(achievements.gameObject(), "buttonAchievementsOff", controller, &C::SideMenuNotLogged);
  c.buttonAchievementsOffInternet =
      BlockerOverlay(achievements.gameObject(), "buttonAchievementsOffInternet", controller, &C::SideMenuNoInternet);
  OnlineLooks::Offline(c.buttonAchievements);
  // The overlay for a missing sign-in is up from the start, while the one for a missing connection
  // stays hidden as BlockerOverlay left it.
  OnlineLooks::Show(c.buttonAchievementsOff, true);

  // The news panel and the pages open from here once they are built; their buttons and their
  // offline overlays are in place.
  Button& news = Row(menu, "buttonNewsAndUpdates", y, "Pictures/icon_news.png", "News and updates");
  c.buttonNewsAndUpdates = &news;
  c.buttonNewsAndUpdatesOffInternet =
      BlockerOverlay(news.gameObject(), "buttonNewsAndUpdatesOffInternet", controller, &C::SideMenuNoInternet);

  Section(menu, "followTitle", y, "FOLLOW VOSKOZARN");
  SocialRow(menu, y, c);

  Section(menu, "moreTitle", y, "MORE");
  // The same scheme as the badges' table: each entry carries the two controller fields it fills.
  // What these buttons do on a tap is not set here.
  struct More {
    const char* name;
    const char* icon;
    const char* caption;
    Ref<Button> C::*button;
    Ref<GameObject> C::*overlay;
  };
  const More more[] = {
      {"buttonRateThisApp", style::kIconStar, "Rate this app", &C::buttonRateThisApp, &C::buttonRateThisAppOffInternet},
      {"buttonSendMail", "Pictures/icon_mail.png", "Send us an e-mail", &C::buttonSendMail, &C::buttonSendMailOffInternet},
      {"buttonInvite", "Pictures/icon_invite.png", "Invite a friend", &C::buttonInvite, &C::buttonInviteOffInternet},
  };
  for (const More& m : more) {
    Button& button = Row(menu, m.name, y, m.icon, m.caption);
    c.*m.button = &button;
    c.*m.overlay = BlockerOverlay(button.gameObject(), std::string(m.name) + "OffInternet", controller, &C::SideMenuNoInternet);
  }
  // The makers' other apps; the links bind it (main_scene_links.cpp).
  Row(menu, "buttonGooglePlay", y, style::kIconPlay, "More apps by the makers");
  // Hidden once everything is laid; the menu stays so until it is opened.
  menu.SetActive(false);
}

}  // namespace vz
