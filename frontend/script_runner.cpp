/*
 * Turns script text into actions on the running app, and into a failure message when an action or
 * an expectation goes wrong. The constructor fills a table of named handlers; Run cuts each line
 * into words, looks the first one up and calls its handler with all of them. Handlers report
 * through their returned text, where empty means the line passed, and the first text that isn't
 * empty ends the run. Simulated time moves only when a handler calls RunFrames, so commands such
 * as date or the expectations take no frame.
 */
#include "frontend/script_runner.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <utility>
#include <ostream>
#include <sstream>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/scene_manager.h"

namespace vz {
namespace {

// The whole text must be a finite number of zero or more: "1.5" and "1e3" pass, while "2s" fails
// because parsing stops before the end. The finite test is needed since from_chars also accepts
// "inf" and "nan".
bool ParseNumber(const std::string& text, double& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= 0;
}

// Names match exactly, in lower case. The digits 1 to 9 are computed, so their Key values must
// stay consecutive from Digit1: "3" gives Digit1 + 2. "0" has no key here.
std::optional<Key> KeyNamed(const std::string& name) {
  static const std::pair<const char*, Key> names[] = {
      {"escape", Key::Escape}, {"left", Key::Left},     {"right", Key::Right}, {"up", Key::Up},
      {"down", Key::Down},     {"space", Key::Space},   {"return", Key::Enter}, {"enter", Key::Enter},
      {"tab", Key::Tab},       {"backspace", Key::Backspace}, {"f1", Key::F1}, {"f", Key::F},
      {"w", Key::W},           {"a", Key::A},           {"s", Key::S},         {"d", Key::D},
  };
  for (const auto& [text, key] : names)
    if (name == text) return key;
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Digit1) + (name[0] - '1'));
  return std::nullopt;
}

// The count includes the command word itself, so "wait 2" is two words. An empty result means the
// count fits, as with a handler's result.
std::string WantWords(const ScriptRunner::Words& words, std::size_t count, const char* usage) {
  return words.size() == count ? std::string() : std::string("usage: ") + usage;
}

}  // namespace

// Some handlers capture this, so a copied runner would hold handlers that still act on the
// original.
ScriptRunner::ScriptRunner(std::function<void()> advanceFrame, std::ostream& out)
    : advanceFrame_(std::move(advanceFrame)), out_(out) {
  AddCommand("wait", [this](const Words& w) {
    if (auto e = WantWords(w, 2, "wait SECONDS"); !e.empty()) return e;
    double seconds = 0;
    if (!ParseNumber(w[1], seconds) || seconds > 24 * 3600) return std::string("wait wants seconds, not '" + w[1] + "'");
    // Rounds to the nearest frame at 60 a second: 0.5 gives 30 frames, and 0.005 gives none.
    RunFrames(std::lround(seconds * 60));
    return std::string();
  });
  AddCommand("frames", [this](const Words& w) {
    if (auto e = WantWords(w, 2, "frames N"); !e.empty()) return e;
    double n = 0;
    if (!ParseNumber(w[1], n) || n != std::floor(n) || n > 1e7) return std::string("frames wants a whole number");
    RunFrames(static_cast<long>(n));
    return std::string();
  });
  AddCommand("key", [this](const Words& w) {
    if (auto e = WantWords(w, 2, "key NAME"); !e.empty()) return e;
    std::optional<Key> modifier;
    std::string name = w[1];
    for (const auto& [prefix, held] : {std::pair{"ctrl+", Key::Control}, std::pair{"shift+", Key::Shift}})
      if (name.rfind(prefix, 0) == 0) {
        modifier = held;
        name = name.substr(std::string_view(prefix).size());
      }
    const std::optional<Key> key = KeyNamed(name);
    if (!key) return std::string("no key is called '" + w[1] + "'");
    Input& input = Service<Engine>::Get()->input();
    // The modifier stays held through the frame of the press, as a hand holds it.
    if (modifier) input.QueueKey(*modifier, true);
    input.QueueKey(*key, true);
    // Press and release are both queued before the one frame that follows.
    input.QueueKey(*key, false);
    RunFrames(1);
    // Queued after that frame has run, so the release waits for whichever later command advances a
    // frame.
    if (modifier) input.QueueKey(*modifier, false);
    return std::string();
  });
  AddCommand("type", [this](const Words& w) {
    if (auto e = WantWords(w, 2, "type \"text\""); !e.empty()) return e;
    Service<Engine>::Get()->input().QueueText(w[1]);
    RunFrames(1);
    return std::string();
  });
  AddCommand("expect-scene", [](const Words& w) {
    if (auto e = WantWords(w, 2, "expect-scene NAME"); !e.empty()) return e;
    std::string active = SceneManager::ActiveSceneName();
    return active == w[1] ? std::string() : "the active scene is \"" + active + "\", not \"" + w[1] + "\"";
  });
  AddCommand("expect-active", [](const Words& w) {
    if (auto e = WantWords(w, 3, "expect-active PATH true|false"); !e.empty()) return e;
    if (w[2] != "true" && w[2] != "false") return std::string("expect-active wants true or false");
    std::string error;
    // The path must name exactly one object even when false is expected; a missing object is a
    // failure, not an inactive one.
    GameObject* object = Resolve(w[1], error);
    if (!object) return error;
    bool want = w[2] == "true";
    return object->activeInHierarchy() == want ? std::string()
                                               : w[1] + " is " + (want ? "inactive" : "active");
  });
  AddCommand("expect-log", [](const Words& w) {
    if (auto e = WantWords(w, 2, "expect-log \"text\""); !e.empty()) return e;
    return Log::Contains(w[1]) ? std::string() : "no logged line contains \"" + w[1] + "\"";
  });
  AddCommand("date", [](const Words& w) {
    if (auto e = WantWords(w, 2, "date YYYY-MM-DDTHH:MM"); !e.empty()) return e;
    auto date = DateTime::Parse(w[1]);
    if (!date) return std::string("date wants YYYY-MM-DDTHH:MM, not '" + w[1] + "'");
    Service<Engine>::Get()->SetLocalDate(*date);
    return std::string();
  });
  // A scene's random draws from here on repeat, whatever the scenes before drew.
  AddCommand("seed", [](const Words& w) {
    if (auto e = WantWords(w, 2, "seed N"); !e.empty()) return e;
    double n = 0;
    // Up to 1e15 a double holds every whole number exactly, so the seed is the number written in
    // the script.
    if (!ParseNumber(w[1], n) || n != std::floor(n) || n > 1e15) return std::string("seed wants a whole number");
    Random::InitState(static_cast<std::uint64_t>(n));
    return std::string();
  });
  AddCommand("quit", [this](const Words&) {
    // Run tests the flag before reading the next line, so the rest of the script is skipped and
    // the run still counts as passed.
    quit_ = true;
    return std::string();
  });
}

// A name already in the table gets the new handler, built-in commands included.
void ScriptRunner::AddCommand(const std::string& name, Command command) { commands_[name] = std::move(command); }

void ScriptRunner::RunFrames(long frames) {
  for (long i = 0; i < frames; ++i) advanceFrame_();
}

// A quote opens a quoted word only at the word's start; inside a bare word it is an ordinary
// character. The closing quote ends the word at once, so "a"b gives a and b, and "" gives an empty
// word.
bool ScriptRunner::SplitWords(const std::string& line, Words& words) {
  words.clear();
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    std::string word;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
          word += line[i + 1];
          i += 2;
        } else if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
          word += '\n';
          i += 2;
        } else if (line[i] == '"') {
          ++i;
          closed = true;
          break;
        } else {
          word += line[i++];
        }
      }
      if (!closed) return false;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') word += line[i++];
    }
    words.push_back(std::move(word));
  }
  return true;
}

// Matches are gathered from all loaded scenes before counting, so the same path in two scenes is
// ambiguous rather than settled by scene order. Null comes with error filled in.
GameObject* ScriptRunner::Resolve(const std::string& path, std::string& error) {
  std::vector<GameObject*> found;
  // The active scene's objects and those kept across loads (the toasts, the share sheet, an ad's screen).
  if (Engine* engine = Service<Engine>::Get())
    for (Scene* scene : engine->LoadedScenes()) {
      auto more = scene->FindAll(path);
      found.insert(found.end(), more.begin(), more.end());
    }
  if (found.size() > 1) {
    error = "the path \"" + path + "\" is ambiguous: " + std::to_string(found.size()) + " objects match (" +
            found[0]->Path() + ", " + found[1]->Path() + (found.size() > 2 ? ", ..." : "") + ")";
    return nullptr;
  }
  if (found.empty()) {
    error = "no object matches the path \"" + path + "\" in scene \"" + SceneManager::ActiveSceneName() + "\"";
    return nullptr;
  }
  return found.front();
}

// Every line counts towards the number in the message, blank ones and comments too. Commands that
// ran before a failing line keep their effects.
bool ScriptRunner::Run(const std::string& scriptText, std::string& error) {
  std::istringstream in(scriptText);
  std::string line;
  int number = 0;
  while (!quit_ && std::getline(in, line)) {
    ++number;
    // Script text with CRLF line ends leaves a '\r' here, which SplitWords would make part of the
    // last word, so "wait 2" would no longer parse.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Words words;
    if (!SplitWords(line, words)) {
      error = "line " + std::to_string(number) + ": " + line + ": a quote is not closed";
      return false;
    }
    // The test is on the first word, so a comment may be indented. An empty quoted word reads as
    // '\0' here and goes on to fail as an unknown command.
    if (words.empty() || words[0][0] == '#') continue;
    auto command = commands_.find(words[0]);
    std::string failure = command == commands_.end() ? "unknown command \"" + words[0] + "\"" : command->second(words);
    if (!failure.empty()) {
      error = "line " + std::to_string(number) + ": " + line + ": " + failure;
      return false;
    }
  }
  out_.flush();
  return true;
}

}  // namespace vz
