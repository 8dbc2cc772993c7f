// Tests of the Windows version probes.
#include "OSversion.h"

#include <gtest/gtest.h>

TEST(OSversion, RealQueryFailsOnThisSystem) {
    EXPECT_FALSE(OSversion::IsWinXP());
}
