#include "frontend/first_frame.h"

#include <SDL.h>

#include <future>

#include "frontend/font_library.h"
#include "frontend/scene_drawing.h"
#include "frontend/sdl_renderer.h"
#include "platform/render/draw_list.h"

namespace vz {

struct FirstFrame::Impl {
  FontLibrary& fonts;
  int width, height;
  const DrawList* list = nullptr;
  std::uint64_t signature = 0;
  std::shared_ptr<SdlRenderer::Preparation> prepared;
  SDL_Surface* frame = nullptr;  // the frame drawn in software at the expected size
  std::future<void> worker;

  Impl(FontLibrary& f, int w, int h) : fonts(f), width(w), height(h) {}
  ~Impl() {
    if (worker.valid()) worker.wait();
    if (frame) SDL_FreeSurface(frame);
  }
};

FirstFrame::FirstFrame(SceneDrawing& drawing, FontLibrary& fonts, int width, int height)
    : impl_(std::make_unique<Impl>(fonts, width, height)) {
  // The worker's software renderer reads this hint while SDL makes the window: present in the
  // list of hints from now on, nothing is added to that list under its feet.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, "nearest", SDL_HINT_DEFAULT);
  Impl* d = impl_.get();
  d->worker = std::async(std::launch::async, [d, &drawing] {
    d->list = &drawing.Build();
    d->signature = d->list->Signature();
    d->prepared = SdlRenderer::Prepare(*d->list, d->fonts, d->width, d->height);
    d->frame = SdlRenderer::DrawOffscreen(*d->list, d->fonts, d->width, d->height, d->prepared);
  });
}

FirstFrame::~FirstFrame() = default;

std::uint64_t FirstFrame::Show(SDL_Renderer* renderer, SdlRenderer& backend) {
  Impl& d = *impl_;
  d.worker.get();
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  SDL_Texture* picture = nullptr;
  if (d.frame && width == d.width && height == d.height) picture = SDL_CreateTextureFromSurface(renderer, d.frame);
  if (picture) {
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, picture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    SDL_DestroyTexture(picture);
    backend.Adopt(d.prepared);  // for the frames to come, once this one is on screen
  } else {  // another size than expected: drawn as any frame
    backend.Adopt(d.prepared);
    backend.Draw(*d.list);
    SDL_RenderPresent(renderer);
  }
  // Shown: the picture and what was prepared are of no more use (a whole window of pixels).
  if (d.frame) SDL_FreeSurface(d.frame);
  d.frame = nullptr;
  d.prepared.reset();
  return d.signature;
}

}  // namespace vz
