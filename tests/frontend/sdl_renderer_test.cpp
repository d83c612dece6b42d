/*
 * Draws scenes and hand-made draw lists into an offscreen surface and judges the renderer by the
 * pixels that come out. A test either loads a scene into the engine and calls Draw without
 * arguments, or fills a DrawList and passes it in; then it samples points, counts pixels near a
 * colour, or counts ink in a rectangle. Pixel, Ink and CountNear take units of a 1080 x 1920
 * canvas, while At takes pixels of the surface. The last tests draw one picture in two ways and
 * compare the frames pixel by pixel.
 */
#include "frontend/sdl_renderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/engine/log.h"
#include "platform/render/canvas.h"
#include "platform/render/draw_list.h"
#include "platform/render/pixel_picture.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"
#include "tests/frontend/render_test_support.h"
#include "tests/platform/render/quad_support.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

using test::OffscreenTarget;
using test::Place;
using test::Quad;

constexpr SDL_Color kHeader{86, 97, 255, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kRed{200, 30, 30, 255};

Color ToColor(SDL_Color c) { return Color::Bytes(c.r, c.g, c.b, c.a); }

// A white canvas-sized background under everything the test adds.
GameObject& Canvas(Scene& scene) {
  GameObject& canvas = scene.CreateObject("Canvas");
  // The function hides the class of the same name in this namespace, so the component needs its
  // qualified name.
  canvas.AddComponent<vz::Canvas>();
  GameObject& background = canvas.AddChild("background");
  background.layout = LayoutBox::Fill();
  background.AddComponent<Image>().color = Color::White();
  return canvas;
}

Text& Label(GameObject& parent, const Rect& r, std::string words, SDL_Color color, TextAnchor alignment = TextAnchor::UpperLeft) {
  Text& text = Place(parent, "label", r).AddComponent<Text>();
  text.text = std::move(words);
  text.fontSize = 80;
  text.color = ToColor(color);
  text.alignment = alignment;
  return text;
}

class SdlRendererTest : public ::testing::Test {
 protected:
  test::TestEngine engine;
  OffscreenTarget target;
};

TEST_F(SdlRendererTest, HeaderKeepsItsColourOverTheWhiteBackground) {
  engine.Load([](Scene& s) {
    GameObject& canvas = Canvas(s);
    Place(canvas, "header", {0, 0, 1080, 300}).AddComponent<Image>().color = ToColor(kHeader);
    Label(canvas, {100, 1000, 880, 200}, "Catchphrases", {40, 40, 40, 255});
  });
  ASSERT_TRUE(target.Ready());
  target.Draw();
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(540, 150), kHeader)) << "header";
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(540, 1700), kWhite)) << "background";
  EXPECT_GT(target.Ink({100, 1000, 880, 200}), 100) << "label";
}

TEST_F(SdlRendererTest, BarsBesideAWideWindowStayDark) {
  // The 1080 x 1920 canvas fits a window 960 high at half size, 540 wide, which leaves (800 - 540)
  // / 2 = 130 pixels at each side. Column 10 is in the left bar and column 400 in the middle of
  // the canvas.
  OffscreenTarget wide(800, 960);
  engine.Load([](Scene& s) { Canvas(s); });
  wide.Draw();
  SDL_Color bar = wide.At(10, 480);
  EXPECT_LT(bar.r + bar.g + bar.b, 120);
  EXPECT_TRUE(OffscreenTarget::Near(wide.At(400, 480), kWhite));
}

TEST_F(SdlRendererTest, LabelIsDrawnInItsColourInsideItsRect) {
  engine.Load([](Scene& s) { Label(Canvas(s), {100, 500, 880, 200}, "Hello world", kRed); });
  target.Draw();
  EXPECT_GT(target.CountNear({100, 500, 880, 200}, kRed), 150);
  EXPECT_EQ(target.Ink({0, 750, 1080, 500}), 0);
}

TEST_F(SdlRendererTest, ColourTagsColourTheirRuns) {
  engine.Load([](Scene& s) { Label(Canvas(s), {100, 500, 880, 200}, "<color=#00A000>green</color> red", kRed); });
  target.Draw();
  EXPECT_GT(target.CountNear({100, 500, 880, 200}, {0, 160, 0, 255}), 100);
  EXPECT_GT(target.CountNear({100, 500, 880, 200}, kRed), 100);
}

TEST_F(SdlRendererTest, AccentedLettersAreDrawnWithTheirAccents) {
  Text* label = nullptr;
  engine.Load([&](Scene& s) { label = &Label(Canvas(s), {100, 500, 880, 200}, "Pokemon", kRed); });
  target.Draw();
  // The accent is ink that the plain letter lacks.
  int plain = target.Ink({100, 500, 880, 200});
  label->text = "Pok\xC3\xA9mon";
  target.Draw();
  EXPECT_GT(target.Ink({100, 500, 880, 200}), plain);
}

TEST_F(SdlRendererTest, LineBreaksAndWrappingDrawWhereTheLayoutPutsThem) {
  Text* broken = nullptr;
  Text* wrapped = nullptr;
  engine.Load([&](Scene& s) {
    GameObject& canvas = Canvas(s);
    broken = &Label(canvas, {100, 100, 880, 600}, "A\nB", kRed);
    wrapped = &Label(canvas, {100, 900, 420, 900}, "wrapping words here", kRed);
  });
  target.Draw();
  // LineHeight is in canvas units, as the rectangles are. "A\nB" fills two lines, so the second
  // strip of that height has ink and all below it, to the end of the 600 high rectangle, stays
  // blank.
  float line = broken->LineHeight();
  EXPECT_GT(target.Ink({100, 100 + line, 880, line}), 50) << "the line after \\n";
  EXPECT_EQ(target.Ink({100, 100 + 2 * line, 880, 600 - 2 * line}), 0);

  auto lines = wrapped->Lines(420);
  ASSERT_GE(lines.size(), 2u);
  // With n lines the last begins n - 1 line heights below the label's top at 900; three lines
  // would put it at 900 + 2 * line. Both labels have the same font size, so one line height serves
  // for both. The label ends at 1800, so 1800 - last - line is the space left under the text.
  float last = 900 + line * static_cast<float>(lines.size() - 1);
  EXPECT_GT(target.Ink({100, last, 420, line}), 50) << "the last wrapped line";
  EXPECT_EQ(target.Ink({100, last + line, 420, 1800 - last - line}), 0);
}

TEST_F(SdlRendererTest, RightAlignedLabelInksOnlyTheRightSide) {
  engine.Load([](Scene& s) { Label(Canvas(s), {100, 500, 880, 300}, "Right", kRed, TextAnchor::MiddleRight); });
  target.Draw();
  // The label runs from 100 to 980, so 540 splits it into halves of 440. The top 60 of its 300
  // units must stay blank too, as text set at the top would ink them.
  EXPECT_EQ(target.Ink({100, 500, 440, 300}), 0);
  EXPECT_GT(target.Ink({540, 500, 440, 300}), 100);
  EXPECT_EQ(target.Ink({540, 500, 440, 60}), 0) << "centred vertically";
}

TEST_F(SdlRendererTest, ScrollViewClipsItsContent) {
  engine.Load([](Scene& s) {
    GameObject& viewport = Place(Canvas(s), "viewport", {100, 600, 880, 400});
    viewport.AddComponent<ScrollRect>();
    GameObject& content = viewport.AddChild("content");
    // The anchors span the top edge of the viewport and the offsets run from 200 above it to 1000
    // below, so the content covers 400 to 1600 on the canvas while the viewport shows 600 to 1000.
    // Without clipping both outer sample points, 580 and 1100, would be red.
    content.layout = {{0, 0}, {1, 0}, {0, -200}, {0, 1000}, {0.5f, 0}};
    content.AddComponent<Image>().color = ToColor(kRed);
  });
  target.Draw();
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(540, 800), kRed)) << "inside the viewport";
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(540, 580), kWhite)) << "above it";
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(540, 1100), kWhite)) << "below it";
}

TEST_F(SdlRendererTest, MissingPictureIsLoggedOnceAndDrawnAsItsColour) {
  engine.Load([](Scene& s) {
    Image& image = Place(Canvas(s), "picture", {200, 200, 400, 400}).AddComponent<Image>();
    image.sprite = Sprite::FromFile("Pictures/no_such_picture.png");
    image.color = ToColor(kRed);
  });
  target.Draw();
  target.Draw();
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(400, 400), kRed));
  int lines = 0;
  for (const LogLine& line : Log::Lines())
    if (line.text.find("no_such_picture") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

// A picture is decoded only when its header names a PNG or a JPEG within the size limits, so a
// header claiming 30000 x 30000 takes no memory; local files and downloaded bytes alike. A FIFO
// among the pictures does not hold up the frame. Each is logged once with why, drawn as its colour.
TEST_F(SdlRendererTest, PicturesOutsideTheLimitsAreRefusedBeforeDecoding) {
  test::TempDir dir;
  const std::vector<std::uint8_t> hugePng = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H',
                                             'D',  'R', 0,   0,   0x75, 0x30, 0,    0,    0x75, 0x30, 8, 6, 0, 0, 0};
  const std::vector<std::uint8_t> hugeJpeg = {0xFF, 0xD8, 0xFF, 0xC0, 0, 17, 8, 0x75, 0x30, 0x75, 0x30, 3};
  auto write = [&](const char* name, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(dir.path / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return (dir.path / name).string();
  };
  // Nothing opens the FIFO for writing, so a plain blocking open for reading would not return and
  // the test would hang.
  ASSERT_EQ(::mkfifo((dir.path / "fifo.png").c_str(), 0600), 0);
  const struct {
    Sprite sprite;
    const char* logged;
  } cases[] = {
      {Sprite::FromFile(write("huge.png", hugePng)), "too large to decode, 30000 x 30000"},
      {Sprite::FromFile(write("huge.jpg", hugeJpeg)), "too large to decode, 30000 x 30000"},
      {Sprite::FromFile(write("other.png", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0})), "not a PNG or JPEG"},
      {Sprite::FromFile((dir.path / "fifo.png").string()), "not a regular file"},
      {Sprite::FromBytes(hugePng, "huge download"), "too large to decode"},
  };
  engine.Load([&](Scene& s) {
    GameObject& canvas = Canvas(s);
    // Five boxes 300 high, 350 apart, end at 1800 and so fit on the canvas. The check below walks
    // the cases with the same start and step, so y + 150 is the middle of the box for that case.
    float y = 100;
    for (const auto& c : cases) {
      Image& image = Place(canvas, "picture", {100, y, 300, 300}).AddComponent<Image>();
      image.sprite = c.sprite;
      image.color = ToColor(kRed);
      y += 350;
    }
  });
  target.Draw();
  target.Draw();
  float y = 100;
  for (const auto& c : cases) {
    // The picture made from bytes has no path, so its log line is looked up by the name it was
    // given.
    const std::string name = c.sprite.path.empty() ? c.sprite.name : c.sprite.path;
    SCOPED_TRACE(name);
    EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(250, y + 150), kRed));
    int lines = 0;
    for (const LogLine& line : Log::Lines())
      if (line.text.find(name) != std::string::npos) {
        ++lines;
        EXPECT_NE(line.text.find(c.logged), std::string::npos) << line.text;
      }
    EXPECT_EQ(lines, 1);
    y += 350;
  }
}

TEST_F(SdlRendererTest, MissingFontIsLoggedOnceAndTheDefaultFontDraws) {
  engine.Load([](Scene& s) {
    GameObject& canvas = Canvas(s);
    // Two labels share the missing font and are drawn in two frames: four chances to log, one line
    // allowed.
    Label(canvas, {100, 500, 880, 200}, "Hello", kRed).font = "Fonts/no_such_font.ttf";
    Label(canvas, {100, 800, 880, 200}, "again", kRed).font = "Fonts/no_such_font.ttf";
  });
  target.Draw();
  target.Draw();
  EXPECT_GT(target.CountNear({100, 500, 880, 200}, kRed), 100);
  int lines = 0;
  for (const LogLine& line : Log::Lines())
    if (line.text.find("no_such_font") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST_F(SdlRendererTest, PictureIsTintedAndKeepsItsAspect) {
  test::TempDir dir;
  std::string file = (dir.path / "wide.png").string();
  // The picture is 200 x 100, all white, so the image's colour comes through unchanged. Fitted
  // into the 400 x 400 box it is 400 x 200 and covers 300 to 500 in height: the point at 400 lies
  // on it, the one at 250 above it.
  SDL_Surface* wide = SDL_CreateRGBSurfaceWithFormat(0, 200, 100, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(wide, nullptr, 0xFFFFFFFFu);
  ASSERT_EQ(IMG_SavePNG(wide, file.c_str()), 0);
  SDL_FreeSurface(wide);
  engine.Load([&](Scene& s) {
    Image& image = Place(Canvas(s), "picture", {200, 200, 400, 400}).AddComponent<Image>();
    image.sprite = Sprite::FromFile(file);
    image.color = ToColor(kRed);
    image.preserveAspect = true;
  });
  target.Draw();
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(400, 400), kRed)) << "tinted";
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(400, 250), kWhite)) << "above the fitted picture";
}

// A video player writes every frame into one holder; each draw shows the latest published pixels,
// at the holder's own aspect, and a holder without a frame yet draws as the image's colour.
TEST_F(SdlRendererTest, APixelHolderShowsItsLatestFrame) {
  auto holder = std::make_shared<PixelPicture>();
  Image* image = nullptr;
  engine.Load([&](Scene& s) {
    image = &Place(Canvas(s), "video", {100, 100, 800, 800}).AddComponent<Image>();
    image->sprite = Sprite::FromPixels(holder, "video");
    image->color = ToColor(kHeader);
    image->preserveAspect = true;
  });
  target.Draw();
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(500, 500), kHeader)) << "no frame yet: the image's colour";
  // The colour also tints the frame; white leaves the published pixels as they are.
  image->color = Color::White();
  std::vector<std::uint32_t> red(4 * 2, 0xFFC81E1Eu);  // 4 x 2: the fitted picture is half as high
  holder->Assign(4, 2, red, true);
  target.Draw();
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(500, 500), kRed));
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(500, 250), kWhite)) << "above the fitted frame";
  std::vector<std::uint32_t> blue(4 * 2, 0xFF0000FFu);
  holder->Assign(4, 2, blue, true);
  target.Draw();
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(500, 500), {0, 0, 255, 255})) << "the next frame replaces it";
  // The tall frame has 8 pixels like the one before, only with the sides swapped. It is fitted to
  // 400 x 800 and covers 300 to 700 across, so 500, 250 is now inside and 200, 500 outside.
  std::vector<std::uint32_t> tall(2 * 4, 0xFF0000FFu);
  holder->Assign(2, 4, tall, true);
  target.Draw();
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(500, 250), {0, 0, 255, 255})) << "a new size: the frame is tall now";
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(200, 500), kWhite));
}

TEST_F(SdlRendererTest, TranslucentRectanglesAndPicturesBlendWithWhatLiesBelow) {
  test::TempDir dir;
  std::string file = (dir.path / "opaque.png").string();
  // This file has no alpha channel, so the blending has to come from the image colour's alpha of
  // 128 alone.
  SDL_Surface* opaque = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(opaque, nullptr, SDL_MapRGB(opaque->format, 255, 255, 255));
  ASSERT_EQ(IMG_SavePNG(opaque, file.c_str()), 0);
  SDL_FreeSurface(opaque);
  engine.Load([&](Scene& s) {
    GameObject& canvas = Canvas(s);
    Place(canvas, "veil", {100, 100, 400, 400}).AddComponent<Image>().color = Color::Bytes(200, 30, 30, 128);
    Image& picture = Place(canvas, "picture", {600, 100, 400, 400}).AddComponent<Image>();
    picture.sprite = Sprite::FromFile(file);
    picture.color = Color::Bytes(0, 0, 255, 128);
  });
  target.Draw();
  // An alpha of 128 gives about half of each colour: red 200 * 128 / 255 + 255 * 127 / 255 is
  // about 227, and 30 over 255 gives 142 for green and blue. The tolerance of 6 leaves room for
  // rounding.
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(300, 300), {227, 142, 142, 255}, 6));
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(800, 300), {127, 127, 255, 255}, 6));
}

TEST_F(SdlRendererTest, SlicedPictureKeepsItsCornersAtAnySize) {
  test::TempDir dir;
  std::string file = (dir.path / "corner.png").string();
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(picture, nullptr, 0xFFFFFFFFu);
  SDL_Rect corner{0, 0, 10, 10};
  SDL_FillRect(picture, &corner, 0xFF000000u);
  ASSERT_EQ(IMG_SavePNG(picture, file.c_str()), 0);
  SDL_FreeSurface(picture);
  // The line names the picture and its border of 10 pixels. Cut that way, the black corner keeps
  // its size and the point 30 units into the box is white; stretched, 30 pixels would fill 600
  // units and the corner 200 of them, so that point would be black.
  std::ofstream(dir.path / "slices.txt") << "# borders\ncorner.png 10\n";
  engine.Load([&](Scene& s) { Place(Canvas(s), "button", {200, 200, 600, 600}).AddComponent<Image>().sprite = Sprite::FromFile(file); });
  target.Draw();
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(205, 205), {0, 0, 0, 255})) << "the corner";
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(230, 230), kWhite)) << "a stretched picture would be black here";
}

TEST_F(SdlRendererTest, TurnedImageTurnsAboutItsPivot) {
  engine.Load([](Scene& s) {
    GameObject& square = Place(Canvas(s), "square", {300, 300, 400, 400});
    square.AddComponent<Image>().color = ToColor(kRed);
    // The half diagonal of a 400 square is about 283, so the turned square reaches up from 500 to
    // about 217 and covers 500, 250. The point 310, 310 is 190 + 190 = 380 away across and down
    // together, more than 283, so it falls outside.
    square.transform.SetEulerAngles({0, 0, 45});
  });
  target.Draw();
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(500, 500), kRed)) << "the centre stays";
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(500, 250), kRed)) << "a corner swung above the box";
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(310, 310), kWhite)) << "the box's own corner is left";
}

TEST_F(SdlRendererTest, OutlineBordersAnImage) {
  engine.Load([](Scene& s) {
    GameObject& box = Place(Canvas(s), "box", {200, 200, 400, 400});
    box.AddComponent<Image>().color = Color::White();
    Outline& outline = box.AddComponent<Outline>();
    outline.effectColor = Color::Bytes(0, 0, 0);
    outline.effectDistance = {12, 12};
  });
  target.Draw();
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(195, 400), {0, 0, 0, 255})) << "left of the box";
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(400, 400), kWhite)) << "the box itself";
  EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(170, 400), kWhite)) << "beyond the outline";
}

// Triangles of a world, given near first: the backend still lays the far one down first.
TEST_F(SdlRendererTest, MeshTrianglesAreDrawnFarthestFirstWhateverTheirOrder) {
  // Both triangles have the same corners and differ only in depth and colour, so the pixel at 540,
  // 800 tells which was drawn last.
  auto triangle = [](float depth, SDL_Color c) {
    Color colour = ToColor(c);
    return std::vector<MeshVertex>{{{240, 660}, depth, colour, {}}, {{840, 660}, depth, colour, {}},
                                   {{540, 1260}, depth, colour, {}}};
  };
  constexpr SDL_Color kBlue{30, 30, 200, 255};
  for (bool nearFirst : {true, false}) {
    SCOPED_TRACE(nearFirst);
    DrawMesh mesh;
    auto near = triangle(1, kRed), far = triangle(5, kBlue);
    mesh.vertices = nearFirst ? near : far;
    // The conditional yields one of the two vectors itself and not a copy, so begin and end belong
    // to the same one.
    mesh.vertices.insert(mesh.vertices.end(), (nearFirst ? far : near).begin(), (nearFirst ? far : near).end());
    DrawList list;
    list.Add(mesh);
    target.Draw(list);
    EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(540, 800), kRed)) << "the near triangle covers the far one";
    EXPECT_TRUE(OffscreenTarget::Near(target.Pixel(540, 400), kWhite)) << "outside both";
  }
}

// However small the window, an outline's copies move at least a pixel each way: drawn as layers
// (no fill of its own) or at once with the label (a fill as white as the canvas).
TEST_F(SdlRendererTest, ALabelsOutlineMovesAtLeastAPixelEachWay) {
  // Returns the first column, from the left, in which a pixel differs clearly from the white
  // canvas, or -1 for a blank frame. An outline shifted left moves this column, so its distance
  // from the plain letter's column is the shift in pixels.
  auto leftmostInk = [&](float distance, Color fill) {
    DrawText label;
    label.fontSize = 120;
    label.runs = {{"I", {500, 800}, fill}};
    label.outline = {Color::Bytes(0, 0, 0), {distance, 0}, false};
    if (distance == 0) {  // the plain letter, in black
      label.runs[0].color = Color::Bytes(0, 0, 0);
      label.outline = {};
    }
    DrawList list;
    list.Add(label);
    target.Draw(list);
    for (int x = 0; x < target.surface()->w; ++x)
      for (int y = 0; y < target.surface()->h; ++y)
        if (!OffscreenTarget::Near(target.At(x, y), kWhite, 60)) return x;
    return -1;
  };
  const int plain = leftmostInk(0, Color::Clear());
  ASSERT_GT(plain, 0);
  for (Color fill : {Color::Clear(), Color::White()}) {
    SCOPED_TRACE(fill.a == 0 ? "layers" : "at once");
    // A distance of 0.1 is 0.05 pixels here and is raised to one; the sign does not matter, since
    // the outline's copies go both ways. 20 units are 10 pixels and stay as they are.
    EXPECT_EQ(leftmostInk(0.1f, fill), plain - 1);
    EXPECT_EQ(leftmostInk(-0.1f, fill), plain - 1);
    EXPECT_EQ(leftmostInk(20, fill), plain - 10) << "half a pixel a unit at 540 x 960";
  }
}


// How far apart two frames of the same size are: the pixels that differ at all, and the largest
// difference of a channel.
struct Difference {
  int pixels = 0;
  int largest = 0;
};
// Both targets must have the same size, since b is read at every position of a. Alpha is left out
// of the comparison.
Difference Compare(const OffscreenTarget& a, const OffscreenTarget& b) {
  Difference d;
  for (int y = 0; y < a.surface()->h; ++y)
    for (int x = 0; x < a.surface()->w; ++x) {
      SDL_Color p = a.At(x, y), q = b.At(x, y);
      // The channels are bytes that become ints before the subtraction, so a darker p gives a
      // negative number and not a wrapped one.
      int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
      if (most > 0) ++d.pixels;
      d.largest = std::max(d.largest, most);
    }
  return d;
}

// A rimmed button and label, drawn at once from their own textures, over a coloured backdrop:
// within a few levels of their four shifted copies and the shape drawn one by one, and only at
// the edges; a wrong colour, shift or blend of the rim would be far off.
TEST_F(SdlRendererTest, AnOutlinedShapeDrawnAtOnceLooksLikeItsLayers) {
  const Sprite card = Sprite::FromFile("Pictures/button_rounded.png");
  const Color backdrop = Color::Bytes(250, 180, 160), rim = Color::Bytes(0, 150, 160), ink = Color::Bytes(40, 220, 230);
  const Rect box{120, 400, 320, 210};
  const Vec2 boxRim{5, 5}, textRim{2, 2};  // 2 units: a pixel at 540 x 960
  auto label = [&](Color color, Vec2 shift) {
    DrawText text;
    text.fontSize = 52;
    text.style = FontStyle::Bold;
    text.runs = {{"Slap", Vec2{180, 430} + shift, color}, {"Bass", Vec2{180, 500} + shift, color}};
    return text;
  };
  // The same picture is built twice: atOnce carries the rim as an outline on the shape and the
  // label, layers spells it out as four copies shifted diagonally with the shape on top. The
  // copies go in before the shape, or they would cover it.
  DrawList atOnce, layers;
  for (DrawList* list : {&atOnce, &layers}) list->Add(Quad({0, 0, 1080, 1920}, backdrop));
  DrawQuad shape = Quad(box, Color::White(), &card);
  shape.outline = {rim, boxRim};
  atOnce.Add(shape);
  DrawText text = label(ink, {});
  text.outline = {Color::Bytes(0, 90, 100), textRim};
  atOnce.Add(text);
  const float shifts[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (const auto& s : shifts)
    layers.Add(Quad({box.x + s[0] * boxRim.x, box.y + s[1] * boxRim.y, box.width, box.height}, rim, &card));
  layers.Add(Quad(box, Color::White(), &card));
  for (const auto& s : shifts) layers.Add(label(Color::Bytes(0, 90, 100), {s[0] * textRim.x, s[1] * textRim.y}));
  layers.Add(label(ink, {}));

  OffscreenTarget other;
  target.Draw(atOnce);
  other.Draw(layers);
  EXPECT_GT(target.CountNear({box.x - 5, box.y - 5, box.width + 10, box.height + 10}, {0, 150, 160, 255}, 8), 200)
      << "the rim is there";
  Difference d = Compare(target, other);
  EXPECT_LE(d.largest, 4);
  EXPECT_LT(d.pixels, 1200) << "only edges differ";
}

// A frame that begins as the last one did takes those first commands from a copy kept of the
// output: it must be the very frame a renderer without that copy draws, and a changed
// background is drawn again, not taken from the copy.
TEST_F(SdlRendererTest, AFrameOverAKeptBackdropIsTheFrameDrawnWhole) {
  const Sprite background = Sprite::FromFile("Pictures/background_catchphrases.png");
  // The background and the overlay quad come first and repeat from frame to frame while the
  // overlay colour does; only the box after them moves with x. The clip starts at 250 and the box
  // at 200, so its top 50 units are cut off.
  auto frame = [&](float x, Color overlay) {
    DrawList list;
    list.Add(Quad({0, 0, 1080, 1920}, Color::White(), &background));
    list.Add(Quad({0, 0, 1080, 1920}, overlay));
    list.SetClip(Rect{0, 250, 1080, 1670});
    list.Add(Quad({x, 200, 300, 300}, Color::Bytes(30, 60, 200)));
    return list;
  };
  const Color overlay = Color::Bytes(255, 177, 153, 80);
  // Four frames with the same first two commands give the renderer cause to keep its copy before
  // the cases start.
  for (float x : {100.0f, 140.0f, 180.0f, 220.0f}) target.Draw(frame(x, overlay));
  struct Case {
    const char* name;
    float x;
    Color overlay;
  };
  // The cases run in this order on one target: the overlay changes and then returns, so a copy
  // made for the wrong overlay would show. Each x is new, so the box must be redrawn every time.
  const Case cases[] = {{"the box moved on", 260, overlay}, {"another overlay", 300, Color::Bytes(0, 200, 0, 80)},
                        {"and back", 340, overlay}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    target.Draw(frame(c.x, c.overlay));
    // A new target has no earlier frame to take anything from.
    OffscreenTarget fresh;
    fresh.Draw(frame(c.x, c.overlay));
    Difference d = Compare(target, fresh);
    EXPECT_EQ(d.pixels, 0);
  }
}


// A software frame redraws only what changed over the last frame (it stays in the output) and
// comes out as the frame drawn whole. A pixel far from the change, marked in between, shows
// whether the frame was redrawn only in part.
TEST_F(SdlRendererTest, AFrameRedrawsOnlyWhatChangedAndComesOutAsIfDrawnWhole) {
  const Sprite card = Sprite::FromFile("Pictures/button_rounded.png");
  const Sprite star = Sprite::FromFile("Pictures/icon_star.png");
  // What can change between two frames; the defaults are the first frame. Inside this test the
  // name hides the engine's Scene.
  struct Scene {
    float labelX = 100;
    Color cardColor = Color::White();
    bool swapped = false;
    float clipTop = 300;
    Color background = Color::Bytes(250, 180, 160);
    float captionX = 610;
  };
  auto build = [&](const Scene& sc) {
    DrawList list;
    list.Add(Quad({0, 0, 1080, 1920}, sc.background));
    // The boxes overlap from 250 to 400 across and 1100 to 1200 down, so swapping their order
    // changes only that patch, though neither command has changed itself.
    DrawQuad a = Quad({100, 1000, 300, 200}, Color::Bytes(200, 0, 0)), b = Quad({250, 1100, 300, 200}, Color::Bytes(0, 0, 200));
    list.Add(sc.swapped ? b : a);
    list.Add(sc.swapped ? a : b);
    list.Add(Quad({600, 1000, 321, 211}, sc.cardColor, &card));  // nine slices scaled to the window
    list.Add(Quad({613, 1013, 151, 151}, Color::Bytes(240, 200, 0), &star));  // 128 pixels into 75.5
    DrawText caption;
    caption.fontSize = 40;
    caption.runs = {{"Slap", {sc.captionX, 1010}, Color::Bytes(0, 120, 120)}};
    list.Add(caption);
    list.SetClip(Rect{0, sc.clipTop, 1080, 200});
    DrawText label;
    label.fontSize = 60;
    label.runs = {{"Now playing: a long title", {sc.labelX, sc.clipTop + 40}, Color::Bytes(20, 20, 20)}};
    list.Add(label);
    return list;
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> change;
    // Whether the marked pixel must survive the second frame, that is, whether only a part was
    // redrawn.
    bool inPart;
  };
  const Case cases[] = {
      {"the title scrolled on", [](Scene& sc) { sc.labelX -= 37; }, true},
      {"the card tinted", [](Scene& sc) { sc.cardColor = Color::Bytes(128, 128, 128); }, true},
      {"the caption moved over the card's star", [](Scene& sc) { sc.captionX = 603; }, true},
      {"two boxes swapped", [](Scene& sc) { sc.swapped = true; }, true},
      {"the clip moved", [](Scene& sc) { sc.clipTop = 320; }, false},
      {"the whole background", [](Scene& sc) { sc.background = Color::Bytes(10, 200, 10); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OffscreenTarget kept, whole;
    Scene scene;
    kept.Draw(build(scene));
    c.change(scene);
    // A pixel of the top left corner, far from every change, marked between the frames.
    SDL_Surface* out = kept.surface();
    // Magenta occurs nowhere in the scene, so the mark cannot be mistaken for a drawn pixel.
    // Reading and writing it as a Uint32 needs a surface of four bytes a pixel.
    const Uint32 mark = SDL_MapRGB(out->format, 255, 0, 255);
    *static_cast<Uint32*>(out->pixels) = mark;
    kept.Draw(build(scene));
    whole.Draw(build(scene));
    // The mark survives a redraw in part and is painted over by a whole one. Afterwards the true
    // colour is put back in its place, so that the comparison sees only what the renderer drew.
    EXPECT_EQ(*static_cast<Uint32*>(out->pixels) == mark, c.inPart);
    *static_cast<Uint32*>(out->pixels) = *static_cast<Uint32*>(whole.surface()->pixels);
    EXPECT_EQ(Compare(kept, whole).pixels, 0);
  }
}

}  // namespace
}  // namespace vz
