#include "frontend/window_run.h"

#include <SDL.h>

#include <optional>
#include <ostream>
#include <string>

#include "frontend/app_runtime.h"
#include "frontend/app_version.h"
#include "frontend/desktop_accelerometer.h"
#include "frontend/first_frame.h"
#include "frontend/font_library.h"
#include "frontend/letterbox.h"
#include "frontend/scene_drawing.h"
#include "frontend/sdl_renderer.h"
#include "frontend/sdl_setup.h"
#include "frontend/single_instance.h"
#include "frontend/texture_cache.h"
#include "frontend/window_placement.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/storage/paths.h"

namespace vz {
namespace {

constexpr float kWheelStep = 160;  // reference units per wheel notch

class WindowInput {
 public:
  explicit WindowInput(SDL_Window* window) : window_(window) {}

  // False when the user closed the window.
  bool Pump(Input& input) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          return false;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              e.window.event == SDL_WINDOWEVENT_RESTORED)
            needsRedraw_ = true;
          break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (!e.key.repeat) input.QueueKey(MapKey(e.key.keysym), e.type == SDL_KEYDOWN);
          break;
        case SDL_TEXTINPUT:
          input.QueueText(e.text.text);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // Touches arrive as finger events; SDL's mouse copies of them would tap twice.
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
          Queue(input, mouseDown_ ? PointerPhase::Down : PointerPhase::Up, e.button.x, e.button.y, 0);
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          mouseX_ = e.motion.x;
          mouseY_ = e.motion.y;
          if (mouseDown_) Queue(input, PointerPhase::Move, e.motion.x, e.motion.y, 0);
          break;
        case SDL_MOUSEWHEEL: {
          Letterbox box = Box();
          input.QueueScroll({box.ToReferenceX(static_cast<float>(mouseX_)), box.ToReferenceY(static_cast<float>(mouseY_)),
                             -e.wheel.preciseY * kWheelStep});
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
          int w = 0, h = 0;
          SDL_GetWindowSize(window_, &w, &h);
          PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                               : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                        : PointerPhase::Move;
          Queue(input, phase, static_cast<int>(e.tfinger.x * w), static_cast<int>(e.tfinger.y * h),
                static_cast<int>(e.tfinger.fingerId % 1000) + 1);
          break;
        }
        default:
          break;
      }
    }
    return true;
  }

  // The window was uncovered or resized since the last call: its content must be drawn again.
  bool TakeRedraw() {
    bool redraw = needsRedraw_;
    needsRedraw_ = false;
    return redraw;
  }

 private:
  static Key MapKey(const SDL_Keysym& keysym) {
    // The digits by their place, so that a layout whose digits need Shift still gives 1 to 9.
    if (keysym.scancode >= SDL_SCANCODE_1 && keysym.scancode <= SDL_SCANCODE_9)
      return static_cast<Key>(static_cast<int>(Key::Digit1) + (keysym.scancode - SDL_SCANCODE_1));
    switch (keysym.sym) {
      case SDLK_ESCAPE:
      case SDLK_AC_BACK:
        return Key::Escape;
      case SDLK_LEFT:
        return Key::Left;
      case SDLK_RIGHT:
        return Key::Right;
      case SDLK_UP:
        return Key::Up;
      case SDLK_DOWN:
        return Key::Down;
      case SDLK_SPACE:
        return Key::Space;
      case SDLK_RETURN:
      case SDLK_KP_ENTER:
        return Key::Enter;
      case SDLK_w:
        return Key::W;
      case SDLK_a:
        return Key::A;
      case SDLK_s:
        return Key::S;
      case SDLK_d:
        return Key::D;
      case SDLK_TAB:
        return Key::Tab;
      case SDLK_BACKSPACE:
        return Key::Backspace;
      case SDLK_F1:
        return Key::F1;
      case SDLK_f:
        return Key::F;
      case SDLK_LCTRL:
      case SDLK_RCTRL:
        return Key::Control;
      case SDLK_LSHIFT:
      case SDLK_RSHIFT:
        return Key::Shift;
      default:
        return Key::Other;
    }
  }
  Letterbox Box() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return Letterbox::Fit(w, h);
  }
  void Queue(Input& input, PointerPhase phase, int x, int y, int id) {
    Letterbox box = Box();
    input.QueuePointer({phase, box.ToReferenceX(static_cast<float>(x)), box.ToReferenceY(static_cast<float>(y)), id});
  }

  SDL_Window* window_;
  bool needsRedraw_ = true;
  bool mouseDown_ = false;
  int mouseX_ = 0, mouseY_ = 0;
};

// The logo as the window's icon (X11 shows it; Wayland desktops take the desktop entry's). A
// missing logo costs only the icon.
void SetIcon(SDL_Window* window) {
  std::string why;
  SDL_Surface* icon = TextureCache::LoadSurface(Paths::AssetsDir() / "Pictures" / "logo.png", why);
  if (!icon) {
    Log::Error("The window has no icon: " + why);
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

int RunWindowed(const CommandLine& line, std::ostream& err, SingleInstance* instance) {
  SdlSetup::Prepare();
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    err << "voskozarn: no display could be opened (" << SDL_GetError()
        << "); run it with --headless, or in a virtual display with xvfb-run\n";
    return 2;
  }
  // With no display SDL falls back to drivers that show nothing; that is no window for a user.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    err << "voskozarn: no display could be opened (no X11 or Wayland display found); run it with --headless, "
           "or in a virtual display with xvfb-run\n";
    SDL_Quit();
    return 2;
  }
  // Everything of the run ends inside, before SDL does.
  int status = [&]() -> int {
    // Sized from the display (or as the user left it), in desktop units; on a high-density display
    // the renderer's output has more pixels than that, and the drawing fills them.
    const auto placementFile = WindowPlacement::FileIn(Paths::DataDir());
    const WindowGeometry start =
        WindowPlacement::Choose(WindowPlacement::Load(placementFile), WindowPlacement::UsableDisplays());
    // The runtime and its first frame come before the window, so the frame is made ready while
    // SDL makes the window and its renderer.
    AppRuntime runtime(line);
    runtime.Frame();
    SceneDrawing drawing;
    FontLibrary& fonts = *Service<FontLibrary>::Get();
    FirstFrame firstFrame(drawing, fonts, start.width, start.height);
    struct Window {
      SDL_Window* window = nullptr;
      SDL_Renderer* renderer = nullptr;
      ~Window() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
      }
    } w;
    w.window = SDL_CreateWindow(kAppName, start.x, start.y, start.width, start.height,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w.window) {
      err << "voskozarn: no display could be opened (" << SDL_GetError()
          << "); run it with --headless, or in a virtual display with xvfb-run\n";
      return 2;
    }
    SDL_Window* window = w.window;
    SDL_SetWindowMinimumSize(window, WindowPlacement::kMinWidth, WindowPlacement::kMinHeight);
    SetIcon(window);
    w.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!w.renderer) w.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!w.renderer) {
      err << "voskozarn: no renderer for the window (" << SDL_GetError() << ")\n";
      return 2;
    }
    SDL_Renderer* renderer = w.renderer;
    SdlRenderer backend(renderer, fonts);
    std::uint64_t lastSignature = firstFrame.Show(renderer, backend);
    // Game controllers and sensors start once the first frame is on screen.
    std::optional<DesktopAccelerometer> accelerometer;
    struct Unplug {
      Input& input;
      ~Unplug() { input.SetAccelerometer(nullptr); }
    } unplug{runtime.engine().input()};
    WindowInput windowInput(window);
    Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 nextFrame = SDL_GetPerformanceCounter();
    while (windowInput.Pump(runtime.engine().input())) {
      bool raise = instance && instance->TakeRaiseRequests() > 0;
      if (raise) {
        Log::Info("Another start on this data folder: bringing the window to the front");
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window);
        SDL_RaiseWindow(window);
      }
      runtime.Frame();
      // An idle screen looks the same frame after frame: draw and present only when it changed.
      const DrawList& list = drawing.Build();
      std::uint64_t signature = list.Signature();
      if (windowInput.TakeRedraw() || raise || signature != lastSignature) {
        backend.Draw(list);
        SDL_RenderPresent(renderer);
        lastSignature = signature;
      }
      if (!accelerometer) {
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
        runtime.engine().input().SetAccelerometer(&accelerometer.emplace(window));
      }
      // Sleep to the target frame rate: vertical sync alone is not honoured everywhere (virtual
      // displays), and an idle app must not spin a core.
      int fps = Time::TargetFrameRate() > 0 ? Time::TargetFrameRate() : 60;
      nextFrame += frequency / static_cast<Uint64>(fps);
      Uint64 now = SDL_GetPerformanceCounter();
      if (now < nextFrame) {
        SDL_Delay(static_cast<Uint32>((nextFrame - now) * 1000 / frequency));
      } else if (now - nextFrame > frequency / 4) {
        nextFrame = now;  // after a stall, do not race to catch up
      }
    }
    if (!WindowPlacement::Remember(window, placementFile))
      Log::Error("Unable to remember the window's place in " + placementFile.string());
    return 0;
  }();
  SDL_Quit();
  return status;
}

}  // namespace vz
