// A bounded, repeatable stand-in for the fuzz target (fuzz/nrbf_reader_fuzz.cpp), so that every
// test run, sanitizer builds included, drives the reader through damaged files.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "app/nrbf_reader.h"
#include "app/nrbf_writer.h"
#include "tests/app/save_test_support.h"

namespace vz {
namespace {

using test::Bytes;

std::vector<Bytes> Seeds() {
  Bytes ours;
  NrbfWriter::Write(test::Distinct(), ours);
  return {test::ReadFixture("defaults.bin"), test::ReadFixture("full.bin"), test::ReadFixture("shared_text.bin"),
          test::ReadFixture("other_class.bin"), ours};
}

TEST(NrbfMutationTest, EveryCutFileIsRejected) {
  for (const Bytes& seed : Seeds()) {
    ASSERT_GT(seed.size(), 100u);
    for (std::size_t length = 0; length < seed.size(); ++length)
      ASSERT_FALSE(NrbfReader::ReadSaveGame(std::span(seed.data(), length)).has_value()) << length;
  }
}

// Whatever the reader accepts must be a record our writer can write and read back unchanged.
TEST(NrbfMutationTest, DamagedFilesAreRejectedOrReadConsistently) {
  const auto seeds = Seeds();
  std::mt19937 random(20240611);  // fixed: the same variants on every run
  auto below = [&](std::size_t n) { return n ? random() % n : 0; };
  const std::uint8_t interestingBytes[] = {0x00, 0x01, 0x02, 0x05, 0x06, 0x09, 0x0A, 0x0B, 0x0C, 0x7F, 0x80, 0xFF};
  const std::uint32_t interestingInts[] = {0, 1, 2, 3, 46, 0x7F, 0x80, 0xFFFF, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};

  int accepted = 0, rejected = 0;
  for (int variant = 0; variant < 4000; ++variant) {
    Bytes bytes = seeds[below(seeds.size())];
    for (int edits = 1 + below(3); edits > 0 && !bytes.empty(); --edits) {
      const std::size_t at = below(bytes.size());
      switch (below(6)) {
        case 0: bytes[at] ^= static_cast<std::uint8_t>(1u << below(8)); break;
        case 1: bytes[at] = interestingBytes[below(std::size(interestingBytes))]; break;
        case 2: {
          std::uint32_t v = interestingInts[below(std::size(interestingInts))];
          for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
          break;
        }
        case 3: bytes.insert(bytes.begin() + at, 1 + below(8), static_cast<std::uint8_t>(random())); break;
        case 4: bytes.erase(bytes.begin() + at, bytes.begin() + at + std::min<std::size_t>(1 + below(16), bytes.size() - at)); break;
        case 5: {  // repeat a stretch, as a doubled record would
          std::size_t n = std::min<std::size_t>(1 + below(32), bytes.size() - at);
          Bytes stretch(bytes.begin() + at, bytes.begin() + at + n);
          bytes.insert(bytes.begin() + below(bytes.size()), stretch.begin(), stretch.end());
          break;
        }
      }
    }
    auto save = NrbfReader::ReadSaveGame(bytes);
    if (!save) {
      ++rejected;
      continue;
    }
    ++accepted;
    Bytes again;
    NrbfWriter::Write(*save, again);
    auto back = NrbfReader::ReadSaveGame(again);
    ASSERT_TRUE(back.has_value()) << "variant " << variant;
    ASSERT_EQ(*back, *save) << "variant " << variant;
  }
  // Both outcomes must occur, or the variants are not probing the reader at all.
  EXPECT_GT(accepted, 100);
  EXPECT_GT(rejected, 100);
}

}  // namespace
}  // namespace vz
