/*
 * Registers script commands that drive the scene through queued pointer events and check what it
 * shows. Each command is a lambda that receives the words of its line, the command's name first,
 * and returns an empty string for a pass or the message that explains the failure. The pointer
 * commands get an object's centre from CentreOf, queue events on the engine's input and have the
 * runner advance frames so that the scene can react. The checks compare live objects or a service
 * with the words given, and dump writes the JSON line that DumpObject builds from Describe.
 */
#include "frontend/automation_commands.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <ostream>

#include "favorites/favourite_handler.h"
#include "frontend/script_runner.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/engine/service.h"
#include "platform/system/toast_service.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/outline.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace vz {
namespace {

using json = nlohmann::json;

json Bytes(Color c) {
  auto b = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return json::array({b(c.r), b(c.g), b(c.b), b(c.a)});
}

// The first cast that fits decides the type, so the order of the tests matters if one widget class
// derives from another. A component of no listed type gives null, which DumpObject leaves out.
json Describe(const Behaviour& c) {
  json w;
  if (auto* text = dynamic_cast<const Text*>(&c)) {
    w = {{"type", "Text"}, {"text", text->text}, {"fontSize", text->fontSize}, {"color", Bytes(text->DrawColor())}};
  } else if (auto* image = dynamic_cast<const Image*>(&c)) {
    w = {{"type", "Image"}, {"color", Bytes(image->DrawColor())}, {"sprite", image->sprite.name}};
  } else if (auto* button = dynamic_cast<const Button*>(&c)) {
    w = {{"type", "Button"}, {"interactable", button->interactable}};
  } else if (auto* toggle = dynamic_cast<const Toggle*>(&c)) {
    w = {{"type", "Toggle"}, {"isOn", toggle->isOn()}, {"interactable", toggle->interactable}};
  } else if (auto* slider = dynamic_cast<const Slider*>(&c)) {
    w = {{"type", "Slider"}, {"value", slider->value()}, {"interactable", slider->interactable}};
  } else if (auto* scroll = dynamic_cast<const ScrollRect*>(&c)) {
    w = {{"type", "ScrollRect"}, {"vertical", scroll->vertical}};
  } else if (auto* outline = dynamic_cast<const Outline*>(&c)) {
    w = {{"type", "Outline"}, {"color", Bytes(outline->effectColor)}};
  } else {
    return nullptr;
  }
  // Added after the chain so that every described widget carries it, whatever its type.
  w["enabled"] = c.enabled;
  return w;
}

// Returns an empty string on success and an error message otherwise; x and y are written only on
// success. An inactive object is refused here, before a pointer event is queued for it.
std::string CentreOf(const std::string& path, float& x, float& y) {
  std::string error;
  GameObject* object = ScriptRunner::Resolve(path, error);
  if (!object) return error;
  if (!object->activeInHierarchy()) return path + " is not active, so a finger cannot reach it";
  Vec2 centre = Layout::WorldRect(*object).Center();
  x = centre.x;
  y = centre.y;
  return {};
}

}  // namespace

std::string DumpObject(const GameObject& object) {
  // Starts as an empty array, so an object without described widgets dumps [] and not null.
  json widgets = json::array();
  for (const auto& c : object.components())
    if (json w = Describe(*c); !w.is_null()) widgets.push_back(std::move(w));
  Rect rect = Layout::WorldRect(object);
  json dump = {{"name", object.name},
               {"path", object.Path()},
               {"active", object.activeInHierarchy()},
               {"rect", {rect.x, rect.y, rect.width, rect.height}},
               {"position", {object.transform.position.x, object.transform.position.y, object.transform.position.z}},
               {"offsets",
                {object.layout.offsetMin.x, object.layout.offsetMin.y, object.layout.offsetMax.x,
                 object.layout.offsetMax.y}},
               {"widgets", widgets}};
  // Without an indent argument dump() puts everything on one line. The library's default object
  // type sorts its keys, so the output runs from "active" to "widgets" and not in the order
  // written above.
  return dump.dump();
}

// The handlers keep references to the runner and the stream, so both must outlive the last command
// run. The engine and other services are looked up when a command runs, not at registration.
void AddAutomationCommands(ScriptRunner& runner, std::ostream& out) {
  runner.AddCommand("tap", [&runner](const ScriptRunner::Words& w) {
    if (w.size() != 2) return std::string("usage: tap PATH");
    float x = 0, y = 0;
    if (auto e = CentreOf(w[1], x, y); !e.empty()) return e;
    Service<Engine>::Get()->input().QueuePointer({PointerPhase::Down, x, y});
    // Down and Up get a frame each, so the scene sees the press before the release.
    runner.RunFrames(1);
    Service<Engine>::Get()->input().QueuePointer({PointerPhase::Up, x, y});
    runner.RunFrames(1);
    return std::string();
  });
  runner.AddCommand("hold", [&runner](const ScriptRunner::Words& w) {
    if (w.size() != 3) return std::string("usage: hold PATH SECONDS");
    char* end = nullptr;
    double seconds = std::strtod(w[2].c_str(), &end);
    // The end check refuses trailing characters such as "2s". The negated comparison also catches
    // NaN, which fails every comparison, and the upper bound catches infinity.
    if (end != w[2].c_str() + w[2].size() || !(seconds >= 0) || seconds > 3600)
      return std::string("hold wants seconds, not '" + w[2] + "'");
    float x = 0, y = 0;
    if (auto e = CentreOf(w[1], x, y); !e.empty()) return e;
    Service<Engine>::Get()->input().QueuePointer({PointerPhase::Down, x, y});
    // Counts in frames of 1/60 s: 0.5 seconds gives 30 frames. At least one frame runs, so "hold
    // PATH 0" still separates press from release.
    runner.RunFrames(std::max(1L, std::lround(seconds * 60)));
    Service<Engine>::Get()->input().QueuePointer({PointerPhase::Up, x, y});
    runner.RunFrames(1);
    return std::string();
  });
  runner.AddCommand("drag", [&runner](const ScriptRunner::Words& w) {
    if (w.size() != 5) return std::string("usage: drag PATH DX DY SECONDS");
    // DX, DY and SECONDS in that order, all parsed before the first event is queued, so a
    // malformed line never leaves a pointer pressed.
    double numbers[3];
    for (int i = 0; i < 3; ++i) {
      const std::string& word = w[2 + i];
      char* end = nullptr;
      numbers[i] = std::strtod(word.c_str(), &end);
      if (end != word.c_str() + word.size() || !std::isfinite(numbers[i]) || std::abs(numbers[i]) > 1e5)
        return std::string("drag wants numbers, not '" + word + "'");
    }
    // The loop's limit of 1e5 applies to all three numbers; the duration has this narrower range
    // of its own.
    if (numbers[2] < 0 || numbers[2] > 3600) return std::string("drag wants seconds, not '" + w[4] + "'");
    float x = 0, y = 0;
    if (auto e = CentreOf(w[1], x, y); !e.empty()) return e;
    Input& input = Service<Engine>::Get()->input();
    input.QueuePointer({PointerPhase::Down, x, y});
    // The press gets its own frame at the starting point before the pointer moves.
    runner.RunFrames(1);
    float toX = x + static_cast<float>(numbers[0]), toY = y + static_cast<float>(numbers[1]);
    input.QueuePointer({PointerPhase::Move, toX, toY});
    // The pointer jumps to its target in a single Move and then rests there for the duration, with
    // no steps in between. 0.25 seconds gives 15 frames, 17 with those of the press and the
    // release.
    runner.RunFrames(std::max(1L, std::lround(numbers[2] * 60)));
    input.QueuePointer({PointerPhase::Up, toX, toY});
    runner.RunFrames(1);
    return std::string();
  });
  runner.AddCommand("expect-text", [](const ScriptRunner::Words& w) {
    if (w.size() != 3) return std::string("usage: expect-text PATH \"text\"");
    std::string error;
    GameObject* object = ScriptRunner::Resolve(w[1], error);
    if (!object) return error;
    const Text* label = object->GetComponentInChildren<Text>();
    if (!label) return w[1] + " has no label";
    // The whole text must match exactly, including case and spaces.
    return label->text == w[2] ? std::string() : w[1] + " shows \"" + label->text + "\", not \"" + w[2] + "\"";
  });
  runner.AddCommand("dump", [&out](const ScriptRunner::Words& w) {
    if (w.size() != 2) return std::string("usage: dump PATH");
    std::string error;
    GameObject* object = ScriptRunner::Resolve(w[1], error);
    if (!object) return error;
    out << DumpObject(*object) << "\n";
    return std::string();
  });
  runner.AddCommand("expect-toast", [](const ScriptRunner::Words& w) {
    if (w.size() != 2) return std::string("usage: expect-toast \"text\"");
    ToastService* toasts = Service<ToastService>::Get();
    if (!toasts) return std::string("there is no toast service");
    auto shown = toasts->TakeShown();
    // Looks for one toast with exactly this text among those taken; their order and the other
    // toasts do not matter.
    if (std::find(shown.begin(), shown.end(), w[1]) != shown.end()) return std::string();
    std::string seen;
    // The opening quote of each entry comes with its separator, so two toasts read "a", "b".
    for (const auto& s : shown) seen += (seen.empty() ? "\"" : ", \"") + s + "\"";
    return "no toast \"" + w[1] + "\" since the last check" + (seen.empty() ? "" : " (shown: " + seen + ")");
  });
  runner.AddCommand("expect-favorites", [](const ScriptRunner::Words& w) {
    auto* favorites = FindObjectOfType<FavouriteHandler>();
    if (!favorites) return std::string("there is no favourites list in this scene");
    // Order and duplicates count, since whole vectors are compared. With no words after the
    // command the list must be empty.
    std::vector<std::string> want(w.begin() + 1, w.end());
    auto have = favorites->FavoriteKeys();
    if (have == want) return std::string();
    std::string list;
    for (const auto& k : have) list += (list.empty() ? "" : " ") + k;
    return "the favourites are [" + list + "]";
  });
  runner.AddCommand("expect-playing", [](const ScriptRunner::Words& w) {
    if (w.size() != 3 && w.size() != 2) return std::string("usage: expect-playing PATH [CLIP|nothing]");
    std::string error;
    GameObject* object = ScriptRunner::Resolve(w[1], error);
    if (!object) return error;
    const AudioSource* source = object->GetComponent<AudioSource>();
    if (!source) return w[1] + " has no audio source";
    // A source that is stopped or has no clip counts as "nothing", which a script can ask for by
    // that word.
    std::string playing = source->isPlaying() && source->clip ? source->clip->name() : "nothing";
    std::string want = w.size() == 3 ? w[2] : "something";
    // Without a third word any named clip passes; with one, the clip's name must equal it. For
    // example, "nothing" passes for a stopped source, while leaving the word out fails there.
    if (want == "something" ? playing != "nothing" : playing == want) return std::string();
    return w[1] + " is playing " + playing;
  });
  runner.AddCommand("screenshot", [](const ScriptRunner::Words& w) {
    if (w.size() != 2) return std::string("usage: screenshot PATH");
    std::string error;
    return SaveScreenshot(w[1], error) ? std::string() : error;
  });
}

}  // namespace vz
