// Tests of the shared text, path and file helpers.
#include "m_Main.h"

#include <gtest/gtest.h>

TEST(CleanString, RunsEachStepOnce) {
    EXPECT_EQ(m_Main::CleanString(" \r \nx"), "\nx");
}
