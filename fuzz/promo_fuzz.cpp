// Feeds arbitrary bytes to the readers of what the promotion server sends: both catalogue
// records, the picture-name check and the missing lists built from the names. Besides the
// sanitizers' own checks it asserts the promises the sync relies on.

#include "game/promo/AdMessage.h"
#include "game/promo/PromoNames.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

void Names(std::string_view text) {
    using namespace wr;
    // The text as a stored list, and its first entry as a name to add and remove.
    const auto entries = MissingList::Split(text);
    for (const auto& e : entries) Check(!e.empty() && e.find(MissingList::kSeparator) == std::string::npos);
    const std::string name = entries.empty() ? std::string(text.substr(0, 40)) : entries.front();
    std::string reason;
    const bool safe = PromoNames::IsSafe(name, reason);
    if (safe) {
        Check(name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
              name.find("..") == std::string::npos);
        Check(name.size() <= PromoNames::kMaxNameBytes && name.find('\0') == std::string::npos);
        const std::string save = PromoNames::SaveName(name);
        Check(!save.empty() || PromoNames::HasEmptyStem(name));
        Check(name.rfind(save, 0) == 0);
        // A safe name is one entry: added, it comes back whole, and removed, it is gone.
        bool added = false;
        const std::string with = MissingList::WithAdded(text, name, added);
        const auto after = MissingList::Split(with);
        Check(!after.empty() && (!added || after.back() == name));
        for (const auto& e : MissingList::Split(MissingList::WithRemoved(with, name))) Check(e != name);
    } else {
        Check(!reason.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    wr::AdMessage ad;
    if (!wr::AdMessage::Read(text, ad, error)) Check(!error.empty());
    wr::AiAdMessage top;
    if (!wr::AiAdMessage::Read(text, top, error)) Check(!error.empty());
    // Every picture name of a catalogue goes through the same checks the sync uses.
    for (const auto& r : ad.ADItemMessages) {
        Names(r.IconAdTexName + ".png");
        Names(r.BigAdTexName + ".jpg");
    }
    Names(text);
    return 0;
}
