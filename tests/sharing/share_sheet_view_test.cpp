/*
 * Checks the view that draws the share sheet: an offer made on the service appears in the next
 * frame, and a tap on a row, the shade or Cancel goes back to the service and closes it. The view
 * follows the service's state frame by frame, so each offer is followed by a frame before the
 * screen is read. Programs are recorded, not run.
 */
#include "sharing/share_sheet_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/system/share_sheet.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "tests/platform/system/recording_programs.h"
#include "tests/support/installed.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

struct ShareSheetViewTest : ::testing::Test {
  test::TestEngine t;
  test::Installed<UiSystem> ui{t.engine()};
  test::RecordingPrograms programs;
  test::Installed<ShareSheet> sheet{programs};
  ShareSheetView* view = nullptr;

  void SetUp() override {
    t.Load([&](Scene& s) { view = &ShareSheetView::Create(s.CreateObject("shareSheet")); });
    t.Frame();
  }
  // A queued tap takes effect as frames run, so two of them pass before the caller looks at the
  // result.
  void Tap(const Ref<GameObject>& object) {
    EventSystem::QueueTap(t.engine().input(), *object);
    t.Frame();
    t.Frame();
  }
  // The shown rows' captions, top to bottom.
  std::vector<std::string> Rows() {
    // Sorted by their height on the screen, so the result shows the layout and not the order of
    // the children.
    std::vector<std::pair<float, std::string>> rows;
    for (const auto& row : view->sheet->children())
      if (row->activeSelf() && row->GetComponent<Image>())
        rows.emplace_back(Layout::WorldRect(*row).y, row->GetComponentInChildren<Text>()->text);
    std::sort(rows.begin(), rows.end());
    std::vector<std::string> captions;
    for (const auto& [y, caption] : rows) captions.push_back(caption);
    return captions;
  }
};

TEST_F(ShareSheetViewTest, ShowsTheOffersChoicesInOrderAndAChoiceIsCarriedOut) {
  EXPECT_FALSE(view->sheet->activeSelf());
  sheet->ShareFile("/tmp/cache/voskozarn_epic.mp3");
  t.Frame();
  ASSERT_TRUE(view->sheet->activeSelf());
  EXPECT_TRUE(view->shade->activeSelf());
  EXPECT_EQ(view->subject->text, "voskozarn_epic.mp3");
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Copy to clipboard", "Open", "Show in folder", "Save as\u2026",
                                              "Send by e-mail", "Cancel"}));
  EXPECT_GE(Layout::WorldRect(*view->sheet).yMax(), 1920) << "it stands on the bottom edge";

  // The rows are indexed by the numeric value of the action, which ties this array to the order of
  // the enum.
  Tap(view->choices[static_cast<int>(ShareSheet::Action::Open)]);
  ASSERT_EQ(programs.runs.size(), 1u);
  EXPECT_EQ(programs.runs[0].argv, (std::vector<std::string>{"xdg-open", "/tmp/cache/voskozarn_epic.mp3"}));
  EXPECT_FALSE(sheet->open());
  EXPECT_FALSE(view->sheet->activeSelf());
}

TEST_F(ShareSheetViewTest, ATextHasItsOwnChoicesAndTheShadeOrCancelClosesWithoutAChoice) {
  // With this program absent the text is offered without an e-mail row.
  programs.present.erase("xdg-email");
  sheet->ShareText("Line one\n line two");
  t.Frame();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Copy", "Cancel"}));
  // The line break turns into a space, and with the space after it the caption holds two.
  EXPECT_EQ(view->subject->text, "Line one  line two");
  Tap(view->shade);
  EXPECT_FALSE(sheet->open());
  EXPECT_FALSE(view->shade->activeSelf());

  sheet->ShareText("again");
  t.Frame();
  Tap(view->cancel);
  EXPECT_FALSE(sheet->open());
  // Neither way of closing has started a program.
  EXPECT_TRUE(programs.runs.empty());
}

TEST_F(ShareSheetViewTest, ANewOfferWhileOpenIsShownInPlaceOfTheLast) {
  sheet->ShareText("first");
  t.Frame();
  sheet->ShareFile("/tmp/cache/Memeabc1234.jpg");
  t.Frame();
  EXPECT_EQ(view->subject->text, "Memeabc1234.jpg");
  // Five choices for a file and Cancel, with no row left over from the text offer.
  EXPECT_EQ(Rows().size(), 6u);
}

}  // namespace
}  // namespace vz
