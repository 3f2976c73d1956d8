#pragma once
// Parses a JSON text a slice at a time. Values that fit in a few kilobytes are handed whole to the
// JSON library; larger objects and arrays are opened and filled member by member, so no slice
// holds more than one small value's parse and a 500 KB template spreads over as many frames as
// it needs.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace wr {

class SlicedJson {
public:
    explicit SlicedJson(std::string text);
    /// Parses until done or until SDL_GetPerformanceCounter() passes the deadline; true once done
    /// (parsed or failed).
    bool Step(uint64_t deadlineTicks);
    bool Failed() const { return !m_error.empty(); }
    /// Why it failed, with the byte offset.
    const std::string& Error() const { return m_error; }
    /// Fraction of the text read, 0..1.
    float Progress() const;
    /// The document once done without failure.
    nlohmann::json& Result() { return m_result; }

    /// Values of at most this many bytes are parsed in one piece.
    static constexpr size_t kPieceBytes = 8 * 1024;

private:
    struct Open {
        nlohmann::json value;
        std::string key;  // the member of the parent this one becomes
        bool first = true;
    };
    void SkipSpace();
    bool Fail(const std::string& why);
    /// The end of the value starting at m_at if it ends within `limit` bytes, else npos.
    size_t SmallValueEnd(size_t limit) const;
    bool ReadKey(std::string& key);
    void Attach(nlohmann::json value, std::string key);

    std::string m_text;
    size_t m_at = 0;
    std::vector<Open> m_open;
    nlohmann::json m_result;
    std::string m_error;
    bool m_done = false;
    bool m_topDone = false;
};

}  // namespace wr
