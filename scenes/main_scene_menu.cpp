/*
 * Builds the main menu: a two-column grid of category cards and a wide random-sound button below
 * it. Each card stores its button in the header manager and, on a tap, shows its panel and opens
 * its category through that manager. The category panels must be assigned before this runs,
 * because each card takes its panel's handle at build time. The sound lists come after it, as they
 * attach themselves to the counters the cards register.
 */
#include "scenes/main_scene_menu.h"

#include <string>

#include "audio/sound_manager.h"
#include "content/palette.h"
#include "menus/header_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_categories.h"
#include "scenes/main_scene_style.h"
#include "scenes/scene_parts.h"
#include "scenes/shown_sounds_count.h"
#include "scenes/ui_factory.h"

namespace vz {
namespace {

constexpr float kCardWidth = (1080 - 2 * style::kMargin - style::kGap) / 2;
constexpr float kCardHeight = 300;
constexpr float kCardsTop = style::kHeaderHeight + 40;
// Leaves room for four rows of cards with three gaps between them, then 44 units: 4 * 300 + 3 * 28
// + 44 = 1328 below the first row's top. The 28 must match the grid's vertical spacing, and a
// ninth category would start a fifth row that runs into the random button.
constexpr float kRandomTop = kCardsTop + 4 * kCardHeight + 3 * 28 + 44;

// A white card with the category's colour down its left edge and in its caption, and a second line
// on what it holds. The card itself stays white: the return to the main menu whitens the games and
// memes cards after they were greyed.
void CategoryCard(GameObject& cards, const MainSceneCategory& category, MainSceneBuild& build) {
  HeaderManager& header = *build.headerManager;
  Image& card = parts::Card(cards, category.button, LayoutBox::Rect(0, 0, kCardWidth, kCardHeight));
  Button& button = card.gameObject().AddComponent<Button>();
  button.targetGraphic = &card;
  button.colors.pressedColor = category.colors.overlay;
  // Full opacity whatever the overlay's own alpha, so a pressed card doesn't turn translucent.
  button.colors.pressedColor.a = 1;

  // The strip stands 34 units clear of the card's top and bottom, 300 - 68 = 232 tall, and lets
  // taps through to the card.
  ui::Picture(card.gameObject(), "accent", LayoutBox::Rect(26, 34, 22, kCardHeight - 68), category.colors.header,
              style::kRounded)
      .raycastTarget = false;
  Text& title = ui::Label(card.gameObject(), "title", LayoutBox::Rect(74, 58, kCardWidth - 100, 110), category.title,
                          48, category.colors.header, TextAnchor::MiddleLeft);
  title.fontStyle = FontStyle::Bold;
  title.wrap = false;
  Text& subtitle = ui::Label(card.gameObject(), "subtitle", LayoutBox::Rect(74, 166, kCardWidth - 100, 70),
                             category.subtitle, 34, Palette::kMutedInk, TextAnchor::MiddleLeft);
  // A sound list's card says how many sounds the list shows.
  if (category.colourClass > 0) {
    // The counter has no list yet; BuildMainSceneList finds it under the same colour class and
    // sets it. Class 0, the favourites, gets none and keeps its fixed subtitle.
    auto& count = card.gameObject().AddComponent<ShownSoundsCount>();
    count.label = &subtitle;
    build.shownCounts[category.colourClass] = &count;
  }

  // A tap shows the panel (its opening movement plays as it appears), then opens the category.
  Ref<HeaderManager> manager = &header;
  Ref<GameObject> panel = header.*category.panelField;
  // The operation and the title are copied so that the listener holds no reference to the category
  // or the build.
  auto open = category.open;
  std::string name = category.title;
  button.onClick.AddListener([manager, panel, open, name] {
    if (!manager) return;
    if (panel) panel->SetActive(true);
    (manager.get()->*open)();
    // Set after the category's own open call, so the card's title is the one that stays if that
    // call changes the name too.
    manager->ChangeMenuName(name);
  });
  header.*category.buttonField = &button;
}

}  // namespace

void BuildMainSceneMenu(MainSceneBuild& build) {
  GameObject& container = *build.headerButtonContainer;
  GameObject& cards = ui::Panel(container, "cards", LayoutBox::Fill());
  auto& grid = cards.AddComponent<GridLayoutGroup>();
  grid.columns = 2;
  grid.cellSize = {kCardWidth, kCardHeight};
  grid.spacing = {style::kGap, 28};
  // The cards panel fills its container from the top, so this padding is what keeps the first row
  // below the header.
  grid.padding = {style::kMargin, kCardsTop, style::kMargin, 0};
  for (const MainSceneCategory& category : MainSceneCategories()) CategoryCard(cards, category, build);

  Ref<SoundManager> sounds = build.soundManager;
  Image& random = parts::Card(container, "randomButton",
                              LayoutBox::Rect(style::kMargin, kRandomTop, 1080 - 2 * style::kMargin, 170),
                              style::kMainMenu.header);
  Button& randomButton = random.gameObject().AddComponent<Button>();
  randomButton.targetGraphic = &random;
  randomButton.colors.pressedColor = Color::Bytes(190, 186, 230);
  randomButton.onClick.AddListener([sounds] {
    if (sounds) sounds->PlayRandomSound();
  });
  Image& icon = ui::Picture(random.gameObject(), "icon", LayoutBox::Rect(250, 40, 90, 90), Palette::kOnColour,
                            style::kIconRandom);
  icon.preserveAspect = true;
  icon.raycastTarget = false;
  Text& label = ui::Label(random.gameObject(), "label", LayoutBox::Rect(360, 30, 500, 110), "Random sound", 52,
                          Palette::kOnColour, TextAnchor::MiddleLeft);
  label.fontStyle = FontStyle::Bold;
}

}  // namespace vz
