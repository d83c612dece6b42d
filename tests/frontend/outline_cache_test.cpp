#include "frontend/outline_cache.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace vz {
namespace {

// A software renderer over a surface of its own, as the offscreen frames have.
struct Output {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ~Output() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
};

// A square of one colour and its rim, as the renderer paints an outlined shape.
OutlineCache::Recipe Square(int size, int* paints) {
  return {size, size, [size, paints](SDL_Renderer* r) {
            ++*paints;
            SDL_SetRenderDrawColor(r, 200, 40, 40, 255);
            SDL_Rect rim{0, 0, size, size};
            SDL_RenderFillRect(r, &rim);
            SDL_SetRenderDrawColor(r, 255, 255, 255, 255);
            SDL_Rect face{2, 2, size - 4, size - 4};
            SDL_RenderFillRect(r, &face);
          }};
}

TEST(OutlineCache, PaintsAShapeOnceAndFindsTheFaceItCanFill) {
  Output out;
  OutlineCache cache(out.renderer);
  int paints = 0;
  const OutlineCache::Shape& first = cache.Get("square", [&] { return Square(40, &paints); });
  const OutlineCache::Shape& again = cache.Get("square", [&] { return Square(40, &paints); });
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(&first, &again);
  ASSERT_NE(first.texture, nullptr);
  EXPECT_EQ(first.width, 40);
  EXPECT_EQ(first.innerX, 2);
  EXPECT_EQ(first.innerY, 2);
  EXPECT_EQ(first.innerWidth, 36);
  EXPECT_EQ(first.innerHeight, 36);
  EXPECT_EQ(first.innerColor, 0xFFFFFFu);
  EXPECT_EQ(cache.Get("huge", [&] { return Square(5000, &paints); }).texture, nullptr) << "too large to keep";
}

// A scrolled list shows new labels all the time: the ones no longer drawn must go.
TEST(OutlineCache, ShapesNotDrawnForSecondsAreFreed) {
  Output out;
  OutlineCache cache(out.renderer);
  int paints = 0;
  for (int i = 0; i < 10; ++i) cache.Get("label" + std::to_string(i), [&] { return Square(16, &paints); });
  for (int frame = 0; frame < 700; ++frame) {  // past the ten seconds of drawn frames
    cache.Get("label0", [&] { return Square(16, &paints); });
    cache.EndFrame();
  }
  EXPECT_EQ(cache.Size(), 1u);
  EXPECT_EQ(paints, 10) << "the one drawn every frame was never painted again";
}

}  // namespace
}  // namespace vz
