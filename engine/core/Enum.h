#pragma once
// Enumerations whose value names are known at run time, so scene files can name values
// ("GoogleFree") and logs can print them.
//   WR_ENUM(ExportType, GoogleFree, GooglePaid)
// declares `enum class ExportType` and its name table, found by EnumNames(ExportType{}).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace wr::detail {
std::vector<std::string> SplitEnumNames(const char* text);
}

#define WR_ENUM(Name, ...)                                                                        \
    enum class Name { __VA_ARGS__ };                                                              \
    inline const std::vector<std::string>& EnumNames(Name) {                                      \
        static const std::vector<std::string> names = ::wr::detail::SplitEnumNames(#__VA_ARGS__); \
        return names;                                                                             \
    }

namespace wr {

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    EnumNames(e);
};

template <NamedEnum E>
std::string EnumName(E e) {
    const auto& names = EnumNames(E{});
    const auto i = static_cast<size_t>(e);
    return i < names.size() ? names[i] : std::to_string(static_cast<int>(e));
}

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name) {
    const auto& names = EnumNames(E{});
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<E>(i);
    return std::nullopt;
}

template <NamedEnum E>
int EnumCount() {
    return static_cast<int>(EnumNames(E{}).size());
}

}  // namespace wr
