#pragma once

#include <string>

namespace engine {
class BMFontConfiguration;
}

// How large the warp letters a line of its text: at the warp's size where the line fits between the
// screen's margins, shrunk to fit where it does not, down to a floor below which it would no longer
// read as the warp's lettering. The warp view and the content checker ask the same question, so a title
// the checker passes is one the warp shows whole.
class WarpTitleFit {
public:
    // Bitmap-font sizes, as ViewHelper::createBMLabel takes them.
    static constexpr float fullSize = 2.0f;
    static constexpr float smallestSize = 1.4f;
    // Design units: the lines start at `left` and must end `left` before the right edge of 320.
    static constexpr float left = 30;
    static constexpr float room = 320 - 2 * left;

    // The title as the warp shows it, in brackets.
    static std::string getShownTitle(const std::string& title);
    // Design width of the text (its widest line) at a bitmap-font size.
    static float getWidth(const std::string& text, const engine::BMFontConfiguration& font, float size);
    // The size the text is drawn at: fullSize when it fits the room, else the size that makes it fit;
    // 0 when even smallestSize is too wide.
    static float getSize(const std::string& text, const engine::BMFontConfiguration& font);
};
