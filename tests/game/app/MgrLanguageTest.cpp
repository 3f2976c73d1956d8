/*
 * Starts a Harness with a chosen support mask, one bit per LanguageType value, and checks what
 * App::Language() makes of it. The mask decides which languages count as supported; the source,
 * System or Player, decides which language is asked for. When the wanted language cannot be used,
 * CurrentLanguage() is expected to answer English. The log is read as well, because the fallback
 * of the System source leaves a line there.
 */
#include "game/app/MgrLanguage.h"

#include "game/app/App.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace wr {
namespace {

using test::Harness;
using test::HarnessConfig;

// The enum has 26 values, so with counting from 0 the largest shift is 25 and the result stays a
// positive int32_t.
constexpr int32_t Bit(LanguageType l) { return int32_t{1} << static_cast<int>(l); }

// Logging stays on in the Debug model, so the language's own log lines can be read.
HarnessConfig DebugWithMask(int32_t mask) {
    HarnessConfig cfg;
    cfg.sets = {{"_ExportModel", "Debug"}, {"MgrLanguage.selectLanguage", std::to_string(mask)}};
    return cfg;
}

TEST(MgrLanguage, TableHoldsAllTwentySixRows) {
    Harness h(DebugWithMask(Bit(LanguageType::Chinese) | Bit(LanguageType::English)));
    MgrLanguage* l = App::Language();
    ASSERT_EQ(l->languages.size(), 26u);
    ASSERT_EQ(l->tlanguages.size(), 26u);
    EXPECT_EQ(l->languages[0], "简体中文");
    EXPECT_EQ(l->tlanguages[9], "EN");
    EXPECT_EQ(l->tlanguages[20], "UK");
    EXPECT_EQ(l->tlanguages[21], "SA");
    EXPECT_EQ(l->languages[25], "马来文(暂不支持)");
    EXPECT_EQ(l->tlanguages[23], "FA(暂不支持)");
    EXPECT_EQ(EnumName(LanguageType::Itanlian), "Itanlian");
    EXPECT_EQ(EnumCount<LanguageType>(), 26);
    // The start-up line: display names of the supported languages, each followed by a comma.
    EXPECT_EQ(h.CountLog("简体中文,英语,"), 1);
}

TEST(MgrLanguage, SupportListFollowsTheMaskInValueOrder) {
    // The bits are combined in the order Arabic, English, Chinese, yet the list must come out by
    // enum value.
    Harness h(DebugWithMask(Bit(LanguageType::Arabic) | Bit(LanguageType::English) | Bit(LanguageType::Chinese)));
    EXPECT_EQ(App::Language()->_CurrentSupportLanguageList, (std::vector<std::string>{"Chinese", "English", "Arabic"}));
}

TEST(MgrLanguage, SystemSourceMapsTheDeviceLanguageOrFallsBackToEnglish) {
    const int32_t all23 = (1 << 23) - 1;
    struct Case {
        const char* locale;
        int32_t mask;
        LanguageType expect;
        bool logsFallback;
    };
    // The two zh_TW rows differ in the mask alone: without its bit, Traditional Chinese becomes
    // English, not Simplified Chinese. The fa row sets the Persian bit and still expects English,
    // so a supported bit is not enough for a device language.
    const Case cases[] = {
        {"zh_CN", all23, LanguageType::Chinese, false},
        {"zh", all23, LanguageType::Chinese, false},
        {"zh_TW", all23, LanguageType::ChineseTraditional, false},
        {"zh_TW", all23 & ~Bit(LanguageType::ChineseTraditional), LanguageType::English, true},
        {"ja", all23, LanguageType::Japanese, false},
        {"it_IT", all23, LanguageType::Itanlian, false},
        {"uk", all23, LanguageType::Ukrainian, false},
        {"ar", all23, LanguageType::Arabic, false},
        {"nb_NO", all23, LanguageType::Norwegian, false},
        {"el", all23, LanguageType::English, true},
        {"fa", all23 | Bit(LanguageType::Persian), LanguageType::English, true},
    };
    for (const Case& c : cases) {
        Harness h(DebugWithMask(c.mask));
        MgrLanguage* l = App::Language();
        // A new manager starts with the Player source, which would ignore the locale set below.
        l->type = LanguageSource::System;
        h.SetSystemLanguage(c.locale);
        // Drops the start-up lines, so the count below is 2 for two calls or 0.
        h.ClearLog();
        EXPECT_EQ(l->CurrentLanguage(), c.expect) << c.locale;
        EXPECT_EQ(l->CurrentLanguage(), c.expect) << c.locale;
        EXPECT_EQ(h.CountLog("设置默认系统语音"), c.logsFallback ? 2 : 0) << c.locale << ": one line per call";
    }
    Harness h(DebugWithMask(all23));
    App::Language()->type = LanguageSource::System;
    h.SetSystemLanguage("el");
    h.ClearLog();
    App::Language()->CurrentLanguage();
    EXPECT_EQ(h.LogTexts(), std::vector<std::string>{"设置默认系统语音Greek"});
}

TEST(MgrLanguage, PlayerSourceKeepsTheChoiceOnlyWhileSupported) {
    Harness h(DebugWithMask(Bit(LanguageType::Chinese) | Bit(LanguageType::Japanese)));
    MgrLanguage* l = App::Language();
    ASSERT_EQ(l->type, LanguageSource::Player);
    EXPECT_EQ(l->CurrentLanguage(), LanguageType::Chinese);  // the start value
    l->SetLanguage(LanguageType::Japanese);
    EXPECT_EQ(l->CurrentLanguage(), LanguageType::Japanese);
    // Korean is not in the mask, so the next call gives English rather than the earlier Japanese.
    l->SetLanguage(LanguageType::Korean);
    EXPECT_EQ(l->CurrentLanguage(), LanguageType::English);
    // English is stored as the choice even though this build does not support it.
    EXPECT_EQ(l->CurrentLanguage(), LanguageType::English);

    // The start value is Chinese, which this mask leaves out, so the very first call already falls
    // back.
    Harness noChinese(DebugWithMask(Bit(LanguageType::English)));
    EXPECT_EQ(App::Language()->CurrentLanguage(), LanguageType::English);
}

}  // namespace
}  // namespace wr
