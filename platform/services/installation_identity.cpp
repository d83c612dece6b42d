/*
 * Loads the identity file through Parse, or builds a new identity from RandomHex and stores it
 * before handing it out. A caller therefore never receives an identity that failed to reach the
 * disk. Whatever stands at the path but does not parse is renamed first, so the write that follows
 * cannot replace it.
 */
#include "platform/services/installation_identity.h"

#include <sys/random.h>

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/storage/atomic_file.h"

namespace vz {
namespace {

constexpr std::size_t kMaxFileBytes = 4096;

// Lowercase only, matching what RandomHex produces; an uppercase digit makes the whole file count
// as not an identity.
bool Hex(const std::string& text, std::size_t digits) {
  if (text.size() != digits) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

std::optional<InstallationIdentity> Parse(const std::vector<std::uint8_t>& bytes) {
  // With exceptions off, malformed text yields a discarded value, which fails is_object below. On
  // an object, looking up an absent key adds a null, which fails is_string.
  nlohmann::json j = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!j.is_object() || !j["installation"].is_string() || !j["secret"].is_string()) return std::nullopt;
  InstallationIdentity id{j["installation"].get<std::string>(), j["secret"].get<std::string>()};
  if (!Hex(id.installation, 32) || !Hex(id.secret, 64)) return std::nullopt;
  return id;
}

}  // namespace

std::string RandomHex(std::size_t bytes) {
  std::vector<unsigned char> random(bytes);
  std::size_t have = 0;
  while (have < bytes) {
    ssize_t n = ::getrandom(random.data() + have, bytes - have, 0);
    // An empty result is the failure signal, which LoadOrCreate checks before writing anything.
    if (n <= 0) return "";  // never a weaker secret in its place
    have += static_cast<std::size_t>(n);
  }
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  // High four bits first: a byte of 0xA7 becomes "a7", so the text is twice as long as `bytes`.
  for (unsigned char r : random) hex += {kDigits[r >> 4], kDigits[r & 15]};
  return hex;
}

std::optional<InstallationIdentity> InstallationIdentity::LoadOrCreate(const std::filesystem::path& file) {
  ReadProblem problem;
  auto bytes = ReadWholeFile(file, kMaxFileBytes, Links::Refuse, &problem);
  if (bytes) {
    if (auto id = Parse(*bytes)) return id;
  }
  // Reached with None too, when the file was read but did not parse.
  if (problem != ReadProblem::Missing) {
    // Kept as it was, for whoever wants to look at it; a fresh identity is a fresh player.
    std::filesystem::path aside = file;
    aside += ".unreadable";
    std::error_code ec;
    std::filesystem::rename(file, aside, ec);
    Log::Error("The games sign-in file " + file.string() + " is " +
               (bytes ? std::string("not an identity") : std::string(Describe(problem))) +
               (ec ? "; it cannot be moved aside (" + ec.message() + "), so no one signs in" : "; it is kept as " + aside.filename().string() + " and a new identity is made"));
    // Going on would let the atomic write replace the file that could not be moved.
    if (ec) return std::nullopt;
  }
  InstallationIdentity id{RandomHex(16), RandomHex(32)};
  if (id.installation.empty() || id.secret.empty()) {
    Log::Error("No random bytes for a games sign-in identity");
    return std::nullopt;
  }
  std::string text = nlohmann::json{{"installation", id.installation}, {"secret", id.secret}}.dump();
  std::error_code error;
  if (!WritePrivateFileAtomically(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                                  &error)) {
    Log::Error("The games sign-in file " + file.string() + " cannot be written (" + error.message() + ")");
    return std::nullopt;
  }
  return id;
}

}  // namespace vz
