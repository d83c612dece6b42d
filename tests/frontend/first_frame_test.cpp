#include "frontend/first_frame.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "frontend/font_library.h"
#include "frontend/scene_drawing.h"
#include "frontend/sdl_renderer.h"
#include "platform/render/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/outline.h"
#include "platform/ui/text.h"
#include "tests/frontend/render_test_support.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// A start screen of sorts: a background picture, a pictured button and an outlined title.
void Build(Scene& scene) {
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& background = canvas.AddChild("background");
  background.layout = LayoutBox::Fill();
  background.AddComponent<Image>().sprite = Sprite::FromFile("Pictures/background_main_menu.png");
  Image& logo = test::Place(canvas, "logo", {290, 420, 500, 500}).AddComponent<Image>();
  logo.sprite = Sprite::FromFile("Pictures/logo.png");
  logo.preserveAspect = true;
  Text& title = test::Place(canvas, "title", {60, 980, 960, 140}).AddComponent<Text>();
  title.text = "VoskoZarn";
  title.fontSize = 110;
  title.color = Color::Bytes(40, 40, 60);
  title.gameObject().AddComponent<Outline>().effectColor = Color::Bytes(255, 255, 255);
}

// The first frame, made on the worker while the window would be made, is the frame the backend
// draws itself, whether the output has the size expected (the worker's picture is copied) or not
// (it is drawn there); and the window is told it need not draw that list again.
TEST(FirstFrame, ShowsTheFrameTheBackendWouldDrawAtTheSizeExpectedOrNot) {
  for (int width : {540, 800}) {
    SCOPED_TRACE(width);
    test::TestEngine engine;
    test::OffscreenTarget reference(width, 960);  // installs the fonts and measurements
    engine.Load(Build);
    reference.Draw();

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, 960, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    FontLibrary& fonts = *Service<FontLibrary>::Get();
    SceneDrawing drawing;
    std::uint64_t shown = 0;
    {
      SdlRenderer backend(renderer, fonts);
      FirstFrame first(drawing, fonts, 540, 960);
      shown = first.Show(renderer, backend);
      SDL_RenderFlush(renderer);
    }
    EXPECT_EQ(shown, drawing.Build().Signature());
    int different = 0;
    for (int y = 0; y < 960; ++y)
      if (std::memcmp(static_cast<Uint8*>(surface->pixels) + y * surface->pitch,
                      static_cast<Uint8*>(reference.surface()->pixels) + y * reference.surface()->pitch, width * 4) != 0)
        ++different;
    EXPECT_EQ(different, 0) << "rows that differ";
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
}

}  // namespace
}  // namespace vz
