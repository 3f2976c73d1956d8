/*
 * Checks picture names, derives the name each is saved under and edits the text lists of missing
 * pictures. The separator ties the two halves together: IsSafe refuses a name that holds it, so an
 * accepted name always stays one whole entry in Split. The functions keep no state and return new
 * strings.
 */
#include "game/promo/PromoNames.h"

namespace wr {

namespace PromoNames {

// Without a dot, find gives npos and the whole name counts as the stem, so "train" passes while
// ".png" and "" do not.
bool HasEmptyStem(std::string_view fileName) { return fileName.substr(0, fileName.find('.')).empty(); }

bool IsSafe(std::string_view name, std::string& reason) {
    if (name.empty()) {
        reason = "the name is empty";
        return false;
    }
    if (name.size() > kMaxNameBytes) {
        reason = "the name is " + std::to_string(name.size()) + " bytes long";
        return false;
    }
    for (char c : name) {
        // Where char is signed, the bytes of a non-ASCII letter are negative and would wrongly
        // count as control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            reason = "the name holds a control character";
            return false;
        }
        if (c == '/' || c == '\\') {
            reason = "the name holds a path separator";
            return false;
        }
        // Drive letters ("C:x.png") and alternate streams ("x.png:y") alike.
        if (c == ':') {
            reason = "the name holds a colon";
            return false;
        }
        if (c == MissingList::kSeparator) {
            reason = "the name holds the list separator";
            return false;
        }
    }
    // Only neighbouring dots are refused: "a.b.png" passes, "a..png" does not.
    if (name.find("..") != std::string_view::npos) {
        reason = "the name holds \"..\"";
        return false;
    }
    // "?t=1.png" would be saved under no name at all: the folder itself.
    if (SaveName(name).empty()) {
        reason = "the name leaves nothing to save the picture under";
        return false;
    }
    return true;
}

std::string SaveName(std::string_view fileName) {
    if (fileName.find("?t=") == std::string_view::npos) return std::string(fileName);
    // The cut is at the first "?", wherever "?t=" stands: "a.png?v=2?t=1" becomes "a.png", while
    // "a.png?v=2" is kept whole.
    return std::string(fileName.substr(0, fileName.find('?')));
}

}  // namespace PromoNames

namespace MissingList {

std::vector<std::string> Split(std::string_view value) {
    std::vector<std::string> out;
    size_t start = 0;
    // After a closing separator, start equals the size; the last piece is then empty and dropped.
    // "a.png||b.png|" gives two entries.
    while (start <= value.size()) {
        const size_t end = value.find(kSeparator, start);
        const std::string_view piece = value.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!piece.empty()) out.emplace_back(piece);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

std::string WithAdded(std::string_view value, std::string_view name, bool& added) {
    added = false;
    // Whole entries are compared, so "train.png" is still added to "bigtrain.png|".
    for (const std::string& e : Split(value))
        if (e == name) return std::string(value);
    added = true;
    std::string out(value);
    if (!out.empty() && out.back() != kSeparator) out += kSeparator;  // a value cut short keeps its last entry whole
    out.append(name);
    out += kSeparator;
    return out;
}

std::string WithRemoved(std::string_view value, std::string_view name) {
    // The text is rebuilt from its entries, so empty pieces vanish and each entry left ends with a
    // separator: "a|b" without "b" is "a|".
    std::string out;
    for (const std::string& e : Split(value)) {
        if (e == name) continue;
        out += e;
        out += kSeparator;
    }
    return out;
}

}  // namespace MissingList

}  // namespace wr
