/* The floor the app is measured against: a bare SDL2 window that draws one TTF text and nothing
 * else, opened and drawn the way the app opens its window (same size and flags, the same renderer
 * choice, SDL_RENDER_DRIVER=software for the software renderer).
 *
 * Usage: bare_window [--frames N] [--font FILE]
 * Prints "first_present_ns T" (CLOCK_MONOTONIC) right after the first present, so a launcher can
 * time spawn to first frame; then, after N frames at 60 per second (default 60), "rss_kb K" (its
 * resident memory) and exits 0. Exit 1 when no window, renderer or font can be had. */
#include <SDL.h>
#include <SDL_ttf.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static long long MonotonicNanos(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static long ResidentKilobytes(void) {
  long size = 0, resident = 0;
  FILE* statm = fopen("/proc/self/statm", "r");
  if (!statm) return -1;
  if (fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = -1;
  fclose(statm);
  return resident < 0 ? -1 : resident * (sysconf(_SC_PAGESIZE) / 1024);
}

/* The size the app opens at the first time: 85 % of the first display's usable height at 9:16,
 * at most 90 % of its width (frontend/window_placement.cpp). */
static void AppWindowSize(int* width, int* height) {
  SDL_Rect usable = {0, 0, 1920, 1080};
  if (SDL_GetNumVideoDisplays() < 1 || SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    usable.w = 1920;
    usable.h = 1080;
  }
  double h = usable.h * 0.85, w = h * 1080.0 / 1920.0;
  if (w > usable.w * 0.9) {
    w = usable.w * 0.9;
    h = w * 1920.0 / 1080.0;
  }
  *width = w < 270 ? 270 : (int)(w + 0.5);
  *height = h < 480 ? 480 : (int)(h + 0.5);
}

int main(int argc, char** argv) {
  int frames = 60;
  const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  for (int i = 1; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--frames") == 0) frames = atoi(argv[i + 1]);
    else if (strcmp(argv[i], "--font") == 0) font = argv[i + 1];
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
    fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  int width = 0, height = 0;
  AppWindowSize(&width, &height);
  SDL_Window* window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : NULL;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  TTF_Font* face = renderer ? TTF_OpenFont(font, 54) : NULL;
  if (!face) {
    fprintf(stderr, "bare_window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Color ink = {40, 40, 40, 255};
  SDL_Surface* surface = TTF_RenderUTF8_Blended(face, "Soundboard", ink);
  SDL_Texture* text = surface ? SDL_CreateTextureFromSurface(renderer, surface) : NULL;
  SDL_Rect where = {0, 0, surface ? surface->w : 0, surface ? surface->h : 0};
  int outputWidth = width, outputHeight = height;
  if (renderer) SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  where.x = (outputWidth - where.w) / 2;
  where.y = (outputHeight - where.h) / 2;
  if (surface) SDL_FreeSurface(surface);

  for (int frame = 0; frame < frames; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) frame = frames;
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderClear(renderer);
    if (text) SDL_RenderCopy(renderer, text, NULL, &where);
    SDL_RenderPresent(renderer);
    if (frame == 0) {
      printf("first_present_ns %lld\n", MonotonicNanos());
      fflush(stdout);
    }
    SDL_Delay(16);
  }
  printf("rss_kb %ld\n", ResidentKilobytes());
  fflush(stdout);

  if (text) SDL_DestroyTexture(text);
  TTF_CloseFont(face);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
