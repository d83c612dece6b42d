#include "platform/engine/behaviour.h"

#include <gtest/gtest.h>

#include "platform/engine/log.h"
#include "tests/support/test_engine.h"

namespace vz {
namespace {

struct BehaviourTest : ::testing::Test {
  test::TestEngine t;
  Behaviour* host = nullptr;
  void SetUp() override {
    t.Load([&](Scene& s) { host = &s.CreateObject("host").AddComponent<Behaviour>(); });
    t.Frame();
  }
};

TEST_F(BehaviourTest, InvokeAndInvokeRepeatingByName) {
  int once = 0, repeated = 0;
  host->Method("Once", [&] { ++once; });
  host->Method("Tick", [&] { ++repeated; });
  host->Invoke("Once", 0.5f);
  host->InvokeRepeating("Tick", 0.0f, 0.25f);
  EXPECT_TRUE(host->IsInvoking("Tick"));
  t.Run(1.0);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(repeated, 5);  // at 0, 0.25, 0.5, 0.75 and 1.0
  host->CancelInvoke("Tick");
  t.Run(1.0);
  EXPECT_EQ(repeated, 5);
  EXPECT_FALSE(host->IsInvoking("Tick"));
  host->Invoke("Missing", 0);
  t.Frame();
  EXPECT_TRUE(Log::Contains("Missing"));
}

}  // namespace
}  // namespace vz
