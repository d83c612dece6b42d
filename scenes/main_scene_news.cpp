/*
 * Builds the news panel hidden over the canvas and hands its parts to PlayGamesController through
 * that component's fields. The side menu has to be built first, because both the news button and
 * the SideMenuOpener come from it. A tap on the button closes the side menu, shows the panel and
 * then calls NewsOpened, so the controller is told when the panel is already active. One close
 * function serves the shade and the close button, and the back key reaches it through that button.
 */
#include "scenes/main_scene_news.h"

#include "app/back_button.h"
#include "content/palette.h"
#include "online/play_games_controller.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "platform/ui/vertical_layout_group.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_style.h"
#include "scenes/scene_parts.h"
#include "scenes/scroll_bar_thumb.h"
#include "scenes/side_menu_opener.h"
#include "scenes/ui_factory.h"

namespace vz {
namespace {

constexpr Color kShade{0.08f, 0.08f, 0.16f, 0.55f};
constexpr Color kMarker = Color::Bytes(229, 57, 53);
constexpr Color kTrack = Color::Bytes(232, 233, 240);
constexpr float kCardTop = 200, kCardHeight = 1560, kCardWidth = 960;
constexpr float kPadding = 48;
constexpr float kCloseHeight = 120;
// What the card has left after its padding, the close button and a gap of 36: 1560 - 96 - 120 - 36
// = 1308. The view therefore ends at 48 + 1308 = 1356, and the button starts at 1560 - 48 - 120 =
// 1392.
constexpr float kViewHeight = kCardHeight - 2 * kPadding - kCloseHeight - 36;
constexpr float kPictureHeight = 540;

}  // namespace

void BuildMainSceneNews(MainSceneBuild& build) {
  PlayGamesController& c = *build.playGamesController;
  Ref<PlayGamesController> controller = &c;
  // Without the news button nothing is built, neither marker nor panel, and the controller's news
  // fields stay as they were.
  if (!c.buttonNewsAndUpdates) return;

  // The marker: a dot at the news button's right, hidden until the first check compares.
  Image& marker = ui::Picture(c.buttonNewsAndUpdates->gameObject(), "newUpdateTextWarning",
                              LayoutBox{{1, 0.5f}, {1, 0.5f}, {-80, -18}, {-44, 18}, {0.5f, 0.5f}}, kMarker,
                              style::kRound);
  marker.raycastTarget = false;
  marker.gameObject().SetActive(false);
  c.newUpdateTextWarning = &marker.gameObject();

  GameObject& panel = ui::Panel(*build.canvas, "newsPanel", LayoutBox::Fill());
  Ref<GameObject> shown = &panel;
  // The listeners keep this function after the build has returned, so it holds the panel by Ref
  // and tests it on each call.
  auto close = [shown] {
    if (shown) shown->SetActive(false);
  };
  // Laid before the card and so under it: a tap beside the card closes the news.
  Image& shade = ui::Picture(panel, "newsShade", LayoutBox::Fill(), kShade);
  shade.gameObject().AddComponent<Button>().onClick.AddListener(close);

  const float left = (1080 - kCardWidth) / 2;
  Image& card = parts::Card(panel, "newsCard", LayoutBox::Rect(left, kCardTop, kCardWidth, kCardHeight));
  // The extra 24 taken off the width make room for the bar: the view ends at 48 + 840 = 888, and
  // the track, 12 wide, starts at 900.
  GameObject& view = ui::Panel(card.gameObject(), "newsBody",
                               LayoutBox::Rect(kPadding, kPadding, kCardWidth - 2 * kPadding - 24, kViewHeight));
  auto& scroll = view.AddComponent<ScrollRect>();
  scroll.vertical = false;  // until the loaded picture shows whether the text needs it
  c.newsBody = &view;
  c.textContainer = &view;

  // Hung from the view's top and as wide as it; the group gives it the height of what it holds.
  GameObject& box = ui::Panel(view, "textBox", LayoutBox{{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0}});
  auto& group = box.AddComponent<VerticalLayoutGroup>();
  group.spacing = 36;
  group.childControlHeight = true;
  group.fitHeight = true;
  scroll.content = &box;
  c.textBox = &box;
  Text& title = ui::Label(box, "newsTitleText", LayoutBox::Rect(0, 0, 0, 80), "", 56, Palette::kInk, TextAnchor::UpperLeft);
  title.fontStyle = FontStyle::Bold;
  c.newsTitleText = &title;
  Image& picture = ui::Picture(box, "newsImage", LayoutBox::Rect(0, 0, 0, kPictureHeight), Color::White());
  picture.preserveAspect = true;
  picture.raycastTarget = false;
  c.newsImage = &picture;
  c.newsBodyText = &ui::Label(box, "newsBodyText", LayoutBox::Rect(0, 0, 0, 60), "", 40, Palette::kInk, TextAnchor::UpperLeft);

  Image& track = ui::Picture(card.gameObject(), "newsScrollbar",
                             LayoutBox::Rect(kCardWidth - kPadding - 12, kPadding, 12, kViewHeight), kTrack, style::kRounded);
  track.raycastTarget = false;
  Image& thumb = ui::Picture(track.gameObject(), "thumb", LayoutBox::Fill(), Palette::kMutedInk, style::kRounded);
  thumb.raycastTarget = false;
  thumb.gameObject().AddComponent<ScrollBarThumb>().scrollRect = &scroll;
  // Hidden at first to match the scrolling, which also starts switched off.
  track.gameObject().SetActive(false);
  c.newsScrollbar = &track.gameObject();

  Button& closeButton = ui::LabelButton(card.gameObject(), "closeButton",
                                        LayoutBox::Rect(kPadding, kCardHeight - kPadding - kCloseHeight,
                                                        kCardWidth - 2 * kPadding, kCloseHeight),
                                        "Close", 44, Palette::kAccent, close);
  panel.AddComponent<BackButton>().backButton = &closeButton;
  panel.SetActive(false);

  // The side menu steps aside, so the back key closes the news alone.
  Ref<SideMenuOpener> opener = build.headerObject ? build.headerObject->GetComponent<SideMenuOpener>() : nullptr;
  c.buttonNewsAndUpdates->onClick.AddListener([controller, shown, opener] {
    // Both are needed: the panel without NewsOpened, or the call without its panel, would leave
    // the opening half done.
    if (!controller || !shown) return;
    if (opener) opener->Close();
    shown->SetActive(true);
    controller->NewsOpened();
  });
}

}  // namespace vz
