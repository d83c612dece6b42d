#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

namespace vz {

class GameObject;

// Plays an automation script against the running app: one command a line, blank lines and lines
// starting with '#' skipped. Stops at the first line that fails and names it.
class ScriptRunner {
 public:
  // Words of one line: the command first; "quoted text" is one word without its quotes.
  using Words = std::vector<std::string>;
  // Returns an empty text on success, otherwise what went wrong.
  using Command = std::function<std::string(const Words& words)>;

  // `advanceFrame` runs one frame of 1/60 s on the simulated clock.
  explicit ScriptRunner(std::function<void()> advanceFrame, std::ostream& out);

  void AddCommand(const std::string& name, Command command);

  // Runs the whole text; true when every line passed. `error` names the failing line.
  bool Run(const std::string& scriptText, std::string& error);
  bool quitRequested() const { return quit_; }

  // Splits a line into words, honouring "quotes" and \" inside them; false on an open quote.
  static bool SplitWords(const std::string& line, Words& words);

  // The one object a path names in the active scene or the kept objects; `error` says why not.
  static GameObject* Resolve(const std::string& path, std::string& error);

  void RunFrames(long frames);

 private:
  std::function<void()> advanceFrame_;
  std::ostream& out_;
  std::map<std::string, Command> commands_;
  bool quit_ = false;
};

}  // namespace vz
