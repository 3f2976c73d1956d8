/*
 * Reads an SVG text in one pass from left to right and records where its elements begin and end.
 * ScanSvg clears the result and hands the text to a Scanner, whose Run jumps from one '<' to the
 * next and keeps a stack of open elements. The helpers share the position m_pos: they move it past
 * what they accept, or write a message with a line number and return false, which Run passes
 * straight on. Text between tags is passed over unread.
 */
#include "vehicle/SvgScan.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace wr::tools {

namespace {

class Scanner {
public:
    explicit Scanner(const std::string& text) : m_text(text) {}

    // For <svg><g><path/></g></svg> the inner text is 5 to 19, g spans 5 to 19 and path 8 to 15.
    // Both go into all, and g alone into topLevel.
    bool Run(SvgDocument& out, std::string& error) {
        struct Open {
            std::string tag;
            // An index rather than a pointer, because out.all may move its elements as it grows.
            size_t index;  // into out.all, or npos for the root
        };
        std::vector<Open> stack;
        bool haveRoot = false;
        while (m_pos < m_text.size()) {
            size_t lt = m_text.find('<', m_pos);
            if (lt == std::string::npos) break;
            m_pos = lt;
            // Comments and CDATA must be tested before the plain "<!" below, which would match
            // them too and stop at the first '>' inside them.
            if (Starts("<!--")) {
                if (!SkipPast("-->", error)) return false;
            } else if (Starts("<![CDATA[")) {
                if (!SkipPast("]]>", error)) return false;
            } else if (Starts("<?")) {
                if (!SkipPast("?>", error)) return false;
            } else if (Starts("<!")) {
                if (!SkipPast(">", error)) return false;
            } else if (Starts("</")) {
                const size_t begin = m_pos;
                m_pos += 2;
                std::string tag = Name();
                SkipSpace();
                if (!Expect('>', error)) return false;
                if (stack.empty() || stack.back().tag != tag)
                    return Fail(error, begin, fmt::format("</{}> does not close an open element", tag));
                // Copied, since pop_back destroys the entry.
                const Open open = stack.back();
                stack.pop_back();
                if (open.index == std::string::npos) {
                    out.innerEnd = begin;
                    out.root.end = m_pos;
                } else {
                    out.all[open.index].end = m_pos;
                    // With the root alone left on the stack, the closed element was its direct
                    // child. It is copied here, once its end is known.
                    if (stack.size() == 1) out.topLevel.push_back(out.all[open.index]);
                }
            } else {
                SvgElement e;
                e.begin = m_pos;
                e.line = LineAt(m_pos);
                ++m_pos;
                e.tag = Name();
                if (e.tag.empty()) return Fail(error, e.begin, "an element without a name");
                bool selfClosing = false;
                if (!Attributes(e, selfClosing, error)) return false;
                if (!haveRoot) {
                    if (e.tag != "svg") return Fail(error, e.begin, fmt::format("the root element is <{}>, not <svg>", e.tag));
                    haveRoot = true;
                    out.root = e;
                    out.innerBegin = m_pos;
                    if (selfClosing) return Fail(error, e.begin, "the <svg> element is empty");
                    stack.push_back({"svg", std::string::npos});
                    continue;
                }
                // The root's closing tag has emptied the stack, so a second root or a stray
                // element ends up here.
                if (stack.empty()) return Fail(error, e.begin, "content after the end of <svg>");
                // Final for a self-closing element; for others it marks the end of the opening tag
                // until the closing tag overwrites it.
                e.end = m_pos;
                out.all.push_back(e);
                if (selfClosing) {
                    if (stack.size() == 1) out.topLevel.push_back(e);
                } else {
                    stack.push_back({e.tag, out.all.size() - 1});
                }
            }
        }
        if (!haveRoot) return Fail(error, 0, "no <svg> element");
        if (!stack.empty()) return Fail(error, m_text.size(), fmt::format("<{}> is never closed", stack.back().tag));
        return true;
    }

private:
    // Near the end of the text the comparison sees a shorter piece and fails, so no length check
    // is needed. m_pos must not lie beyond the end, or compare throws.
    bool Starts(const char* s) const { return m_text.compare(m_pos, std::char_traits<char>::length(s), s) == 0; }

    bool SkipPast(const char* end, std::string& error) {
        const size_t at = m_text.find(end, m_pos);
        if (at == std::string::npos) return Fail(error, m_pos, fmt::format("no closing \"{}\"", end));
        m_pos = at + std::char_traits<char>::length(end);
        return true;
    }

    // Returns an empty string and stays put when no name character follows; the callers turn that
    // into an error.
    std::string Name() {
        const size_t start = m_pos;
        while (m_pos < m_text.size()) {
            // The cast keeps bytes above 127 from reaching isalnum as negative values, which is
            // undefined.
            const unsigned char c = static_cast<unsigned char>(m_text[m_pos]);
            if (std::isalnum(c) || c == '_' || c == '-' || c == ':' || c == '.')
                ++m_pos;
            else
                break;
        }
        return m_text.substr(start, m_pos - start);
    }

    void SkipSpace() {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos]))) ++m_pos;
    }

    bool Expect(char c, std::string& error) {
        if (m_pos >= m_text.size() || m_text[m_pos] != c) return Fail(error, m_pos, fmt::format("expected '{}'", c));
        ++m_pos;
        return true;
    }

    // Starts right after the tag name and leaves m_pos one past the closing '>', which Run takes
    // as the end of the tag.
    bool Attributes(SvgElement& e, bool& selfClosing, std::string& error) {
        for (;;) {
            SkipSpace();
            if (m_pos >= m_text.size()) return Fail(error, e.begin, fmt::format("<{}> is cut off", e.tag));
            if (m_text[m_pos] == '>') {
                ++m_pos;
                return true;
            }
            if (Starts("/>")) {
                m_pos += 2;
                selfClosing = true;
                return true;
            }
            const size_t at = m_pos;
            std::string name = Name();
            if (name.empty()) return Fail(error, at, fmt::format("a bad attribute in <{}>", e.tag));
            SkipSpace();
            if (!Expect('=', error)) return false;
            SkipSpace();
            if (m_pos >= m_text.size() || (m_text[m_pos] != '"' && m_text[m_pos] != '\''))
                return Fail(error, at, fmt::format("attribute \"{}\" has no quoted value", name));
            const char quote = m_text[m_pos++];
            // Searching for the same quote character lets the value hold the other quote as well
            // as '<' and '>'.
            const size_t close = m_text.find(quote, m_pos);
            if (close == std::string::npos) return Fail(error, at, fmt::format("attribute \"{}\" is never closed", name));
            if (e.attributes.count(name)) return Fail(error, at, fmt::format("attribute \"{}\" given twice", name));
            e.attributes[name] = m_text.substr(m_pos, close - m_pos);
            m_pos = close + 1;
        }
    }

    int LineAt(size_t pos) const {
        return 1 + static_cast<int>(std::count(m_text.begin(), m_text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
    }

    bool Fail(std::string& error, size_t pos, const std::string& what) const {
        // Clamped because LineAt must not count beyond the end of the text.
        error = fmt::format("line {}: {}", LineAt(std::min(pos, m_text.size())), what);
        return false;
    }

    // Not a copy: the text must outlive the scanner, which here lives for a single call.
    const std::string& m_text;
    size_t m_pos = 0;
};

}  // namespace

bool ScanSvg(const std::string& text, SvgDocument& out, std::string& error) {
    // A reused document would otherwise keep the elements of its last scan. After a failure it
    // holds what was read up to the error.
    out = {};
    return Scanner(text).Run(out, error);
}

}  // namespace wr::tools
