/*
 * Pins down what a draw list records and how it signs its content. The tests fill small lists with
 * quads, text, meshes and clips, then compare either the commands themselves or the signatures
 * taken from them. The signature of a whole list has to move with whatever alters the picture,
 * while the signature of a single command has to depend on that command alone.
 */
#include "platform/render/draw_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

#include "platform/render/pixel_picture.h"
#include "platform/render/sprite.h"
#include "tests/platform/render/quad_support.h"

namespace vz {
namespace {

using test::Quad;

// Of the four SetClip calls before the count two leave a command, because the first repeats the
// starting state and the third repeats the second. What remains is quad, clip, quad, clip, text:
// five commands.
TEST(DrawList, AClipIsAddedOnlyWhenItChanges) {
  DrawList list;
  list.SetClip(std::nullopt);  // the whole canvas is where a list starts
  list.Add(DrawQuad{});
  list.SetClip(Rect{0, 0, 10, 10});
  list.SetClip(Rect{0, 0, 10, 10});
  list.Add(DrawQuad{});
  list.SetClip(std::nullopt);
  list.Add(DrawText{});
  ASSERT_EQ(list.commands().size(), 5u);
  EXPECT_TRUE(std::holds_alternative<DrawQuad>(list.commands()[0]));
  EXPECT_EQ(std::get<DrawClip>(list.commands()[1]).area, (Rect{0, 0, 10, 10}));
  // Going back to the whole canvas is itself a command, a clip without an area; otherwise the text
  // would still be cut to the 10 by 10 square.
  EXPECT_FALSE(std::get<DrawClip>(list.commands()[3]).area.has_value());
  list.Clear();
  EXPECT_TRUE(list.empty());
  list.SetClip(std::nullopt);
  EXPECT_TRUE(list.empty()) << "a cleared list starts on the whole canvas again";
}

// Every field that changes the picture changes the signature; equal lists sign alike.
TEST(DrawList, TheSignatureFollowsEverythingThatIsDrawn) {
  // Quads point at these sprites, so they are declared outside the builder and outlive each list
  // it makes.
  const Sprite picture = Sprite::FromFile("Pictures/a.png");
  const Sprite other = Sprite::FromFile("Pictures/b.png");
  // Builds the same baseline each time and lets the change touch it before anything is recorded.
  // The mesh goes in ahead of the clip, so the clip bears on the quad and the label.
  auto build = [&](const std::function<void(DrawQuad&, DrawText&, DrawMesh&, std::optional<Rect>&)>& change) {
    DrawQuad quad;
    quad.rect = {10, 20, 30, 40};
    quad.sprite = &picture;
    DrawText label;
    label.runs = {{"epic", {5, 5}, Color::White()}, {" bass", {60, 5}, Color::White()}};
    label.fontSize = 40;
    DrawMesh mesh;
    mesh.vertices = {{{0, 0}, 1, Color::White(), {}}, {{10, 0}, 1, Color::White(), {}}, {{0, 10}, 1, Color::White(), {}}};
    std::optional<Rect> clip = Rect{0, 0, 500, 500};
    change(quad, label, mesh, clip);
    DrawList list;
    list.Add(mesh);
    list.SetClip(clip);
    list.Add(quad);
    list.Add(label);
    return list.Signature();
  };
  // Two untouched builds must agree first: a signature that differed on each call would pass all
  // the rows below without proving anything.
  const auto same = build([](auto&, auto&, auto&, auto&) {});
  EXPECT_EQ(same, build([](auto&, auto&, auto&, auto&) {}));
  struct Case {
    const char* name;
    std::function<void(DrawQuad&, DrawText&, DrawMesh&, std::optional<Rect>&)> change;
  };
  // Each row departs from the baseline in one respect, so a failing name points at the field the
  // signature overlooks. "epik" keeps the length of "epic", so signing just the text's length
  // would not do. The clip row turns the clip into none, which leaves the list one command
  // shorter.
  const Case cases[] = {
      {"quad moved", [](DrawQuad& q, auto&, auto&, auto&) { q.rect.x += 1; }},
      {"quad colour", [](DrawQuad& q, auto&, auto&, auto&) { q.color.a = 0.5f; }},
      {"quad picture", [&](DrawQuad& q, auto&, auto&, auto&) { q.sprite = &other; }},
      {"quad plain", [](DrawQuad& q, auto&, auto&, auto&) { q.sprite = nullptr; }},
      {"quad fitted", [](DrawQuad& q, auto&, auto&, auto&) { q.fitAspect = true; }},
      {"quad turned", [](DrawQuad& q, auto&, auto&, auto&) { q.rotation = 5; }},
      {"outline", [](DrawQuad& q, auto&, auto&, auto&) { q.outline.color = Color::Bytes(0, 0, 0); }},
      {"outline distance", [](DrawQuad& q, auto&, auto&, auto&) { q.outline.distance = {1, 1}; }},
      {"outline alpha", [](DrawQuad& q, auto&, auto&, auto&) { q.outline.followsAlpha = false; }},
      {"text", [](auto&, DrawText& r, auto&, auto&) { r.runs[0].text = "epik"; }},
      {"run moved", [](auto&, DrawText& r, auto&, auto&) { r.runs[1].origin.x += 1; }},
      {"run colour", [](auto&, DrawText& r, auto&, auto&) { r.runs[1].color.g = 0.5f; }},
      {"run gone", [](auto&, DrawText& r, auto&, auto&) { r.runs.pop_back(); }},
      {"font", [](auto&, DrawText& r, auto&, auto&) { r.font = "Fonts/x.ttf"; }},
      {"style", [](auto&, DrawText& r, auto&, auto&) { r.style = FontStyle::Bold; }},
      {"size", [](auto&, DrawText& r, auto&, auto&) { r.fontSize = 41; }},
      {"text scale", [](auto&, DrawText& r, auto&, auto&) { r.scale = {1.1f, 1.1f}; }},
      {"text outline", [](auto&, DrawText& r, auto&, auto&) { r.outline.color = Color::Bytes(0, 0, 0); }},
      {"mesh depth", [](auto&, auto&, DrawMesh& m, auto&) { m.vertices[0].depth = 2; }},
      {"clip", [](auto&, auto&, auto&, std::optional<Rect>& c) { c.reset(); }},
  };
  for (const Case& c : cases) EXPECT_NE(build(c.change), same) << c.name;
}

// A video writes each frame into the same holder: the list of the same quad must still differ, or
// the window would skip the frame as unchanged.
TEST(DrawList, APixelHolderSignsAnewWithEachPublishedFrame) {
  auto holder = std::make_shared<PixelPicture>();
  const std::uint32_t red[4] = {0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u, 0xFFFF0000u};
  holder->Assign(2, 2, red, true);
  const Sprite frame = Sprite::FromPixels(holder, "video");
  // Rebuilds the list from the same sprite and rectangle on each call, so the holder's state is
  // all that can move the signature.
  auto sign = [&] {
    DrawList list;
    DrawQuad quad;
    quad.rect = {0, 0, 100, 100};
    quad.sprite = &frame;
    list.Add(quad);
    return list.Signature();
  };
  const auto first = sign();
  EXPECT_EQ(sign(), first) << "nothing published: the same picture";
  // Writes one of the four pixels in place; until Publish the signature has to stay, though the
  // memory has already changed.
  holder->Prepare(2, 2, true)[0] = 0xFF00FF00u;
  EXPECT_EQ(sign(), first) << "the signature moves with a publish, not with each write";
  holder->Publish();
  EXPECT_NE(sign(), first);
  EXPECT_FALSE(frame.Empty());
  // Sprites of equal name are still unequal when their pixel holders differ.
  EXPECT_FALSE(frame == Sprite::FromPixels(std::make_shared<PixelPicture>(), "video")) << "another holder";
}

// A backend tells by them how many first commands of a list are those of the last.
TEST(DrawList, EachCommandsSignatureFollowsThatCommandAlone) {
  // The argument x enters the third command alone, the quad at index 2; SetClip accounts for index
  // 1.
  auto build = [](float x) {
    DrawList list;
    list.Add(Quad({0, 0, 1080, 1920}, Color::White()));
    list.SetClip(Rect{0, 200, 1080, 1000});
    list.Add(Quad({x, 300, 100, 100}, Color::Bytes(200, 0, 0)));
    list.Add(Quad({0, 0, 1080, 200}, Color::Bytes(0, 0, 200)));
    return list.CommandSignatures();
  };
  const auto before = build(10), after = build(20);
  ASSERT_EQ(before.size(), 4u);
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(before[0], after[0]);
  EXPECT_EQ(before[1], after[1]);
  EXPECT_NE(before[2], after[2]) << "the moved quad";
  // This command comes after the changed one, so a signature that ran on from the commands before
  // it would fail here.
  EXPECT_EQ(before[3], after[3]);
  EXPECT_EQ(before, build(10));
}

// Alpha counts in steps of 1/255: 0.4 of a step rounds to 0 and is not visible, 0.6 rounds to 1
// and is.
TEST(DrawList, WhatRoundsToNoAlphaIsNotVisible) {
  EXPECT_FALSE(DrawList::Visible(Color::Clear()));
  EXPECT_FALSE(DrawList::Visible({1, 1, 1, 0.4f / 255}));
  EXPECT_TRUE(DrawList::Visible({1, 1, 1, 0.6f / 255}));
  EXPECT_TRUE(DrawList::Visible(Color::White()));
}

}  // namespace
}  // namespace vz
