/*
 * Runs a table of addresses through AddressOpener and checks both its answer and the programs it
 * asks for. A fresh RecordingPrograms per case means nothing is launched, and a run left by one
 * address cannot be mistaken for the next one's.
 */
#include "platform/system/address_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/platform/system/recording_programs.h"

namespace vz {
namespace {

TEST(AddressOpener, OpensOnlyWebAndMailAddressesAsOneArgumentOfXdgOpen) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"https://www.patreon.com/voskozarn", true},
      {"http://127.0.0.1:8765/page?a=1&b=2", true},
      {"HTTPS://Example.org/", true},
      {"mailto:soundboard@voskozarn.com?subject=VoskoZarn%20Soundboard", true},
      {"file:///etc/passwd", false},
      {"/usr/bin/xterm", false},
      {"javascript:alert(1)", false},
      {"--help", false},
      {"-https://example.org", false},
      {"https://", false},
      {"https:///etc/passwd", false},
      {"mailto:", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--version", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    test::RecordingPrograms programs;
    AddressOpener opener(programs);
    EXPECT_EQ(opener.OpenURL(c.address), c.opened);
    if (c.opened) {
      ASSERT_EQ(programs.runs.size(), 1u);
      EXPECT_EQ(programs.runs[0].argv, (std::vector<std::string>{"xdg-open", c.address}));
    } else {
      EXPECT_TRUE(programs.runs.empty());
    }
  }
}

}  // namespace
}  // namespace vz
