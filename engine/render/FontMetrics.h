#pragma once

#include <cstdint>

namespace engine {

// What text layout needs to know about a font, in the font's own units (pixels at its size):
// FreeType faces and bitmap-font files both answer it, so one layout serves both kinds of label.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    // Distance from the baseline up to the top of the line's tallest glyphs.
    virtual float getAscender() const = 0;
    // Distance from one baseline to the next.
    virtual float getLineHeight() const = 0;
    // How far the pen moves after the character; 0 for a character the font lacks.
    virtual float getAdvance(char32_t codepoint) const = 0;
    // Extra pen movement between two neighbours (usually negative); 0 without kerning data.
    virtual float getKerning(char32_t left, char32_t right) const = 0;
};

} // namespace engine
