// libFuzzer target for the save-file reader: any input must be refused or read without a fault,
// and whatever is read must survive our writer and the reader again unchanged.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "app/nrbf_reader.h"
#include "app/nrbf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto save = vz::NrbfReader::ReadSaveGame(std::span(data, size));
  if (!save) return 0;
  std::vector<std::uint8_t> again;
  vz::NrbfWriter::Write(*save, again);
  auto back = vz::NrbfReader::ReadSaveGame(again);
  if (!back || !(*back == *save)) __builtin_trap();
  return 0;
}
