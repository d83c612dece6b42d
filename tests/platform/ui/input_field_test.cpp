/*
 * Drives a text field with queued keys, typed text and taps, and runs frames so that it can react.
 * The scene records what comes out around the field: change notifications, clicks on a
 * neighbouring button, and Escape presses that got past it. The tests cover how typing starts,
 * what is accepted as text, and the ways typing ends.
 */
#include "platform/ui/input_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_fixture.h"

namespace vz {
namespace {

// Counts the Escape presses it still sees, as the back key's component does.
struct EscapeReader : Behaviour {
  int seen = 0;
  void Update() override {
    if (Service<Engine>::Get()->input().GetKeyDown(Key::Escape)) ++seen;
  }
};

// A field at the top with its placeholder, a button below it, and the back key's reader.
struct FieldScene {
  test::UiFixture ui;
  InputField* field = nullptr;
  Text* shown = nullptr;
  GameObject* placeholder = nullptr;
  EscapeReader* back = nullptr;
  std::vector<std::string> changes;
  int clicks = 0;

  FieldScene() {
    ui.Load([&](GameObject& canvas) {
      GameObject& object = test::Box(canvas, "field", 100, 100, 800, 120);
      shown = &object.AddChild("text").AddComponent<Text>();
      placeholder = &object.AddChild("placeholder");
      field = &object.AddComponent<InputField>();
      field->textComponent = shown;
      field->placeholder = placeholder;
      field->characterLimit = 8;
      field->onValueChanged.AddListener([this](const std::string& text) { changes.push_back(text); });
      test::Box(canvas, "button", 100, 600, 800, 200).AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
      back = &canvas.AddChild("back").AddComponent<EscapeReader>();
    });
    ui.Frame();
  }
  // Press and release go into the queue together, so a single frame has to act on a key that is
  // already up again.
  void Key(vz::Key key) {
    ui.t.engine().input().QueueKey(key, true);
    ui.t.engine().input().QueueKey(key, false);
    ui.Frame();
  }
  void Type(const std::string& text) {
    ui.t.engine().input().QueueText(text);
    ui.Frame();
  }
};

TEST(InputField, TypingGoesInAsItComesWithBackspaceAndALimitInCharacters) {
  FieldScene s;
  s.Type("ignored");
  EXPECT_EQ(s.field->text(), "") << "not typing before a tap";
  EXPECT_TRUE(s.placeholder->activeSelf());
  s.ui.Tap(500, 160);
  ASSERT_TRUE(s.field->isEditing());
  EXPECT_FALSE(s.placeholder->activeSelf());
  // The caret is part of the shown text only; text() does not contain it.
  EXPECT_EQ(s.shown->text, "|");
  s.Type("sl");
  s.Type("\xC3\xA9p\t");  // a control character is no text
  EXPECT_EQ(s.shown->text, "sl\xC3\xA9p|");
  s.Key(Key::Backspace);
  s.Key(Key::Backspace);
  EXPECT_EQ(s.field->text(), "sl") << "Backspace takes a whole character";
  // Seven two-byte characters arrive with "sl" already in place: six fit (2 + 6 = 8) and the
  // seventh is dropped. The result is 14 bytes long, so a limit counted in bytes would fail here.
  s.Type("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9");
  EXPECT_EQ(s.field->text(), "sl\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9") << "eight characters at most";
  // One entry per frame of input that changed the text, not one per character. The text typed
  // before the tap and the tap itself add none, although the caret changes what is shown.
  EXPECT_EQ(s.changes, (std::vector<std::string>{"sl", "sl\xC3\xA9p", "sl\xC3\xA9", "sl",
                                                 "sl\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"}));
}

TEST(InputField, EscapeEmptiesItFirstAndOnlyThenGoesBack) {
  FieldScene s;
  s.ui.Tap(500, 160);
  s.Type("slap");
  s.Key(Key::Escape);
  EXPECT_EQ(s.field->text(), "");
  EXPECT_TRUE(s.field->isEditing());
  EXPECT_EQ(s.back->seen, 0) << "the Escape that emptied the field goes no further";
  // With nothing left to empty, the same key ends typing, and this press does reach the reader.
  s.Key(Key::Escape);
  EXPECT_FALSE(s.field->isEditing());
  EXPECT_EQ(s.back->seen, 1);
  EXPECT_TRUE(s.placeholder->activeSelf());
}

TEST(InputField, KeysThatTypeNeverPressTheFocusAndTabOrATapElsewhereEndsTyping) {
  FieldScene s;
  s.Key(Key::Tab);  // the field
  s.Key(Key::Tab);  // the button
  ASSERT_EQ(s.ui.ui->focus.focused()->name, "button");
  s.Key(Key::Tab);
  s.Key(Key::Enter);  // on the field: a tap
  // Enter becomes a tap only in the following frame, so the one that Key() ran is not enough for
  // editing to start.
  s.ui.Frame();
  ASSERT_TRUE(s.field->isEditing());
  // The Space key is queued in the same frame as the text containing a space, as a real keyboard
  // delivers both. The space must come in once, through the text, and the key must not press the
  // focused object.
  s.ui.t.engine().input().QueueKey(Key::Space, true);
  s.ui.t.engine().input().QueueKey(Key::Space, false);
  s.Type("a b");
  s.Key(Key::Enter);
  EXPECT_EQ(s.field->text(), "a b");
  EXPECT_FALSE(s.field->isEditing()) << "Enter ends typing";
  EXPECT_EQ(s.clicks, 0);

  s.ui.Tap(500, 160);
  ASSERT_TRUE(s.field->isEditing());
  s.Key(Key::Tab);
  EXPECT_FALSE(s.field->isEditing());
  EXPECT_EQ(s.ui.ui->focus.focused()->name, "button");

  s.ui.Tap(500, 160);
  // This point lies on the button (y 600 to 800), so one tap both ends typing and clicks.
  s.ui.Tap(500, 700);
  EXPECT_FALSE(s.field->isEditing());
  EXPECT_EQ(s.clicks, 1);
}

}  // namespace
}  // namespace vz
