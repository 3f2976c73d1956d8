#pragma once
// Which of the 26 interface languages the game shows.

#include "engine/core/Enum.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Component.h"

#include <array>
#include <string>
#include <vector>

namespace wr {

WR_ENUM(LanguageType, Chinese, ChineseTraditional, Japanese, Korean, Spanish, Russian, French, German, Danish, English, Polish,
        Finnish, Norwegian, Portuguese, Swedish, Thai, Turkish, Itanlian, Indonesian, Vietnamese, Ukrainian, Arabic, Dutch,
        Persian, Hindi, Malay)
WR_ENUM(LanguageSource, System, Player)

class MgrLanguage : public Component {
    WR_COMPONENT(MgrLanguage, Component)
public:
    static constexpr int kLanguageCount = 26;

    std::vector<std::string> languages;   ///< display names by LanguageType
    std::vector<std::string> tlanguages;  ///< codes by LanguageType
    std::vector<std::string> _CurrentSupportLanguageList;
    int32_t selectLanguage = 0;  ///< bit i set: LanguageType i is supported
    LanguageSource type = LanguageSource::System;

    LanguageType CurrentLanguage();
    void SetLanguage(LanguageType language) { m_choice = language; }
    bool IsSupported(LanguageType language) const;

    /// The row of the table a system language selects, if any.
    static bool LanguageForSystem(SystemLanguage system, LanguageType& out);

    void Awake() override;

private:
    LanguageType m_choice = LanguageType::Chinese;
    std::string m_logText;
};

}  // namespace wr
