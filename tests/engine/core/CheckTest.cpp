// The guards: what a failed check writes, where it says it was, and what it returns.

#include "engine/core/Check.h"

#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <string>

namespace wr {
namespace {

using test::Harness;

// The lines of the guards below, for the "where" of their log lines.
int g_halfLine = 0, g_loadLine = 0;

int Half(int n) {
    g_halfLine = __LINE__ + 1;
    WR_FAIL_IF_V(n % 2 != 0, -1, "Half: {} is odd; pass an even number", n);
    return n / 2;
}

void Load(const std::string& name, bool& loaded) {
    g_loadLine = __LINE__ + 1;
    WR_ERROR_IF(name.empty(), "Load: no name given");
    loaded = true;
}

TEST(Check, FailedChecksLogTheirTextWithFileAndLineAndReturnTheSafeValue) {
    Harness h;
    EXPECT_EQ(Half(8), 4);
    EXPECT_TRUE(h.Logs().empty());

    EXPECT_EQ(Half(7), -1);
    ASSERT_EQ(h.Logs().size(), 1u);
    EXPECT_EQ(h.Logs()[0].level, LogLevel::Warning);
    EXPECT_EQ(h.Logs()[0].text, "Half: 7 is odd; pass an even number") << "the text stays as written";
    EXPECT_EQ(h.Logs()[0].where, "tests/engine/core/CheckTest.cpp:" + std::to_string(g_halfLine));

    bool loaded = false;
    Load("", loaded);
    EXPECT_FALSE(loaded);
    ASSERT_EQ(h.Logs().size(), 2u);
    EXPECT_EQ(h.Logs()[1].level, LogLevel::Error);
    EXPECT_EQ(h.Logs()[1].where, "tests/engine/core/CheckTest.cpp:" + std::to_string(g_loadLine));
    Load("App", loaded);
    EXPECT_TRUE(loaded);

    // With the log switched off (the release build model) a guard still returns, silently.
    Log::SetEnabled(false);
    EXPECT_EQ(Half(5), -1);
    Log::SetEnabled(true);
    EXPECT_EQ(h.Logs().size(), 2u);
}

TEST(Check, AFailedAssertStopsDebugAndSanitizerBuildsAndIsLoggedElsewhere) {
    Harness h;
    int after = 0;
    auto misuse = [&] {
        WR_ASSERT(after < 0, "counts are never negative here");
        ++after;
    };
#if WR_CHECKS_STOP
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(misuse(), "assertion failed: after < 0: counts are never negative here \\[tests/engine/core/CheckTest.cpp:");
#else
    misuse();
    EXPECT_EQ(after, 1) << "a release build goes on";
    EXPECT_EQ(h.CountLog("assertion failed: after < 0: counts are never negative here"), 1);
#endif
    WR_ASSERT(after >= 0, "holds");
    EXPECT_EQ(h.CountLog("assertion failed: after >= 0"), 0);
}

}  // namespace
}  // namespace wr
