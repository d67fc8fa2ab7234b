#include "story/MessageLayout.h"

#include "engine/render/TextLayout.h"

namespace {

std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

const MessageLayout& MessageLayout::forTextSize(bool large) {
    return large ? largeMessageLayout : normalMessageLayout;
}

std::vector<std::string> MessageLayout::layOutRows(const std::string& text,
                                                   const engine::FontMetrics& face) const {
    engine::TextLayout::Options options;
    options.wrapWidth = wraps ? lineWidth : 0;
    const engine::TextLayout laidOut = engine::TextLayout::layOut(text, face, options);
    std::vector<std::string> rows;
    for (const std::u32string& row : laidOut.getLines())
        rows.push_back(encodeUtf8(row));
    return rows;
}

std::vector<std::string> MessageLayout::splitIntoParts(const std::string& text,
                                                       const engine::FontMetrics* face) const {
    if (!wraps || !face)
        return {text};
    std::string body = text;
    while (!body.empty() && body.back() == '\n')
        body.pop_back();
    std::vector<std::string> rows = layOutRows(body, *face);
    std::vector<std::string> parts;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i % size_t(rowsPerWindow) == 0)
            parts.emplace_back();
        parts.back() += rows[i] + "\n";
    }
    if (parts.empty())
        parts.push_back(text);
    return parts;
}
