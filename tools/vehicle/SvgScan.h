#pragma once
// Just enough XML for the vehicle art: the root <svg> element, its top-level children with their
// byte ranges, and every element and attribute name below them, so the tool can check what the
// art may contain and re-use the drawing unchanged inside another picture.
#include <map>
#include <string>
#include <vector>

namespace wr::tools {

struct SvgElement {
    std::string tag;                                ///< "g", "defs", "path" ...
    std::map<std::string, std::string> attributes;  ///< raw values, entities left as written
    size_t begin = 0;                               ///< offset of '<'
    size_t end = 0;                                 ///< one past the closing '>'
    int line = 1;                                   ///< line of '<', for messages
};

struct SvgDocument {
    SvgElement root;                      ///< the <svg> element itself
    size_t innerBegin = 0, innerEnd = 0;  ///< the text between <svg ...> and </svg>
    std::vector<SvgElement> topLevel;     ///< direct children of the root, in order
    std::vector<SvgElement> all;          ///< every element below the root (not the root), in order
};

/// Reads the structure of an SVG text. Returns false with a message (with a line number) when
/// the text is not well-formed XML or its root is not <svg>.
bool ScanSvg(const std::string& text, SvgDocument& out, std::string& error);

}  // namespace wr::tools
