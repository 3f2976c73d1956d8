/*
 * Switches on the objects of the current language when a view starts. ApplyLanguage takes the
 * language value from MgrLanguage, stores its code and activates the matching object list. The
 * value is the shared index into three parallel tables: field names, fallback codes and member
 * lists. Without a language manager, or with a value outside the tables, the view shows English.
 */
#include "game/app/ViewBase.h"

#include "game/app/App.h"
#include "game/app/MgrLanguage.h"

namespace wr {

namespace {

// Order matters: index 9 is "_English" here, "EN" in kCodes and &ViewBase::_English in
// LanguageLists. A new language goes at the same index in all three; an entry left out would still
// compile and leave a null at the end.
constexpr std::array<const char*, ViewBase::kLanguageCount> kListNames = {
    "_Chinese",    "_ChineseTr",  "_Japanese",  "_Korean",    "_Spanish",    "_Russian", "_French", "_German",  "_Danish",
    "_English",    "_Polish",     "_Finnish",   "_Norwegian", "_Portuguese", "_Swedish", "_Thai",   "_Turkish", "_Itanlian",
    "_Indonesian", "_Vietnamese", "_Ukrainian", "_Arabic",    "_Dutch",      "_Persian", "_Hindi",  "_Malay"};

// The language table's codes, kept here too so a view shows sensibly before the root exists.
constexpr std::array<const char*, ViewBase::kLanguageCount> kCodes = {"CN", "HK", "JA", "KO", "ES", "RU", "FR", "DE", "DA",
                                                                      "EN", "PL", "FI", "NO", "PT", "SE", "TH", "TR", "IT",
                                                                      "ID", "VN", "UK", "SA", "NL", "FA", "HI", "MY"};

constexpr const char* kNotSupportedSuffix = "(暂不支持)";
constexpr int kEnglish = static_cast<int>(LanguageType::English);

}  // namespace

// Pointers to members let one static table serve every view; ApplyLanguage binds an entry to its
// own object with this->*.
const std::array<ViewBase::ObjectList ViewBase::*, ViewBase::kLanguageCount>& ViewBase::LanguageLists() {
    static const std::array<ObjectList ViewBase::*, kLanguageCount> lists = {
        &ViewBase::_Chinese,   &ViewBase::_ChineseTr, &ViewBase::_Japanese,  &ViewBase::_Korean,     &ViewBase::_Spanish,
        &ViewBase::_Russian,   &ViewBase::_French,    &ViewBase::_German,    &ViewBase::_Danish,     &ViewBase::_English,
        &ViewBase::_Polish,    &ViewBase::_Finnish,   &ViewBase::_Norwegian, &ViewBase::_Portuguese, &ViewBase::_Swedish,
        &ViewBase::_Thai,      &ViewBase::_Turkish,   &ViewBase::_Itanlian,  &ViewBase::_Indonesian, &ViewBase::_Vietnamese,
        &ViewBase::_Ukrainian, &ViewBase::_Arabic,    &ViewBase::_Dutch,     &ViewBase::_Persian,    &ViewBase::_Hindi,
        &ViewBase::_Malay};
    return lists;
}

const std::array<const char*, ViewBase::kLanguageCount>& ViewBase::LanguageListNames() { return kListNames; }

WR_REGISTER_COMPONENT(ViewBase) {
    t.Field("language", &ViewBase::language);
    for (int i = 0; i < ViewBase::kLanguageCount; ++i)
        t.Field(kListNames[static_cast<size_t>(i)], ViewBase::LanguageLists()[static_cast<size_t>(i)]);
}

std::string ViewBase::CodeFor(int languageValue) {
    if (languageValue < 0 || languageValue >= kLanguageCount || languageValue == kEnglish) return "EN";
    std::string code = kCodes[static_cast<size_t>(languageValue)];
    // A language table shorter than the value leaves the built-in code in place.
    if (MgrLanguage* l = App::Language(); l && static_cast<size_t>(languageValue) < l->tlanguages.size())
        code = l->tlanguages[static_cast<size_t>(languageValue)];
    // Cuts from the suffix to the end, so an entry "XX(暂不支持)" gives "XX".
    if (const size_t at = code.find(kNotSupportedSuffix); at != std::string::npos) code.erase(at);
    return code;
}

void ViewBase::Start() { ApplyLanguage(); }

void ViewBase::ApplyLanguage() {
    MgrLanguage* l = App::Language();
    int value = l ? static_cast<int>(l->CurrentLanguage()) : kEnglish;
    // CodeFor checks its own argument, but the list lookup below indexes with this value directly.
    if (value < 0 || value >= kLanguageCount) value = kEnglish;
    language = CodeFor(value);
    for (const Ref<SceneObject>& o : this->*LanguageLists()[static_cast<size_t>(value)])
        if (o) o->SetActive(true);
}

}  // namespace wr
