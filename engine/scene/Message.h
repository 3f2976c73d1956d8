/*
 * Holds the one optional value that travels with a named message and converts it on reading, so
 * sender and receiver need not agree on the exact type.
 */
#pragma once
// The optional argument of a message sent by name.

#include <string>
#include <variant>

namespace wr {

struct MessageArg {
    std::variant<std::monostate, int, float, std::string> value;

    MessageArg() = default;
    MessageArg(int v) : value(v) {}                       // NOLINT: arguments convert implicitly at the call site
    MessageArg(float v) : value(v) {}                     // NOLINT
    MessageArg(const char* v) : value(std::string(v)) {}  // NOLINT
    MessageArg(std::string v) : value(std::move(v)) {}    // NOLINT

    bool IsEmpty() const { return std::holds_alternative<std::monostate>(value); }
    // A float is cut toward zero (2.9 gives 2); text and an empty argument give 0, and text is not
    // parsed.
    int AsInt() const {
        if (auto* i = std::get_if<int>(&value)) return *i;
        if (auto* f = std::get_if<float>(&value)) return static_cast<int>(*f);
        return 0;
    }
    float AsFloat() const {
        if (auto* f = std::get_if<float>(&value)) return *f;
        if (auto* i = std::get_if<int>(&value)) return static_cast<float>(*i);
        return 0;
    }
    // Floats come out with six decimals, so 1.5f reads as "1.500000"; an empty argument gives an
    // empty string.
    std::string AsString() const {
        if (auto* s = std::get_if<std::string>(&value)) return *s;
        if (auto* i = std::get_if<int>(&value)) return std::to_string(*i);
        if (auto* f = std::get_if<float>(&value)) return std::to_string(*f);
        return {};
    }
};

}  // namespace wr
