/*
 * Shows whatever the ShareSheet service is offering. Create builds the whole widget tree once,
 * hidden; after that LateUpdate compares the service's state with what was last shown, has Arrange
 * fill and place the rows when needed, and switches the shade and sheet on or off. Taps go the
 * other way: they only tell the service to perform or dismiss, and the view changes when
 * LateUpdate next sees the service's open state differ. The service therefore holds the truth, and
 * the view keeps just a copy for comparison.
 */
#include "sharing/share_sheet_view.h"

#include <filesystem>

#include "content/palette.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/service.h"
#include "platform/render/canvas.h"
#include "platform/render/sprite.h"
#include "platform/system/share_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vz {
namespace {

// Sizes are in the canvas's layout units, the same ones LayoutBox::Rect takes below.
constexpr float kWidth = 1080;
constexpr float kRowHeight = 132;
constexpr float kRowGap = 18;
constexpr float kInset = 48;
// The title and what is shared stand above the rows: a file's name on one line, a text on up to four.
constexpr float kFileTop = 240;
// Lower than for a file, since the subject's box runs from 128 to 328 and a text may fill it.
constexpr float kTextTop = 350;
constexpr Color kShade{0.08f, 0.08f, 0.16f, 0.5f};
constexpr Color kRow = Color::Bytes(240, 241, 248);
constexpr Color kRowPressed = Color::Bytes(210, 216, 236);
const char* const kRounded = "Pictures/button_rounded.png";

// The names scripts tap them by, in ShareSheet::Action order.
const char* const kChoiceNames[ShareSheetView::kChoices] = {"copyToClipboard", "open", "showInFolder", "saveAs",
                                                             "sendByEmail"};

GameObject& Child(GameObject& parent, const char* name, const LayoutBox& box) {
  GameObject& child = parent.AddChild(name);
  child.layout = box;
  return child;
}

Text& Label(GameObject& parent, const char* name, const LayoutBox& box, int size, Color color) {
  Text& label = Child(parent, name, box).AddComponent<Text>();
  label.fontSize = size;
  label.color = color;
  label.alignment = TextAnchor::MiddleLeft;
  label.richText = false;  // a file name shows as it is
  label.wrap = false;
  return label;
}

// The row is made at height 0 with an empty label; Arrange gives it its place, and the caption is
// filled in separately.
Button& Row(GameObject& sheet, const char* name, std::function<void()> onClick) {
  GameObject& row = Child(sheet, name, LayoutBox::Rect(kInset, 0, kWidth - 2 * kInset, kRowHeight));
  Image& image = row.AddComponent<Image>();
  image.color = kRow;
  image.sprite = Sprite::FromFile(kRounded);
  Button& button = row.AddComponent<Button>();
  button.targetGraphic = &image;
  button.colors.pressedColor = kRowPressed;
  button.onClick.AddListener(std::move(onClick));
  Label(row, "label", LayoutBox::Fill(48, 0, 48, 0), 46, Palette::kInk);
  return button;
}

// The service is looked up at each tap, not kept, so a tap with no service does nothing.
void Choose(ShareSheet::Action action) {
  if (ShareSheet* sheet = Service<ShareSheet>::Get()) sheet->Perform(action);
}

// Shared by the shade and the "Cancel" row. It hides nothing itself; LateUpdate does that once the
// service is no longer open.
void Close() {
  if (ShareSheet* sheet = Service<ShareSheet>::Get()) sheet->Dismiss();
}

}  // namespace

ShareSheetView& ShareSheetView::Create(GameObject& root) {
  root.AddComponent<Canvas>();
  ShareSheetView& view = root.AddComponent<ShareSheetView>();

  GameObject& shade = Child(root, "shade", LayoutBox::Fill());
  Image& dim = shade.AddComponent<Image>();
  dim.color = kShade;
  Button& outside = shade.AddComponent<Button>();
  outside.targetGraphic = &dim;
  outside.colors.highlightedColor = outside.colors.pressedColor = Color::White();
  outside.onClick.AddListener(Close);
  view.shade = &shade;

  // The box is provisional: Arrange replaces it to fit the offer before the sheet is shown.
  GameObject& sheet = Child(root, "sheet", LayoutBox::Rect(0, 1000, kWidth, 960));
  Image& card = sheet.AddComponent<Image>();
  card.color = Color::White();
  card.sprite = Sprite::FromFile(kRounded);
  view.sheet = &sheet;
  view.title = &Label(sheet, "title", LayoutBox::Rect(kInset + 8, 44, kWidth - 2 * kInset, 80), 54, Palette::kInk);
  view.title->fontStyle = FontStyle::Bold;
  // What is shared, on up to four lines: a file's name, or the text.
  view.subject =
      &Label(sheet, "subject", LayoutBox::Rect(kInset + 8, 128, kWidth - 2 * kInset - 16, 200), 34, Palette::kMutedInk);
  view.subject->wrap = true;
  view.subject->alignment = TextAnchor::UpperLeft;
  // The index doubles as the Action value, so kChoices, kChoiceNames and the enum must keep the
  // same order and length. The lambda copies the action, as the loop variable is gone by the time
  // of a tap.
  for (int i = 0; i < kChoices; ++i) {
    const auto action = static_cast<ShareSheet::Action>(i);
    view.choices[i] = &Row(sheet, kChoiceNames[i], [action] { Choose(action); }).gameObject();
  }
  view.cancel = &Row(sheet, "cancel", Close).gameObject();
  view.cancel->GetComponentInChildren<Text>()->text = "Cancel";

  // Only these two are switched off. The root stays active so that LateUpdate keeps running and
  // can notice an offer.
  shade.SetActive(false);
  sheet.SetActive(false);
  return view;
}

void ShareSheetView::Awake() {
  // Only a root object is kept across scenes; under a parent, the view shares its parent's fate.
  if (!gameObject().parent()) SceneManager::DontDestroyOnLoad(gameObject());
}

void ShareSheetView::LateUpdate() {
  const ShareSheet* sheetService = Service<ShareSheet>::Get();
  const bool open = sheetService && sheetService->open();
  // Arranged when opening, and again when the offer count changes while open, so a second offer
  // replaces the first without a close between. It comes before SetActive, so old rows are not
  // shown first.
  if (open && (!shown_ || offers_ != sheetService->offerCount())) Arrange();
  if (open == shown_) return;
  shown_ = open;
  if (shade) shade->SetActive(open);
  if (sheet) sheet->SetActive(open);
}

// The rows of this offer's choices from the top, then "Cancel"; the sheet fits them and sits on
// the bottom edge.
void ShareSheetView::Arrange() {
  // Dereferenced without a test: LateUpdate calls this only after finding the service open.
  const ShareSheet& service = *Service<ShareSheet>::Get();
  offers_ = service.offerCount();
  const ShareSheet::Offer& offer = service.offer();
  const bool file = offer.kind == ShareSheet::Kind::File;
  if (title) title->text = file ? "Share" : "Share the invite";
  if (subject) {
    std::string shown = file ? std::filesystem::path(offer.content).filename().string() : offer.content;
    // The invite text holds a line break; as a space it lets the text wrap by width alone, within
    // the four lines.
    for (char& c : shown)
      if (c == '\n') c = ' ';
    subject->text = shown;
  }
  // Every choice is hidden first, because the previous offer may have had rows that this one
  // lacks.
  for (auto& choice : choices)
    if (choice) choice->SetActive(false);
  float top = file ? kFileTop : kTextTop;
  // Captures top by reference, so each call puts its row one step of 150 below the last, and
  // hidden choices leave no gap.
  auto place = [&](GameObject& row) {
    row.layout = LayoutBox::Rect(kInset, top, kWidth - 2 * kInset, kRowHeight);
    row.SetActive(true);
    top += kRowHeight + kRowGap;
  };
  for (ShareSheet::Action action : service.Actions()) {
    GameObject* row = choices[static_cast<int>(action)].get();
    if (!row) continue;
    row->GetComponentInChildren<Text>()->text = ShareSheet::Caption(action, offer.kind);
    place(*row);
  }
  if (cancel) place(*cancel);
  // For a file with two choices, three rows take top from 240 to 690, so height is 730: the sheet
  // starts at 1190 and, being 60 taller, runs to 1980, past the edge at 1920.
  const float height = top + 40;
  if (sheet) sheet->layout = LayoutBox::Rect(0, 1920 - height, kWidth, height + 60);
}

}  // namespace vz
