#pragma once
// The base of the full-screen views opened over a scene (confirmation, number gate, promotion).
// Its one job: when the view starts, switch on the parts that belong to the current language.
// Each language has a list of objects (texts, pictures) that the template keeps inactive.

#include "engine/scene/Component.h"

#include <array>
#include <string>
#include <vector>

namespace wr {

class ViewBase : public Component {
    WR_COMPONENT(ViewBase, Component)
public:
    using ObjectList = std::vector<Ref<SceneObject>>;

    /// The two-letter code of the language applied; "CN" until the view starts.
    std::string language = "CN";

    // The parts of each language, in language order.
    ObjectList _Chinese, _ChineseTr, _Japanese, _Korean, _Spanish, _Russian, _French, _German, _Danish, _English, _Polish,
        _Finnish, _Norwegian, _Portuguese, _Swedish, _Thai, _Turkish, _Itanlian, _Indonesian, _Vietnamese, _Ukrainian, _Arabic,
        _Dutch, _Persian, _Hindi, _Malay;

    static constexpr int kLanguageCount = 26;
    /// The lists by language value, for loops and the field table.
    static const std::array<ObjectList ViewBase::*, kLanguageCount>& LanguageLists();
    /// Field names of the lists, by language value.
    static const std::array<const char*, kLanguageCount>& LanguageListNames();

    /// A derived view that overrides Start calls this (or ApplyLanguage) itself.
    void Start() override;
    /// Sets `language` and activates the current language's objects; the others stay as they are.
    virtual void ApplyLanguage();

    /// The back key is about to destroy this view (it is the topmost): undo what the view holds
    /// beyond itself, such as a stopped game clock or a paused promotion cycle.
    virtual void OnBackKeyClose() {}

    /// The bare code of a language value: the language table's code without its "not supported
    /// yet" suffix; "EN" for English and for anything outside the table.
    static std::string CodeFor(int languageValue);
};

}  // namespace wr
