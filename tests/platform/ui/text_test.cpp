/*
 * Measures one label with the built-in estimate, then with metrics installed as a service, then
 * with the estimate again. The fixed metrics make each expected size simple arithmetic.
 */
#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/engine/service.h"
#include "platform/ui/text_metrics.h"

namespace vz {
namespace {

class FixedMetrics : public TextMetrics {
 public:
  float Width(const Text&, std::string_view piece) const override { return 30.0f * piece.size(); }
  float LineHeight(const Text& text) const override { return text.fontSize + 10.0f; }
};

TEST(Text, PreferredSizeFollowsTheInstalledMetrics) {
  Text label;
  label.fontSize = 40;
  label.text = "abc def";
  EXPECT_FLOAT_EQ(label.PreferredSize(1000).y, 48);  // the estimate: 1.2 em a line
  FixedMetrics fixed;
  // Optional, so that the installation can be ended halfway through the test.
  std::optional<Service<TextMetrics>::Scope> installed;
  installed.emplace(fixed);
  EXPECT_EQ(label.PreferredSize(1000), (Vec2{210, 50}));
  // Only three characters of 30 fit in 100, so the text wraps to two lines: 90 wide and 2 x 50
  // high.
  EXPECT_EQ(label.PreferredSize(100), (Vec2{90, 100}));
  label.lineSpacing = 2;
  EXPECT_EQ(label.PreferredSize(100), (Vec2{90, 200}));
  label.text.clear();
  EXPECT_EQ(label.PreferredSize(100), (Vec2{0, 0}));
  installed.reset();
  label.text = "abc def";
  label.lineSpacing = 1;
  EXPECT_FLOAT_EQ(label.PreferredSize(1000).y, 48) << "the estimate is back once the metrics are gone";
}

}  // namespace
}  // namespace vz
