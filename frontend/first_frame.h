#pragma once

#include <cstdint>
#include <memory>

struct SDL_Renderer;

namespace vz {

class FontLibrary;
class SceneDrawing;
class SdlRenderer;

// The window's first frame, made while SDL creates the window and its renderer (tens of
// milliseconds in SDL and the graphics driver): a worker builds the frame's list, reads and
// decodes its pictures, renders its texts and draws the frame in software, so the main thread
// only waits on SDL and then copies one picture (an accelerated renderer compiles its pipelines
// for each kind of draw after the first frame, not before it).
class FirstFrame {
 public:
  // Starts the worker on the loaded scenes; nothing else may touch them until Show. `width` x
  // `height` is the output expected (the window's size).
  FirstFrame(SceneDrawing& drawing, FontLibrary& fonts, int width, int height);
  ~FirstFrame();  // waits for the worker
  FirstFrame(const FirstFrame&) = delete;
  FirstFrame& operator=(const FirstFrame&) = delete;

  // Waits for the worker, copies the frame to the output (or draws it, at another size than
  // expected), presents it and gives what was prepared to the backend.
  // Returns the signature of the list shown (the window need not draw it again), 0 when nothing
  // was shown.
  std::uint64_t Show(SDL_Renderer* renderer, SdlRenderer& backend);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vz
