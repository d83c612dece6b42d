#pragma once

#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vz::test {

// Sound files made by the tests themselves, so no binary fixture is committed.

// Writes interleaved 16-bit frames; `format` is a libsndfile major format and subtype.
inline bool WriteSound(const std::filesystem::path& path, const std::vector<int16_t>& samples, int channels, int rate,
                       int format = SF_FORMAT_WAV | SF_FORMAT_PCM_16) {
  SF_INFO info{};
  info.channels = channels;
  info.samplerate = rate;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) return false;
  sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
  bool ok = sf_writef_short(file, samples.data(), frames) == frames;
  return sf_close(file) == 0 && ok;
}

// Every sample of a file as libsndfile decodes it, for comparing with what the mixer played.
inline std::vector<int16_t> ReadSound(const std::filesystem::path& path, int* channels = nullptr) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) return {};
  std::vector<int16_t> samples(static_cast<std::size_t>(info.frames) * info.channels);
  sf_count_t got = sf_readf_short(file, samples.data(), info.frames);
  samples.resize(static_cast<std::size_t>(got) * info.channels);
  sf_close(file);
  if (channels) *channels = info.channels;
  return samples;
}

// A repeatable noise that no off-by-one frame could match by accident: loud, yet below the
// master bus's limiter (-1 dBFS), so what the mixer plays of it is the noise itself.
inline std::vector<int16_t> Noise(std::size_t samples, uint32_t seed = 12345) {
  std::vector<int16_t> out(samples);
  for (auto& s : out) {
    seed = seed * 1664525u + 1013904223u;
    s = static_cast<int16_t>((static_cast<int32_t>(seed >> 16) - 32768) * 28000 / 32768);
  }
  return out;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace vz::test
