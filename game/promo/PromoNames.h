#pragma once
// Picture names from the promotion server decide file paths in the cache, so they are checked
// before anything is requested or written; and the missing lists that remember failed pictures
// as a text of entries, each followed by the separator.

#include <string>
#include <string_view>
#include <vector>

namespace wr {

namespace PromoNames {

/// Longest picture name accepted, in bytes.
inline constexpr size_t kMaxNameBytes = 200;

/// The part before the first "." is empty (".png"): such a name is skipped without a word.
bool HasEmptyStem(std::string_view fileName);
/// A plain file name: no path separator, no "..", no drive or stream colon, no control
/// character or NUL, no list separator, at most kMaxNameBytes, and a save name that is not empty.
/// False with the reason.
bool IsSafe(std::string_view fileName, std::string& reason);
/// The name a picture is saved under: the part before the first "?" when the name carries a
/// "?t=" query, else the name itself.
std::string SaveName(std::string_view fileName);

}  // namespace PromoNames

namespace MissingList {

inline constexpr char kSeparator = '|';

/// The entries of a stored value in order, empty pieces dropped.
std::vector<std::string> Split(std::string_view value);
/// The value with the name appended when no entry equals it; `added` tells whether it was.
std::string WithAdded(std::string_view value, std::string_view name, bool& added);
/// The value without every entry equal to the name (entries that only end alike stay).
std::string WithRemoved(std::string_view value, std::string_view name);

}  // namespace MissingList

}  // namespace wr
