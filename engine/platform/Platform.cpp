/*
 * Answers the game's questions about the device from static state that setters can override. The
 * language comes from a forced value if there is one, otherwise from SDL's first preferred locale,
 * mapped through a table of codes. Web addresses pass a scheme check and are recorded before SDL
 * is asked to open them. Quitting is only a flag that other code has to poll.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Check.h"
#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace wr {
namespace {

// Language codes by their ISO 639-1 letters; Chinese also looks at the region.
const std::pair<const char*, SystemLanguage> kLanguageCodes[] = {
    {"af", SystemLanguage::Afrikaans},     {"ar", SystemLanguage::Arabic},        {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian},    {"bg", SystemLanguage::Bulgarian},     {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},         {"da", SystemLanguage::Danish},        {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},       {"et", SystemLanguage::Estonian},      {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},       {"fr", SystemLanguage::French},        {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},         {"he", SystemLanguage::Hebrew},        {"hu", SystemLanguage::Hungarian},
    {"is", SystemLanguage::Icelandic},     {"id", SystemLanguage::Indonesian},    {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},      {"ko", SystemLanguage::Korean},        {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian},    {"nb", SystemLanguage::Norwegian},     {"nn", SystemLanguage::Norwegian},
    {"no", SystemLanguage::Norwegian},     {"pl", SystemLanguage::Polish},        {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},      {"ru", SystemLanguage::Russian},       {"sh", SystemLanguage::SerboCroatian},
    {"sr", SystemLanguage::SerboCroatian}, {"hr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
    {"sl", SystemLanguage::Slovenian},     {"es", SystemLanguage::Spanish},       {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},          {"tr", SystemLanguage::Turkish},       {"uk", SystemLanguage::Ukrainian},
    {"vi", SystemLanguage::Vietnamese},    {"hi", SystemLanguage::Hindi},         {"fa", SystemLanguage::Persian},
    {"ms", SystemLanguage::Malay},
};

}  // namespace

// "/data//" becomes "/data", while "/" alone stays, since the size test keeps the last character.
void Platform::SetPersistentDataPath(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    s_dataPath = std::move(p);
}

// Lower-cases the code and turns '-' into '_', then splits at the first '_': "zh-Hant-TW" gives
// "zh" and "hant_tw". Other languages ignore the region, so "pt_BR" is Portuguese. An empty or
// unlisted code gives Unknown.
SystemLanguage Platform::LanguageFromLocale(const std::string& codeIn) {
    std::string code;
    for (char ch : codeIn) code += ch == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    const std::string lang = code.substr(0, code.find('_'));
    const std::string region = code.find('_') == std::string::npos ? "" : code.substr(code.find('_') + 1);
    if (lang == "zh") {
        // The prefix test catches a script followed by a region, such as "hant_tw". Any other
        // region, "cn" or "hans_tw" for example, falls through to Simplified, and a bare "zh"
        // stays plain Chinese.
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant" || region.rfind("hant", 0) == 0)
            return SystemLanguage::ChineseTraditional;
        if (region.empty()) return SystemLanguage::Chinese;
        return SystemLanguage::ChineseSimplified;
    }
    for (auto& [c, l] : kLanguageCodes)
        if (lang == c) return l;
    return SystemLanguage::Unknown;
}

// Chinese is missing from the table because its region decides, so its two codes are put in front
// by hand; new table rows show up here by themselves.
std::string Platform::LanguageCodes() {
    std::string out = "zh_CN, zh_TW";
    for (auto& [c, l] : kLanguageCodes) out += std::string(", ") + c;
    return out;
}

// A language set by hand wins. English stands in only when SDL offers no locale; a locale whose
// code is not in the table gives Unknown. Nothing is cached, so each call without a set language
// asks SDL again.
SystemLanguage Platform::GetSystemLanguage() {
    if (s_languageSet) return s_language;
    SystemLanguage result = SystemLanguage::English;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            std::string code = locales[0].language;
            if (locales[0].country) code += std::string("_") + locales[0].country;
            result = LanguageFromLocale(code);
        }
        // The list belongs to the caller, and its strings go with it, which is why the code was
        // copied out first.
        SDL_free(locales);
    }
    return result;
}

bool Platform::OpenURL(const std::string& url) {
    // Only web and store addresses leave the game; anything else could start a program.
    const bool allowed = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0 || url.rfind("market://", 0) == 0 ||
                         url.rfind("itms-apps://", 0) == 0 || url.rfind("mailto:", 0) == 0;
    WR_FAIL_IF_V(!allowed || url.find_first_of("\r\n") != std::string::npos, false, "refused to open \"{}\"", url);
    // Recorded before opening, so LastOpenedURL also holds an accepted address that SDL then fails
    // to open; a refused one leaves the previous value.
    s_lastUrl = url;
    TraceAt("url open " + url);
    if (!s_openUrlEnabled) {
        Log::Info("open url: {}", url);
        return true;
    }
    WR_FAIL_IF_V(SDL_OpenURL(url.c_str()) != 0, false, "cannot open {}: {}", url, SDL_GetError());
    return true;
}

void Platform::Quit() { s_quit = true; }

// Clearing the set flag makes GetSystemLanguage ask SDL again, whatever s_language holds. Dropping
// the provider brings the stored reachability back into use. Both paths and the switch for opening
// addresses keep their values.
void Platform::Reset() {
    s_platform = RuntimePlatform::LinuxPlayer;
    s_language = SystemLanguage::English;
    s_languageSet = false;
    s_reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    s_reachabilityProvider = nullptr;
    s_lastUrl.clear();
    s_quit = false;
    s_targetFrameRate = -1;
}

}  // namespace wr
