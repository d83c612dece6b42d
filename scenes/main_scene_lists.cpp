#include "scenes/main_scene_lists.h"

#include <string>

#include "audio/sound_manager.h"
#include "content/content.h"
#include "content/label_lines.h"
#include "content/palette.h"
#include "favorites/favourite_handler.h"
#include "menus/header_manager.h"
#include "platform/engine/time.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/scroll_rect.h"
#include "scenes/main_scene_build.h"
#include "scenes/main_scene_categories.h"
#include "scenes/main_scene_favorites.h"
#include "scenes/main_scene_motion.h"
#include "scenes/main_scene_style.h"
#include "scenes/main_scene_unlockables.h"
#include "scenes/shown_sounds_count.h"
#include "scenes/ui_factory.h"

namespace vz {
namespace {

constexpr int kColumns = 3;
constexpr float kCellWidth = (1080 - 2 * style::kMargin - (kColumns - 1) * style::kGap) / kColumns;
constexpr float kCellHeight = 210;

void FavoritesHint(GameObject& panel) {
  Image& card = ui::Picture(panel, "favoritesHint", LayoutBox::Rect(90, style::kHeaderHeight + 60, 900, 330),
                            style::kCard, style::kRounded);
  card.raycastTarget = false;
  Image& star = ui::Picture(card.gameObject(), "star", LayoutBox::Rect(390, 36, 120, 120), style::kFavorites.header,
                            style::kIconStar);
  star.preserveAspect = true;
  star.raycastTarget = false;
  Text& hint = ui::Label(card.gameObject(), "text", LayoutBox::Rect(50, 170, 800, 130),
                         "Tap the star at the top, then any sound,\nto keep it here.", 38, Palette::kInk);
  hint.lineSpacing = 1.1f;
}

}  // namespace

// A button in a deep shade of the class's hue, with the class's colour in its outline and its
// caption, which keeps the catalog's line breaks and font size; the favourites show a sound the
// same way. Music keys go to the music player, the rest are effects.
Button& BuildSoundButton(GameObject& content, const CatalogRow& row, const Ref<SoundManager>& sounds) {
  const Palette::SoundColors& colors = Palette::OfClass(row.colourClass);
  Image& card = ui::Picture(content, row.key, LayoutBox::Rect(0, 0, kCellWidth, kCellHeight), colors.card,
                            style::kRounded);
  Outline& edge = card.gameObject().AddComponent<Outline>();
  edge.effectColor = colors.outline;
  edge.effectDistance = {5, 5};
  Button& button = card.gameObject().AddComponent<Button>();
  button.targetGraphic = &card;
  button.colors.pressedColor = colors.pressed;

  Text& caption = ui::Label(card.gameObject(), "label", LayoutBox::Fill(14, 10, 14, 10), LabelLines(row.label),
                            row.fontSize, colors.outline);
  caption.fontStyle = FontStyle::Bold;
  Outline& rim = caption.gameObject().AddComponent<Outline>();
  rim.effectColor = colors.rim;
  rim.effectDistance = {1, 1};

  std::string key = row.key;
  if (row.colourClass == kMusicsColourClass)
    button.onClick.AddListener([sounds, key] {
      if (sounds) sounds->PlayBoardMusic(key);
    });
  else
    button.onClick.AddListener([sounds, key] {
      if (sounds) sounds->PlaySFX(key);
    });
  return button;
}

GameObject& BuildSoundGrid(GameObject& panel, const std::string& contentName, float bottom) {
  GameObject& viewport = ui::Panel(panel, "viewport", LayoutBox::Fill(0, 0, 0, bottom));
  auto& scroll = viewport.AddComponent<ScrollRect>();
  // Hung from the viewport's top and as wide as it; the grid sets its height.
  GameObject& content = ui::Panel(viewport, contentName, LayoutBox{{0, 0}, {1, 0}, {0, 0}, {0, 0}, {0.5f, 0}});
  auto& grid = content.AddComponent<GridLayoutGroup>();
  grid.columns = kColumns;
  grid.cellSize = {kCellWidth, kCellHeight};
  grid.spacing = {style::kGap, style::kGap};
  // The first row starts below the header; the list scrolls on beneath it.
  grid.padding = {style::kMargin, style::kHeaderHeight + 36, style::kMargin, 60};
  grid.fitHeight = true;
  scroll.content = &content;
  return content;
}

void BuildMainSceneList(MainSceneBuild& build, const MainSceneCategory& category) {
  HeaderManager& header = *build.headerManager;
  GameObject& panel = *(header.*category.panelField);
  motion::CategoryPanel(panel, category, build);

  const bool musics = category.colourClass == kMusicsColourClass;
  const float bottom = musics ? style::kMusicPlayerHeight : 0;
  if (category.colourClass == 0) FavoritesHint(panel);

  GameObject& content = BuildSoundGrid(panel, category.scrolling, bottom);
  header.*category.scrollingField = &content;

  if (category.colourClass == 0) return;  // the favourites fill their list themselves
  const Content& tables = Content::Current();
  // The Christmas songs start as the sound library will find them at its start, so the list and
  // its card's count are right from the first frame.
  const bool christmas = SoundManager::IsChristmasTime(Time::LocalNow());
  for (const CatalogRow* row : tables.catalog().RowsOfClass(category.colourClass)) {
    Button& button = BuildSoundButton(content, *row, build.soundManager);
    AddStarIcon(build, button, row->key);
    AddUnlockablePair(build, content, button, *row);
    if (!musics || !tables.christmasSongs().Contains(row->key)) continue;
    button.gameObject().SetActive(christmas);
    build.soundManager->xmasSongs.emplace_back(&button.gameObject());
    build.favoriteHandler->xmasSongs.emplace_back(&button);
  }
  if (const Ref<ShownSoundsCount>& count = build.shownCounts[category.colourClass]) count->list = &content;
}

}  // namespace vz
