#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/TextAlignment.h"

#include <string>
#include <vector>

namespace engine {

class FontMetrics;

// Breaks UTF-8 text into lines and places every character, for system-font and bitmap-font labels alike.
// Lines end at "\n" and, inside a box width, where the next character would pass the edge: Latin words
// break at spaces (a word longer than the line breaks where it must), Japanese text between any two
// characters, keeping the kinsoku rule: closing marks such as 。、」 never start a line (the character
// before them moves down too) and opening brackets never end one.
// Everything is in the metrics' units; the layout box has its origin at the bottom left, y up.
class TextLayout {
public:
    struct Options {
        // Lines wrap at this width; 0: only "\n" breaks lines.
        float wrapWidth = 0;
        // 0: the box is as wide as the widest line.
        float boxWidth = 0;
        // 0: the box is as tall as the text.
        float boxHeight = 0;
        TextHAlignment hAlignment = TextHAlignment::LEFT;
        TextVAlignment vAlignment = TextVAlignment::TOP;
        // What one window can show at once; 0 on a side: no limit. A line keeps only its start up to this
        // width, and only the first lines up to this height are laid out, so a text of megabytes costs
        // what a window of it costs. A text cut this way keeps its start, whatever its alignment.
        Size visibleLimit;
    };

    // A visible character: its pen position on the baseline, and its line (from 0 at the top).
    struct Glyph {
        char32_t codepoint = 0;
        Vec2 pen;
        int line = 0;
    };

    static TextLayout layOut(const std::string& utf8, const FontMetrics& metrics, const Options& options);

    // Spaces and line breaks place nothing, so they have no glyph.
    const std::vector<Glyph>& getGlyphs() const { return glyphs; }
    // The text of each line as laid out (without the spaces where it wrapped), for tests and tools.
    const std::vector<std::u32string>& getLines() const { return lines; }
    int getLineCount() const { return int(lines.size()); }
    // Width of each line without trailing spaces.
    const std::vector<float>& getLineWidths() const { return lineWidths; }
    // The widest line × (line count × line height).
    Size getTextSize() const { return textSize; }
    // The box where the options give one, else the text size.
    Size getSize() const { return size; }

    // Invalid bytes become U+FFFD.
    static std::u32string decodeUtf8(const std::string& utf8);
    // Back to UTF-8, for the lines of a layout (getLines).
    static std::string encodeUtf8(const std::u32string& text);
    static bool isForbiddenAtLineStart(char32_t c);
    static bool isForbiddenAtLineEnd(char32_t c);
    // Whether a line may end between these neighbours.
    static bool canBreakBetween(char32_t before, char32_t after);

private:
    std::vector<Glyph> glyphs;
    std::vector<std::u32string> lines;
    std::vector<float> lineWidths;
    Size textSize;
    Size size;
};

} // namespace engine
