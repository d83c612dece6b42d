/* Loaded with LD_PRELOAD into a program that draws with SDL2 (the app or a peer, alike): when its
 * first SDL_RenderPresent returns, the probe writes the monotonic clock in nanoseconds to the file
 * descriptor that FIRST_PRESENT_FD names and ends the process at once. The launcher read the
 * same clock just before it spawned the program, so the difference is spawn to first frame. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

typedef struct SDL_Renderer SDL_Renderer;

void SDL_RenderPresent(SDL_Renderer *renderer) {
  /* ISO C has no cast from dlsym's object pointer to a function pointer; POSIX's way copies it. */
  void (*present)(SDL_Renderer *) = NULL;
  *(void **)&present = dlsym(RTLD_NEXT, "SDL_RenderPresent");
  if (present) present(renderer);
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char *fd = getenv("FIRST_PRESENT_FD");
  if (fd) dprintf(atoi(fd), "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  _exit(0);
}
