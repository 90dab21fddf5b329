#include "engine/step_chooser.h"

#include <gtest/gtest.h>

namespace veldor {
namespace {

// Starts active; active steps that cost more than dense ones on average
// turn it dense, where it tries one active step after 2, 4, ... 64 dense
// steps (only the dense step before a try notes its changes), and a try
// cheaper than a dense step turns it active again.
TEST(StepChooserTest, TurnsToTheCheaperStepAndBacksOff) {
  StepChooser chooser;
  chooser.Reset(1000);
  EXPECT_TRUE(chooser.active_mode());
  chooser.DenseDone(1000);  // the first step after a reset is dense
  EXPECT_EQ(chooser.ActiveBudget(), 1000u);
  for (int i = 0; i < 20; ++i) chooser.ActiveDone(100);
  EXPECT_TRUE(chooser.active_mode());
  chooser.ActiveDone(3000);  // one dear step is not enough
  EXPECT_TRUE(chooser.active_mode());
  for (int i = 0; i < 20 && chooser.active_mode(); ++i) chooser.ActiveDone(3000);
  ASSERT_FALSE(chooser.active_mode());

  for (const int wait : {2, 4, 8, 16, 32, 64, 64}) {
    for (int dense = 0; dense < wait; ++dense) {
      EXPECT_FALSE(chooser.TryActive()) << wait;
      EXPECT_EQ(chooser.DenseMustNoteChanges(), dense + 1 == wait) << wait;
      chooser.DenseDone(1000);
    }
    ASSERT_TRUE(chooser.TryActive()) << wait;
    EXPECT_EQ(chooser.ActiveBudget(), 250u);
    if (wait % 4 == 0) {
      chooser.ActiveFailed();
    } else {
      chooser.ActiveDone(1500);
    }
  }
  chooser.DenseDone(1000);
  while (!chooser.TryActive()) chooser.DenseDone(1000);
  chooser.ActiveDone(200);
  EXPECT_TRUE(chooser.active_mode());
  // The next fall back waits 2 steps again.
  chooser.ActiveFailed();
  chooser.DenseDone(1000);
  chooser.DenseDone(1000);
  EXPECT_TRUE(chooser.TryActive());
}

}  // namespace
}  // namespace veldor
