/*
 * Turns a bit mask of supported languages into lists and a log line, and picks the language to
 * show from the player's choice or the system's. Awake fills the lists from a fixed table; the
 * other methods read the mask itself, so they do not depend on Awake having run. A system language
 * is first mapped to a LanguageType and then checked against the mask, with English as the
 * fallback.
 */
#include "game/app/MgrLanguage.h"

#include "engine/core/Log.h"

namespace wr {

WR_REGISTER_COMPONENT(MgrLanguage) { t.Field("selectLanguage", &MgrLanguage::selectLanguage).Field("type", &MgrLanguage::type); }

namespace {

struct Row {
    const char* display;
    const char* code;
};

// Rows stand in LanguageType order, since the enum value is the index. An extra row does not
// compile, but a missing one does and leaves null pointers for Awake to build strings from.
constexpr std::array<Row, MgrLanguage::kLanguageCount> kTable = {{
    {"简体中文", "CN"},
    {"繁体中文", "HK"},
    {"日语", "JA"},
    {"韩语", "KO"},
    {"西班牙语", "ES"},
    {"俄语", "RU"},
    {"法语", "FR"},
    {"德语", "DE"},
    {"丹麦语", "DA"},
    {"英语", "EN"},
    {"波兰语", "PL"},
    {"芬兰语", "FI"},
    {"挪威语", "NO"},
    {"葡萄牙语", "PT"},
    {"瑞典语", "SE"},
    {"泰语", "TH"},
    {"土耳其语", "TR"},
    {"意大利语", "IT"},
    {"印尼语", "ID"},
    {"越南语", "VN"},
    {"乌克兰语", "UK"},
    {"阿拉伯语", "SA"},
    {"荷兰语", "NL"},
    {"波斯语(暂不支持)", "FA(暂不支持)"},
    {"印地语(暂不支持)", "HI(暂不支持)"},
    {"马来文(暂不支持)", "MY(暂不支持)"},
}};

}  // namespace

// Clears every list before filling it, so a second run adds no duplicates. With selectLanguage 513
// (bits 0 and 9) the log reads "简体中文,英语," and the support list holds the enum names Chinese and
// English.
void MgrLanguage::Awake() {
    languages.clear();
    tlanguages.clear();
    for (const Row& r : kTable) {
        languages.emplace_back(r.display);
        tlanguages.emplace_back(r.code);
    }
    _CurrentSupportLanguageList.clear();
    m_logText.clear();
    for (int i = 0; i < kLanguageCount; ++i) {
        if ((static_cast<uint32_t>(selectLanguage) >> i) & 1u) {
            m_logText += languages[static_cast<size_t>(i)];
            m_logText += ",";
            _CurrentSupportLanguageList.push_back(EnumName(static_cast<LanguageType>(i)));
        }
    }
    Log::Info("{}", m_logText);
}

bool MgrLanguage::IsSupported(LanguageType language) const {
    const int i = static_cast<int>(language);
    // The range test comes first because shifting by a negative count or by 32 and more is
    // undefined.
    return i >= 0 && i < kLanguageCount && ((static_cast<uint32_t>(selectLanguage) >> i) & 1u);
}

// Leaves out untouched when it returns false, and does not look at the mask.
bool MgrLanguage::LanguageForSystem(SystemLanguage system, LanguageType& out) {
    using S = SystemLanguage;
    using L = LanguageType;
    switch (system) {
        case S::Chinese:
        case S::ChineseSimplified:
            out = L::Chinese;
            return true;
        case S::ChineseTraditional:
            out = L::ChineseTraditional;
            return true;
        case S::Japanese:
            out = L::Japanese;
            return true;
        case S::Korean:
            out = L::Korean;
            return true;
        case S::Spanish:
            out = L::Spanish;
            return true;
        case S::Russian:
            out = L::Russian;
            return true;
        case S::French:
            out = L::French;
            return true;
        case S::German:
            out = L::German;
            return true;
        case S::Danish:
            out = L::Danish;
            return true;
        case S::Polish:
            out = L::Polish;
            return true;
        case S::Finnish:
            out = L::Finnish;
            return true;
        case S::Norwegian:
            out = L::Norwegian;
            return true;
        case S::Portuguese:
            out = L::Portuguese;
            return true;
        case S::Swedish:
            out = L::Swedish;
            return true;
        case S::Thai:
            out = L::Thai;
            return true;
        case S::Turkish:
            out = L::Turkish;
            return true;
        case S::Italian:
            out = L::Itanlian;
            return true;
        case S::Indonesian:
            out = L::Indonesian;
            return true;
        case S::Vietnamese:
            out = L::Vietnamese;
            return true;
        case S::Ukrainian:
            out = L::Ukrainian;
            return true;
        case S::Arabic:
            out = L::Arabic;
            return true;
        case S::Dutch:
            out = L::Dutch;
            return true;
        default:
            return false;  // English and the rest take the default below
    }
}

LanguageType MgrLanguage::CurrentLanguage() {
    if (type == LanguageSource::Player) {
        // An unsupported choice is overwritten, not just skipped, so it does not return if its bit
        // is set later.
        if (!IsSupported(m_choice)) m_choice = LanguageType::English;
        return m_choice;
    }
    const SystemLanguage system = Platform::GetSystemLanguage();
    LanguageType row{};
    if (LanguageForSystem(system, row) && IsSupported(row)) {
        // Overwrites what SetLanguage stored; a later switch to Player starts from this language.
        m_choice = row;
        return row;
    }
    Log::Info("设置默认系统语音{}", EnumName(system));
    // English is taken without checking its bit.
    m_choice = LanguageType::English;
    return LanguageType::English;
}

}  // namespace wr
