/*
 * Drives a small scene with text scripts and checks the reply, the scene and the printed output.
 * The fixture loads the scene into a test engine and gives the runner a callback that steps it one
 * frame, so scripted waits, taps and drags move the real UI on. Run turns a script into "ok" or
 * the error message, which the tests compare or search. Two tests add an observer, one watching a
 * knob after each frame and one recording keys; the last calls the word splitter without an
 * engine.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "frontend/automation_commands.h"
#include "frontend/script_runner.h"
#include "platform/render/canvas.h"
#include "platform/system/toast_service.h"
#include "platform/ui/button.h"
#include "platform/ui/drag_knob.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

// A small screen: a button that renames a label, an overlay that can cover it, two "twin" objects.
struct ScriptRunnerTest : ::testing::Test {
  // The members are built from top to bottom and destroyed in reverse, so the engine is there
  // before ui asks for it, and out before the runner is handed it.
  test::TestEngine t;
  test::Installed<UiSystem> ui{t.engine()};
  test::Installed<ToastService> toasts;
  std::ostringstream out;
  ScriptRunner runner{[this] { t.Frame(); }, out};
  GameObject* overlay = nullptr;

  void SetUp() override {
    AddAutomationCommands(runner, out);
    t.Load([&](Scene& s) {
      auto& canvas = s.CreateObject("canvas");
      canvas.AddComponent<Canvas>();
      auto& label = canvas.AddChild("label");
      label.layout = LayoutBox::Rect(0, 0, 400, 100);
      Text& text = label.AddComponent<Text>();
      text.text = "idle";
      auto& buttonObject = canvas.AddChild("button");
      buttonObject.layout = LayoutBox::Rect(100, 500, 300, 200);
      buttonObject.AddComponent<Image>();
      Button& button = buttonObject.AddComponent<Button>();
      Ref<Text> textRef = &text;
      button.onClick.AddListener([textRef] {
        textRef->text = "clicked";
        Service<ToastService>::Get()->Show("Clicked!", ToastDuration::Short);
      });
      // The overlay is added after the button and fills the canvas, so once active it takes taps
      // meant for the button, although its clear colour shows nothing. It starts inactive to leave
      // the button free.
      overlay = &canvas.AddChild("overlay");
      overlay->layout = LayoutBox::Fill();
      overlay->AddComponent<Image>().color = Color::Clear();
      overlay->SetActive(false);
      // The bare path "twin" matches both objects and is ambiguous, while "left/twin" and
      // "right/twin" each name one.
      canvas.AddChild("left").AddChild("twin");
      canvas.AddChild("right").AddChild("twin");
    });
  }
  std::string Run(const std::string& script) {
    std::string error;
    return runner.Run(script, error) ? std::string("ok") : error;
  }
};

TEST_F(ScriptRunnerTest, TapsGoThroughTheEventSystemAndChecksPass) {
  EXPECT_EQ(Run("# a comment\n\ntap button\nexpect-text label \"clicked\"\nexpect-toast \"Clicked!\"\n"
                "expect-active overlay false\nexpect-scene Test\nwait 0.5\n"),
            "ok");
}

TEST_F(ScriptRunnerTest, AnOverlayTakesTheTapMeantForTheButtonBelow) {
  overlay->SetActive(true);
  EXPECT_EQ(Run("tap button\nexpect-text label \"idle\"\n"), "ok");
}

TEST_F(ScriptRunnerTest, FailuresNameTheLineAndStopTheScript) {
  struct Case {
    std::string script;
    std::string fragment;
  };
  const Case cases[] = {
      {"wait 0.1\nexpect-text label \"clicked\"\ntap button\n", "line 2: expect-text label \"clicked\": label shows \"idle\""},
      {"tap twin\n", "ambiguous"},
      {"tap nowhere\n", "no object matches the path \"nowhere\""},
      {"expect-active left/twin maybe\n", "true or false"},
      {"fly away\n", "unknown command \"fly\""},
      {"expect-text label \"open\n", "a quote is not closed"},
      {"wait soon\n", "wait wants seconds"},
      {"expect-toast \"Clicked!\"\n", "no toast \"Clicked!\""},
      {"expect-scene MainScene\n", "the active scene is \"Test\""},
      {"drag button 10 20\n", "usage: drag PATH DX DY SECONDS"},
      {"drag button left 20 1\n", "drag wants numbers, not 'left'"},
      {"drag button 10 20 -1\n", "drag wants seconds"},
      {"drag overlay 10 20 1\n", "overlay is not active"},
  };
  for (const auto& c : cases) {
    std::string result = Run(c.script);
    EXPECT_NE(result.find(c.fragment), std::string::npos) << c.script << " gave: " << result;
  }
  EXPECT_EQ(Run("expect-text label \"idle\"\n"), "ok") << "no failing script tapped the button";
}

TEST_F(ScriptRunnerTest, DragPressesAtTheObjectMovesByTheOffsetHoldsAndReleases) {
  GameObject& pad = SceneManager::GetActiveScene()->Find("canvas")->AddChild("pad");
  pad.layout = LayoutBox::Rect(0, 1000, 1080, 900);  // centre at (540, 1450)
  pad.AddComponent<Image>();
  GameObject& knob = pad.AddChild("knob");
  knob.layout = LayoutBox{{0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -50}, {50, 50}, {0.5f, 0.5f}};
  auto& control = pad.AddComponent<DragKnob>();
  control.knob = knob;
  control.limits = {-500, -500, 1000, 1000};
  long pressedFrames = 0, framesSeen = 0;
  Vec3 heldAt;
  // This second runner steps the same engine but looks at the control after each frame. heldAt is
  // overwritten while the pad is pressed, so it ends with the last held position, whatever the
  // release does to the knob.
  ScriptRunner watched{[&] {
                         t.Frame();
                         ++framesSeen;
                         if (control.pressed()) {
                           ++pressedFrames;
                           heldAt = knob.transform.position;
                         }
                       },
                       out};
  AddAutomationCommands(watched, out);
  std::string error;
  ASSERT_TRUE(watched.Run("drag pad 120 -300 0.5\n", error)) << error;
  EXPECT_EQ(heldAt, (Vec3{120, -300, 0}));
  // One frame for the press and 30 for the half second make 31; the frame of the release makes 32
  // in all.
  EXPECT_EQ(pressedFrames, 31) << "pressed in the frame of the press and the half second of holding";
  EXPECT_EQ(framesSeen, 32);
  EXPECT_FALSE(control.pressed());
}

TEST_F(ScriptRunnerTest, DumpPrintsWhatAUserSees) {
  // Without quit the last line would fail, since no object is called nowhere.
  ASSERT_EQ(Run("dump right/twin\ndump button\nquit\ntap nowhere\n"), "ok") << "quit ends the script";
  std::istringstream lines(out.str());
  std::string first, second;
  std::getline(lines, first);
  std::getline(lines, second);
  auto twin = nlohmann::json::parse(first);
  EXPECT_EQ(twin["path"], "canvas/right/twin");
  EXPECT_EQ(twin["active"], true);
  auto button = nlohmann::json::parse(second);
  EXPECT_EQ(button["rect"], nlohmann::json::parse("[100,500,300,200]"));
  ASSERT_EQ(button["widgets"].size(), 2u);
  EXPECT_EQ(button["widgets"][1]["type"], "Button");
  EXPECT_EQ(button["widgets"][1]["interactable"], true);
}

// Writes down, each frame, the keys that went down (with the held modifiers) and the text typed.
struct KeyRecorder : Behaviour {
  std::vector<std::string> seen;
  void Update() override {
    const Input& input = Service<Engine>::Get()->input();
    // Control and Shift are not in the list, so holding one adds a prefix and no entry of its own.
    // Several keys down in one frame would be recorded in this order, with the typed text last.
    const std::pair<Key, const char*> keys[] = {{Key::Tab, "tab"}, {Key::Enter, "enter"}, {Key::F, "f"},
                                                {Key::Digit3, "3"}, {Key::F1, "f1"}, {Key::Escape, "escape"}};
    for (const auto& [key, name] : keys)
      if (input.GetKeyDown(key))
        seen.push_back(std::string(input.GetKey(Key::Control) ? "ctrl+" : "") +
                       (input.GetKey(Key::Shift) ? "shift+" : "") + name);
    if (!input.Text().empty()) seen.push_back("text " + input.Text());
  }
};

TEST_F(ScriptRunnerTest, KeysAndTypedTextReachTheFrameThatFollows) {
  KeyRecorder* recorder = nullptr;
  t.Load([&](Scene& s) { recorder = &s.CreateObject("keys").AddComponent<KeyRecorder>(); });
  // Plain f after ctrl+f must come out without a prefix, which shows that the modifier is let go
  // after its line. The name return reaches the engine as Key::Enter.
  ASSERT_EQ(Run("key tab\nkey shift+tab\nkey ctrl+f\nkey f\nkey return\nkey 3\nkey f1\ntype \"sl\xC3\xA9p\"\nkey escape\n"),
            "ok");
  EXPECT_EQ(recorder->seen, (std::vector<std::string>{"tab", "shift+tab", "ctrl+f", "f", "enter", "3", "f1",
                                                      "text sl\xC3\xA9p", "escape"}));
  EXPECT_NE(Run("key teleport\n").find("no key is called 'teleport'"), std::string::npos);
  EXPECT_NE(Run("key ctrl+0\n").find("no key is called 'ctrl+0'"), std::string::npos);
}

TEST(ScriptWords, QuotesAndEscapes) {
  ScriptRunner::Words words;
  // After the C++ escapes the script holds a backslash before each inner quote and before the n;
  // the splitter turns these into plain quotes and a line break. The two spaces before x make no
  // empty word.
  ASSERT_TRUE(ScriptRunner::SplitWords("expect-text a/b \"Say \\\"hi\\\"\\nnow\"  x", words));
  EXPECT_EQ(words, (ScriptRunner::Words{"expect-text", "a/b", "Say \"hi\"\nnow", "x"}));
  EXPECT_FALSE(ScriptRunner::SplitWords("tap \"open", words));
}

}  // namespace
}  // namespace vz
