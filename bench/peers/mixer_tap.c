/* The yardstick for how soon a tap sounds: SDL2_mixer playing a WAV on a tap. The WAV is decoded
 * up front (Mix_LoadWAV), each tap is Mix_PlayChannel, and the delay is measured from that call
 * to the first output buffer that holds the sound (a post-mix hook that sees it arrive).
 *
 * Usage: mixer_tap WAV [--rate HZ] [--buffer FRAMES] [--taps N]
 * Opens SDL's default audio driver (SDL_AUDIODRIVER picks another) at the rate and buffer size
 * given (default 44100 Hz, 256 frames), float stereo, and taps N times (default 200), each at a
 * random moment of the device's period once the last tap has died away. Prints one line:
 * "p50_ms A p99_ms B max_ms C buffer_ms D rate R driver NAME". Exit 1 when nothing opens. */
#include <SDL.h>
#include <SDL_mixer.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static SDL_atomic_t armed;
static SDL_atomic_t quietBuffers; /* buffers in a row without sound, while not armed */
static volatile long long firstOutput;

static long long MonotonicNanos(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

/* Runs on the audio thread after each buffer is mixed. */
static void PostMix(void* user, Uint8* stream, int bytes) {
  (void)user;
  const float* samples = (const float*)stream;
  int count = bytes / (int)sizeof(float), sound = 0;
  for (int i = 0; i < count && !sound; ++i) sound = samples[i] != 0.0f;
  if (SDL_AtomicGet(&armed) && sound) {
    firstOutput = MonotonicNanos();
    SDL_AtomicSet(&armed, 0);
  }
  SDL_AtomicSet(&quietBuffers, sound ? 0 : SDL_AtomicGet(&quietBuffers) + 1);
}

static int Ascending(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: mixer_tap WAV [--rate HZ] [--buffer FRAMES] [--taps N]\n");
    return 1;
  }
  int rate = 44100, buffer = 256, taps = 200;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (strcmp(argv[i], "--rate") == 0) rate = atoi(argv[i + 1]);
    else if (strcmp(argv[i], "--buffer") == 0) buffer = atoi(argv[i + 1]);
    else if (strcmp(argv[i], "--taps") == 0) taps = atoi(argv[i + 1]);
  }
  if (taps < 1 || SDL_Init(SDL_INIT_AUDIO) != 0 || Mix_OpenAudioDevice(rate, AUDIO_F32SYS, 2, buffer, NULL, 0) != 0) {
    fprintf(stderr, "mixer_tap: %s\n", SDL_GetError());
    return 1;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(argv[1]);
  if (!chunk) {
    fprintf(stderr, "mixer_tap: %s\n", Mix_GetError());
    return 1;
  }
  Mix_SetPostMix(PostMix, NULL);
  double periodMs = 1000.0 * buffer / rate;
  double* ms = malloc(sizeof(double) * (size_t)taps);
  srand(42);
  for (int i = 0; i < taps; ++i) {
    /* The last tap has died away: the next buffer with sound is this tap's. */
    while (Mix_Playing(0) || SDL_AtomicGet(&quietBuffers) < 2) SDL_Delay(1);
    SDL_Delay(0);
    struct timespec phase = {0, (long)(periodMs * 1e6 * rand() / RAND_MAX)};
    nanosleep(&phase, NULL);
    firstOutput = 0;
    SDL_AtomicSet(&armed, 1);
    long long start = MonotonicNanos();
    Mix_PlayChannel(0, chunk, 0);
    while (SDL_AtomicGet(&armed)) SDL_Delay(0);
    ms[i] = (double)(firstOutput - start) / 1e6;
  }
  qsort(ms, (size_t)taps, sizeof(double), Ascending);
  int p99 = taps * 99 / 100 < taps - 1 ? taps * 99 / 100 : taps - 1;
  printf("p50_ms %.3f p99_ms %.3f max_ms %.3f buffer_ms %.3f rate %d driver %s\n", ms[taps / 2], ms[p99],
         ms[taps - 1], periodMs, rate, SDL_GetCurrentAudioDriver());
  free(ms);
  Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_Quit();
  return 0;
}
