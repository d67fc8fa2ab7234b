/*
 * Turns a page's text into rows, and the rows into window-sized parts. splitIntoParts builds on
 * layOutRows, and only the wrapping layout ever yields more than one part.
 */
#include "story/MessageLayout.h"

#include "engine/render/TextLayout.h"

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
        rows.push_back(engine::TextLayout::encodeUtf8(row));
    return rows;
}

std::vector<std::string> MessageLayout::splitIntoParts(const std::string& text,
                                                       const engine::FontMetrics* face) const {
    // Without a face the rows can't be measured, so the text stays whole.
    if (!wraps || !face)
        return {text};
    std::string body = text;
    // Trailing line breaks would otherwise count as empty rows and could open a blank window.
    while (!body.empty() && body.back() == '\n')
        body.pop_back();
    std::vector<std::string> rows = layOutRows(body, *face);
    std::vector<std::string> parts;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Nine rows at 4 a window make parts of 4, 4 and 1.
        if (i % size_t(rowsPerWindow) == 0)
            parts.emplace_back();
        parts.back() += rows[i] + "\n";
    }
    // The caller gets at least one part, even for empty text.
    if (parts.empty())
        parts.push_back(text);
    return parts;
}
