#include "app/save_file_tool.h"

#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/nrbf_reader.h"
#include "app/nrbf_writer.h"
#include "app/save_game.h"
#include "platform/storage/atomic_file.h"
#include "platform/storage/data_folder_lock.h"

namespace vz {
namespace {

using Json = nlohmann::ordered_json;

void Put(Json& object, const char* name, std::int32_t value) { object[name] = value; }
void Put(Json& object, const char* name, bool value) { object[name] = value; }
void Put(Json& object, const char* name, const SharedText& text) {
  object[name] = text ? Json(*text) : Json(nullptr);
}

// Each Take checks the JSON value's type and stores it; false means the wrong type.
bool Take(const Json& value, std::int32_t& field) {
  if (value.is_number_unsigned()) {
    auto v = value.get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return false;
    field = static_cast<std::int32_t>(v);
    return true;
  }
  if (!value.is_number_integer()) return false;
  auto v = value.get<std::int64_t>();
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
  field = static_cast<std::int32_t>(v);
  return true;
}
bool Take(const Json& value, bool& field) {
  if (!value.is_boolean()) return false;
  field = value.get<bool>();
  return true;
}
bool Take(const Json& value, SharedText& field) {
  if (value.is_null()) field.reset();
  else if (value.is_string()) field = value.get<std::string>();
  else return false;
  return true;
}

// A key as JSON writes it, so that the message stays on one line whatever the key holds.
std::string Quoted(const std::string& key) { return Json(key).dump(-1, ' ', false, Json::error_handler_t::replace); }

constexpr const char* TypeName(const std::int32_t*) { return "a 32-bit integer"; }
constexpr const char* TypeName(const bool*) { return "true or false"; }
constexpr const char* TypeName(const SharedText*) { return "a string or null"; }

int Show(const std::string& file, std::ostream& out, std::ostream& err) {
  ReadProblem problem;
  auto bytes = ReadWholeFile(file, SaveGame::kMaxFileBytes, Links::Follow, &problem);
  if (!bytes) {
    if (problem == ReadProblem::TooLarge) err << file << " is larger than a save file may be (" << SaveGame::kMaxFileBytes << " bytes)\n";
    else err << "cannot read " << file << " (" << Describe(problem) << ")\n";
    return 1;
  }
  auto save = NrbfReader::ReadSaveGame(*bytes);
  if (!save) {
    err << file << " is not a readable save file\n";
    return 1;
  }
  Json object = Json::object();
#define VZ_PUT_FIELD(type, name) Put(object, #name, save->name);
  VZ_SAVE_GAME_FIELDS(VZ_PUT_FIELD)
#undef VZ_PUT_FIELD
  // The reader admits only well-formed UTF-8, so the replace handler never comes into play.
  out << object.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
  return 0;
}

int Write(const std::string& file, std::istream& in, std::ostream& err) {
  // The parser keeps the last of repeated keys; catch them while parsing instead.
  std::set<std::string> keys;
  std::string repeated;
  auto noteKeys = [&](int depth, Json::parse_event_t event, Json& parsed) {
    if (depth == 1 && event == Json::parse_event_t::key && !keys.insert(parsed.get<std::string>()).second &&
        repeated.empty())
      repeated = parsed.get<std::string>();
    return true;
  };
  Json object = Json::parse(in, noteKeys, /*allow_exceptions=*/false);
  if (object.is_discarded()) {
    err << "standard input is not well-formed JSON\n";
    return 1;
  }
  if (!object.is_object()) {
    err << "expected one JSON object of save fields\n";
    return 1;
  }
  if (!repeated.empty()) {
    err << "field " << Quoted(repeated) << " appears more than once\n";
    return 1;
  }
  SaveGame save;
  for (const auto& [key, value] : object.items()) {
    bool known = false, ok = false;
    const char* expected = "";
#define VZ_TAKE_FIELD(type, name)               \
  if (!known && key == #name) {                 \
    known = true;                               \
    ok = Take(value, save.name);                \
    expected = TypeName(&save.name);            \
  }
    VZ_SAVE_GAME_FIELDS(VZ_TAKE_FIELD)
#undef VZ_TAKE_FIELD
    if (!known) {
      err << "unknown field " << Quoted(key) << '\n';
      return 1;
    }
    if (!ok) {
      err << "field " << Quoted(key) << " must be " << expected << '\n';
      return 1;
    }
  }
  // A running app would overwrite the file with its own record at its next change; held for the
  // write, the lock also keeps the app from starting in the middle of it.
  std::filesystem::path folder = std::filesystem::path(file).parent_path();
  if (folder.empty()) folder = ".";
  DataFolderLock lock;
  if (lock.Acquire(folder, DataFolderLock::Create::No) == DataFolderLock::State::HeldElsewhere) {
    err << "the app is running on " << folder.string() << "; quit it before writing " << file << '\n';
    return 1;
  }
  std::vector<std::uint8_t> bytes;
  NrbfWriter::Write(save, bytes);
  // The app would refuse to read it and start afresh, so it is not written at all.
  if (bytes.size() > SaveGame::kMaxFileBytes) {
    err << "the save file would take " << bytes.size() << " bytes, more than a save file may hold ("
        << SaveGame::kMaxFileBytes << " bytes)\n";
    return 1;
  }
  if (!WriteFileAtomically(file, bytes)) {
    err << "cannot write " << file << '\n';
    return 1;
  }
  return 0;
}

}  // namespace

int RunSaveTool(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
  if (args.size() == 2 && args[0] == "show") return Show(args[1], out, err);
  if (args.size() == 2 && args[0] == "write") return Write(args[1], in, err);
  err << "usage: voskozarn save show FILE | voskozarn save write FILE < JSON\n";
  return 2;
}

}  // namespace vz
