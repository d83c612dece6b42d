/*
 * Builds draw lists from small scenes and compares them with what should be seen: the order of the
 * commands, their tints, outlines and clips, the placing of text, and which roots count at all.
 * Summary() reduces a list to short strings for checking order, while All() picks out the commands
 * of one type for a closer look at their fields. UiPass is called directly, so a test decides
 * itself whether a frame runs first.
 */
#include "platform/ui/ui_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/ui/button.h"
#include "platform/ui/outline.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

using test::Box;

// The list in short: "clip" for a clip change, "quad" with its colour's red byte (and its
// outline's, after a slash), "run" for each run of a label with its text and red byte.
std::vector<std::string> Summary(const DrawList& list) {
  std::vector<std::string> out;
  auto red = [](const Color& c) { return std::to_string(static_cast<int>(c.r * 255 + 0.5f)); };
  for (const DrawCommand& command : list.commands()) {
    if (auto* clip = std::get_if<DrawClip>(&command)) out.push_back(clip->area ? "clip" : "unclip");
    // A quad gets the slash and second number only if its outline would be visible against its own
    // colour.
    if (auto* quad = std::get_if<DrawQuad>(&command))
      out.push_back("quad " + red(quad->color) +
                    (DrawList::Visible(quad->outline.For(quad->color)) ? "/" + red(quad->outline.color) : ""));
    if (auto* text = std::get_if<DrawText>(&command))
      for (const DrawTextRun& run : text->runs) out.push_back("run " + run.text + " " + red(run.color));
  }
  return out;
}


// The pointers lead into the list's own commands, so they must not be used after the list is
// cleared or rebuilt.
template <class T>
std::vector<const T*> All(const DrawList& list) {
  std::vector<const T*> out;
  for (const DrawCommand& command : list.commands())
    if (auto* p = std::get_if<T>(&command)) out.push_back(p);
  return out;
}

TEST(UiPass, GraphicsComeBackToFrontWithTintedColoursTheirOutlinesAndClipping) {
  test::UiFixture ui;
  ui.Load([&](GameObject& canvas) {
    GameObject& back = Box(canvas, "background", 0, 0, 1080, 1920);
    back.GetComponent<Image>()->color = Color::Bytes(10, 20, 30);
    GameObject& button = Box(canvas, "button", 100, 100, 200, 100);
    // The button's tint multiplies its white image: 0.5 x 255 is 127.5, which Summary() rounds to
    // the 128 expected below.
    button.AddComponent<Button>().colors.normalColor = {0.5f, 0.5f, 0.5f, 1};
    Outline& rim = button.AddComponent<Outline>();
    rim.effectColor = Color::Bytes(200, 0, 0);
    rim.effectDistance = {3, 4};
    auto& label = Box(button, "label", 0, 0, 200, 100, false).AddComponent<Text>();
    label.text = "Play";
    label.color = Color::Bytes(40, 0, 0);
    GameObject& view = Box(canvas, "view", 0, 500, 1080, 300, false);
    view.AddComponent<ScrollRect>();
    // The view is 300 high. This box spans 250 to 350 and is partly inside, so it is drawn; the
    // next one starts at 400, wholly outside, and gives no quad.
    Box(view, "visible", 0, 250, 100, 100).GetComponent<Image>()->color = Color::Bytes(60, 0, 0);
    Box(view, "below", 0, 400, 100, 100);
    Box(canvas, "hidden", 0, 0, 10, 10).SetActive(false);
    Box(canvas, "off", 0, 0, 10, 10).GetComponent<Image>()->enabled = false;
    Box(canvas, "clear", 0, 0, 10, 10).GetComponent<Image>()->color = Color::Clear();
  });
  ui.Frame();
  DrawList list;
  UiPass pass;
  pass.Build(list);
  // The inactive, disabled and fully clear boxes leave no trace, and as nothing is drawn after the
  // view the list ends without an "unclip".
  EXPECT_EQ(Summary(list), (std::vector<std::string>{"quad 10", "quad 128/200", "run Play 40", "clip", "quad 60"}));

  auto quads = All<DrawQuad>(list);
  EXPECT_EQ(quads[1]->rect, (Rect{100, 100, 200, 100}));
  EXPECT_EQ(quads[1]->outline.distance, (Vec2{3, 4}));
  EXPECT_TRUE(quads[1]->outline.followsAlpha);
  EXPECT_FALSE(DrawList::Visible(quads[0]->outline.For(quads[0]->color))) << "no Outline, no outline";
  // The pivot is in canvas units, here the button's centre: 100 + 200 / 2 and 100 + 100 / 2.
  EXPECT_EQ(quads[1]->pivot, (Vec2{200, 150}));
  auto clips = All<DrawClip>(list);
  ASSERT_EQ(clips.size(), 1u);
  EXPECT_EQ(clips[0]->area, (Rect{0, 500, 1080, 300}));
}

TEST(UiPass, ALabelIsPlacedByItsLinesAndAlignmentAndCarriesItsOutline) {
  test::UiFixture ui;
  Text* label = nullptr;
  ui.Load([&](GameObject& canvas) {
    GameObject& box = Box(canvas, "box", 100, 200, 400, 300, false);
    label = &box.AddComponent<Text>();
    // Gives three runs, as the colour change splits the first line and the newline starts another.
    // The tag itself takes up no width.
    label->text = "<color=#FF0000>red</color> plain\nsecond";
    label->fontSize = 40;  // the estimate: 20 units a character, 48 a line, glyphs 40 high
    label->alignment = TextAnchor::MiddleCenter;
    Outline& rim = box.AddComponent<Outline>();
    rim.effectColor = Color::Bytes(0, 0, 255);
    rim.effectDistance = {2, 2};
  });
  ui.Frame();
  DrawList list;
  UiPass pass;
  pass.Build(list);
  auto labels = All<DrawText>(list);
  ASSERT_EQ(labels.size(), 1u) << "one label, its three runs together";
  const DrawText& drawn = *labels[0];
  ASSERT_EQ(drawn.runs.size(), 3u);
  EXPECT_EQ(drawn.outline.color, Color::Bytes(0, 0, 255));
  EXPECT_EQ(drawn.outline.distance, (Vec2{2, 2}));
  const DrawTextRun& red = drawn.runs[0];
  const DrawTextRun& plain = drawn.runs[1];
  const DrawTextRun& second = drawn.runs[2];
  EXPECT_EQ(red.text, "red");
  EXPECT_EQ(red.color, Color::Bytes(255, 0, 0));
  EXPECT_EQ(plain.text, " plain");
  // "red plain" is 9 characters (180 units) centred in 400; two lines of 48 centred in 300.
  EXPECT_FLOAT_EQ(red.origin.x, 100 + (400 - 180) / 2.0f);
  // 200 + 102 + 4 = 306: the block's top within the box, then half of what the 48 line leaves over
  // around the 40 glyphs.
  EXPECT_FLOAT_EQ(red.origin.y, 200 + (300 - 96) / 2.0f + (48 - 40) / 2.0f);
  // The second run starts where "red" ends, 3 characters of 20 units further on.
  EXPECT_FLOAT_EQ(plain.origin.x, red.origin.x + 60);
  EXPECT_FLOAT_EQ(second.origin.y, red.origin.y + 48);
  EXPECT_EQ(drawn.fontSize, 40);
  EXPECT_EQ(drawn.scale, (Vec2{1, 1}));

  // No frame runs after this change, so the pass must read the label as it is when Build() is
  // called.
  label->text.clear();
  list.Clear();
  pass.Build(list);
  EXPECT_TRUE(All<DrawText>(list).empty()) << "an empty label draws nothing";
}

TEST(UiPass, OnlyRootsWithAnEnabledCanvasAreDrawn) {
  test::UiFixture ui;
  GameObject* canvas = nullptr;
  ui.Load([&](GameObject& root) {
    canvas = &root;
    Box(root, "picture", 0, 0, 100, 100);
    // The first root is the canvas itself, so this is a second picture under it and makes up the
    // two quads expected.
    Box(*root.scene()->roots().front(), "also", 0, 0, 10, 10);
    // A root without a Canvas: its image is active and enabled, yet must not be drawn.
    GameObject& holder = root.scene()->CreateObject("componentHolder");
    Box(holder, "notUi", 0, 0, 100, 100);
  });
  DrawList list;
  UiPass pass;
  pass.Build(list);
  EXPECT_EQ(All<DrawQuad>(list).size(), 2u);
  canvas->GetComponent<Canvas>()->enabled = false;
  list.Clear();
  pass.Build(list);
  EXPECT_TRUE(list.empty());
}

}  // namespace
}  // namespace vz
