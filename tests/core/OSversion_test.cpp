// Tests of the Windows version probes.
#include "OSversion.h"

#include "RecordedVersion.h"

#include <gtest/gtest.h>

namespace {

// Platform ids the rows hand to the query, as in the Windows version record: 1 for the 95 family,
// 2 for the NT family.
constexpr std::uint32_t kWin95Family = 1;
constexpr std::uint32_t kNt = 2;

// Each row is a record the query returns, plus the query's answer, and what each probe must say
// about them. Minor numbers matter only for 2000 (5.0) and XP (5.1). NT 4 takes any minor, and the
// 95 family never matches, even when it reports 5.1. In these rows, any answer other than 1 makes
// every probe false, even with a matching record.
TEST(OSversion, EachProbeMatchesOnlyItsOwnSystem) {
    struct Row {
        const char* system;
        std::uint32_t platformId, major, minor;
        int answer;
        bool nt4, win2000, xp, ntFamily;
    };
    const Row rows[] = {
        {"NT 4.0", kNt, 4, 0, 1, true, false, false, true},
        {"NT 4 with another minor", kNt, 4, 7, 1, true, false, false, true},
        {"2000", kNt, 5, 0, 1, false, true, false, true},
        {"XP", kNt, 5, 1, 1, false, false, true, true},
        {"Server 2003", kNt, 5, 2, 1, false, false, false, true},
        {"NT 3.51", kNt, 3, 51, 1, false, false, false, true},
        {"Vista", kNt, 6, 0, 1, false, false, false, true},
        {"7", kNt, 6, 1, 1, false, false, false, true},
        {"10", kNt, 10, 0, 1, false, false, false, true},
        {"95", kWin95Family, 4, 0, 1, false, false, false, false},
        {"98", kWin95Family, 4, 10, 1, false, false, false, false},
        {"Me", kWin95Family, 4, 90, 1, false, false, false, false},
        {"95 family reporting 5.1", kWin95Family, 5, 1, 1, false, false, false, false},
        {"failing query with an XP record", kNt, 5, 1, 0, false, false, false, false},
        {"query answering 2 with an NT 4 record", kNt, 4, 0, 2, false, false, false, false},
        {"query answering -1 with a 2000 record", kNt, 5, 0, -1, false, false, false, false},
    };
    for (const auto& row : rows) {
        // The record lives for this one pass, so each row's probes see only that row's values.
        RecordedVersion version(row.platformId, row.major, row.minor, row.answer);
        EXPECT_EQ(OSversion::IsWinNT4(), row.nt4) << row.system;
        EXPECT_EQ(OSversion::IsWin2000(), row.win2000) << row.system;
        EXPECT_EQ(OSversion::IsWinXP(), row.xp) << row.system;
        EXPECT_EQ(OSversion::IsNTFamily(), row.ntFamily) << row.system;
    }
}

TEST(OSversion, AsksAnewWithAFreshRecordEachTime) {
    int calls = 0;
    OSversion::setVersionQuery([&calls](platform::OsVersionInfo& info) {
        // Each call must get a new record, with its size set to 148 and its other fields zero, not
        // the values the last call left.
        EXPECT_EQ(info.size, 148u);
        EXPECT_EQ(info.platformId, 0u);
        EXPECT_EQ(info.majorVersion, 0u);
        info.platformId = kNt;
        info.majorVersion = 5;
        info.minorVersion = static_cast<std::uint32_t>(calls++);
        return 1;
    });
    EXPECT_TRUE(OSversion::IsWin2000()); // minor 0
    EXPECT_TRUE(OSversion::IsWinXP());   // minor 1
    EXPECT_FALSE(OSversion::IsWinXP());  // minor 2
    EXPECT_EQ(calls, 3);
    // The checks above use EXPECT rather than ASSERT, so this reset is reached even when one
    // fails. That keeps the lambda, which refers to a local, away from later tests.
    OSversion::setVersionQuery(nullptr);
}

// With no query installed, the probes use the system's own, which is expected to fail here, so
// each probe answers false.
TEST(OSversion, RealQueryFailsOnThisSystem) {
    EXPECT_FALSE(OSversion::IsWinNT4());
    EXPECT_FALSE(OSversion::IsWin2000());
    EXPECT_FALSE(OSversion::IsWinXP());
}

} // namespace
