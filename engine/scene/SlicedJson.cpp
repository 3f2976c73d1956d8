/*
 * Turns JSON text into a document through repeated calls to Step, with m_at as the read position
 * and m_open as the stack of containers still being filled. Each round closes the innermost
 * container, parses one complete value through the library, or opens a container too large for
 * that. Attach puts a finished value into the container on top of the stack, or makes it the
 * result when the stack is empty. Any error goes through Fail, which ends the parse for good.
 */
#include "engine/scene/SlicedJson.h"

#include <SDL.h>

namespace wr {

SlicedJson::SlicedJson(std::string text) : m_text(std::move(text)) {}

float SlicedJson::Progress() const {
    // Tested first because the text is dropped after a successful parse, leaving nothing to divide
    // by.
    if (m_done) return 1;
    return m_text.empty() ? 0.0f : static_cast<float>(m_at) / static_cast<float>(m_text.size());
}

void SlicedJson::SkipSpace() {
    while (m_at < m_text.size() && (m_text[m_at] == ' ' || m_text[m_at] == '\n' || m_text[m_at] == '\r' || m_text[m_at] == '\t'))
        ++m_at;
}

// Returns true because Step's result means "finished", not "succeeded"; Failed() tells the two
// apart by the error text.
bool SlicedJson::Fail(const std::string& why) {
    m_error = why + " at byte " + std::to_string(m_at);
    m_done = true;
    return true;
}

// Needs m_at to be inside the text. The limit applies to objects and arrays only: a 20 KB string
// is still returned whole, since a scalar cannot be filled in parts.
size_t SlicedJson::SmallValueEnd(size_t limit) const {
    const size_t end = std::min(m_text.size(), m_at + limit);
    const char c = m_text[m_at];
    if (c != '{' && c != '[') {
        // A scalar: a string runs to its closing quote, anything else to the next delimiter.
        if (c == '"') {
            for (size_t i = m_at + 1; i < m_text.size(); ++i) {
                if (m_text[i] == '\\') {
                    // Steps over the escaped character, so an escaped quote does not end the
                    // string.
                    ++i;
                } else if (m_text[i] == '"') {
                    return i + 1;
                }
            }
            return std::string::npos;
        }
        size_t i = m_at;
        while (i < m_text.size() && m_text[i] != ',' && m_text[i] != '}' && m_text[i] != ']' && m_text[i] != ' ' &&
               m_text[i] != '\n' && m_text[i] != '\r' && m_text[i] != '\t')
            ++i;
        return i;
    }
    // Counts both bracket kinds together and ignores those inside strings: "[1,[2]]" goes 1, 2, 1,
    // 0 and returns 7. A mismatched pair such as "[1}" passes here and is rejected by the
    // library's parse.
    int depth = 0;
    bool inString = false;
    for (size_t i = m_at; i < end; ++i) {
        const char ch = m_text[i];
        if (inString) {
            if (ch == '\\')
                ++i;
            else if (ch == '"')
                inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '{' || ch == '[') {
            ++depth;
        } else if (ch == '}' || ch == ']') {
            if (--depth == 0) return i + 1;
        }
    }
    return std::string::npos;
}

bool SlicedJson::ReadKey(std::string& key) {
    if (m_at >= m_text.size() || m_text[m_at] != '"') return false;
    const size_t end = SmallValueEnd(m_text.size());
    if (end == std::string::npos) return false;
    try {
        // The library decodes the escapes in the name. m_at moves only on success, so an error
        // reports where the name starts.
        key = nlohmann::json::parse(m_text.begin() + static_cast<long>(m_at), m_text.begin() + static_cast<long>(end))
                  .get<std::string>();
    } catch (const std::exception&) {
        return false;
    }
    m_at = end;
    return true;
}

void SlicedJson::Attach(nlohmann::json value, std::string key) {
    if (m_open.empty()) {
        m_result = std::move(value);
        m_topDone = true;
        return;
    }
    Open& parent = m_open.back();
    // A repeated member name overwrites the earlier value.
    if (parent.value.is_object())
        parent.value[key] = std::move(value);
    else
        parent.value.push_back(std::move(value));
}

bool SlicedJson::Step(uint64_t deadline) {
    while (!m_done) {
        SkipSpace();
        if (m_topDone) {
            // The top value is complete: only space may follow.
            if (m_at != m_text.size()) return Fail("unexpected text after the document");
            m_done = true;
            break;
        }
        std::string key;
        if (!m_open.empty()) {
            Open& top = m_open.back();
            const char close = top.value.is_object() ? '}' : ']';
            if (m_at >= m_text.size()) return Fail("unexpected end of the document");
            if (m_text[m_at] == close) {
                ++m_at;
                // The container leaves the stack before Attach runs, because Attach adds to
                // whatever is on top, which must now be the parent.
                Open done = std::move(m_open.back());
                m_open.pop_back();
                Attach(std::move(done.value), std::move(done.key));
                continue;
            }
            // A comma is required before every member but the first. After a comma the closing
            // bracket is no longer accepted, so "[1,]" fails when a value is read.
            if (!top.first) {
                if (m_text[m_at] != ',') return Fail("expected ',' or the end of the container");
                ++m_at;
                SkipSpace();
            }
            top.first = false;
            if (top.value.is_object()) {
                if (!ReadKey(key)) return Fail("expected a member name");
                SkipSpace();
                if (m_at >= m_text.size() || m_text[m_at] != ':') return Fail("expected ':'");
                ++m_at;
                SkipSpace();
            }
        }
        // SmallValueEnd reads the character at m_at without a check of its own.
        if (m_at >= m_text.size()) return Fail("unexpected end of the document");
        const size_t end = SmallValueEnd(kPieceBytes);
        if (end != std::string::npos) {
            nlohmann::json v;
            try {
                v = nlohmann::json::parse(m_text.begin() + static_cast<long>(m_at), m_text.begin() + static_cast<long>(end));
            } catch (const std::exception& e) {
                // m_at still marks the start of the piece, while a position inside the library's
                // message counts from that start.
                return Fail(e.what());
            }
            m_at = end;
            Attach(std::move(v), std::move(key));
        } else if (m_text[m_at] == '{' || m_text[m_at] == '[') {
            Open o{m_text[m_at] == '{' ? nlohmann::json::object() : nlohmann::json::array(), std::move(key)};
            ++m_at;
            m_open.push_back(std::move(o));
            if (m_open.size() > 512) return Fail("nested too deep");
        } else {
            return Fail("a value that does not end");
        }
        // Checked after the work, so a call with a deadline already past still parses one value or
        // opens one container, and repeated calls finish.
        if (SDL_GetPerformanceCounter() >= deadline) break;
    }
    if (m_done && !Failed()) m_text = {};
    return m_done;
}

}  // namespace wr
