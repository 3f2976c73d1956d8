/*
 * Turns the enumerator text that WR_ENUM stringises into a list of names, cut at commas and kept
 * in declaration order.
 */
#include "engine/core/Enum.h"

namespace wr::detail {

std::vector<std::string> SplitEnumNames(const char* text) {
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = text;; ++p) {
        if (*p == ',' || *p == '\0') {
            // Values may carry "= n"; keep only the name.
            auto eq = cur.find('=');
            // "A = 0, B" yields "A" and "B": the cut leaves "A ", and the loop below trims its
            // trailing space.
            if (eq != std::string::npos) cur.resize(eq);
            while (!cur.empty() && (cur.back() == ' ' || cur.back() == '\n')) cur.pop_back();
            size_t s = cur.find_first_not_of(" \n\t");
            out.push_back(s == std::string::npos ? std::string() : cur.substr(s));
            cur.clear();
            if (*p == '\0') break;
        } else {
            cur += *p;
        }
    }
    return out;
}

}  // namespace wr::detail
