/*
 * Sends key presses and typed text through a small scene and records, in order, which shortcut
 * fired and what was left for later components. ShortcutScene puts the shortcuts, an input field
 * and a reader behind them into one scene, and all of them write to the same list. Press fills
 * that list for a single key, so a shortcut that fails to consume its input shows up as an extra
 * entry.
 */
#include "scenes/keyboard_shortcuts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/ui_system.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// What reaches the components after the shortcuts: Escape and typed text.
struct LaterReader : Behaviour {
  // Belongs to the ShortcutScene and has to be set before the first Update, which writes through
  // it unchecked.
  std::vector<std::string>* seen = nullptr;
  void Update() override {
    const Input& input = Service<Engine>::Get()->input();
    if (input.GetKeyDown(Key::Escape)) seen->push_back("escape");
    if (!input.Text().empty()) seen->push_back("text " + input.Text());
  }
};

// The callbacks capture this object's address, so it must stay where it was built.
struct ShortcutScene {
  test::TestEngine t;
  test::Installed<UiSystem> ui{t.engine()};
  KeyboardShortcuts* keys = nullptr;
  InputField* field = nullptr;
  std::vector<std::string> seen;

  ShortcutScene() {
    t.Load([&](Scene& scene) {
      GameObject& canvas = scene.CreateObject("canvas");
      canvas.AddComponent<Canvas>();
      GameObject& fieldObject = canvas.AddChild("field");
      fieldObject.layout = LayoutBox::Rect(0, 0, 500, 100);
      fieldObject.AddComponent<Image>();
      field = &fieldObject.AddComponent<InputField>();
      keys = &scene.CreateObject("keys").AddComponent<KeyboardShortcuts>();
      keys->onSearch = [this] { seen.push_back("search"); };
      keys->onHelp = [this](bool open) { seen.push_back(open ? "help" : "help closed"); };
      keys->onStopAll = [this] { seen.push_back("stop"); };
      keys->onFavorite = [this](int slot) { seen.push_back("favourite " + std::to_string(slot)); };
      scene.CreateObject("later").AddComponent<LaterReader>().seen = &seen;
    });
    t.Frame();
  }
  // Held keys go down first, so that the key arrives with its modifiers, and are released in a
  // second frame to leave nothing pressed for the next call. The list is cleared at the start and
  // returned as a copy holding what both frames recorded.
  std::vector<std::string> Press(std::initializer_list<Key> held, Key key, const std::string& text = "") {
    seen.clear();
    Input& input = t.engine().input();
    for (Key k : held) input.QueueKey(k, true);
    input.QueueKey(key, true);
    input.QueueKey(key, false);
    if (!text.empty()) input.QueueText(text);
    t.Frame();
    for (Key k : held) input.QueueKey(k, false);
    t.Frame();
    return seen;
  }
};

TEST(KeyboardShortcuts, EachKeyDoesItsOneThingAndGoesNoFurther) {
  ShortcutScene s;
  using V = std::vector<std::string>;
  EXPECT_EQ(s.Press({Key::Control}, Key::F), V{"search"});
  EXPECT_EQ(s.Press({}, Key::Other, "/"), V{"search"}) << "the \"/\" is not typed anywhere";
  EXPECT_EQ(s.Press({}, Key::F), V{}) << "F alone is no shortcut";
  EXPECT_EQ(s.Press({}, Key::S), V{"stop"});
  // Slots count from zero, so the digit 1 gives slot 0 and the digit 9 gives slot 8.
  EXPECT_EQ(s.Press({}, Key::Digit1), V{"favourite 0"});
  EXPECT_EQ(s.Press({}, Key::Digit9), V{"favourite 8"});
  EXPECT_EQ(s.Press({}, Key::Escape), V{"escape"}) << "the back key's, with no help open";

  EXPECT_EQ(s.Press({}, Key::F1), V{"help"});
  // The help stays open from one Press to the next, so the order of these lines matters.
  EXPECT_EQ(s.Press({}, Key::Digit1), V{}) << "the help panel covers the board";
  EXPECT_EQ(s.Press({}, Key::Escape), V{"help closed"}) << "Escape closes the help, and goes back no further";
  EXPECT_EQ(s.Press({Key::Shift}, Key::Other, "?"), V{"help"});
  EXPECT_EQ(s.Press({}, Key::Other, "?"), V{"help closed"});
}

TEST(KeyboardShortcuts, NoneActsWhileAFieldTakesTyping) {
  ShortcutScene s;
  s.field->ActivateInputField();
  using V = std::vector<std::string>;
  EXPECT_EQ(s.Press({}, Key::S, "s"), V{});
  EXPECT_EQ(s.Press({}, Key::Digit2, "2"), V{});
  EXPECT_EQ(s.Press({}, Key::Other, "/?"), V{});
  // The field got the text of all three presses, "s", "2" and "/?", once each; the key events that
  // came with them added no characters.
  EXPECT_EQ(s.field->text(), "s2/?");
}

}  // namespace
}  // namespace vz
