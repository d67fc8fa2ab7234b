#include "timetravel/WarpTitleFit.h"

#include "engine/io/BMFontConfiguration.h"
#include "engine/render/TextLayout.h"

std::string WarpTitleFit::getShownTitle(const std::string& title) {
    return "「" + title + "」";
}

float WarpTitleFit::getWidth(const std::string& text, const engine::BMFontConfiguration& font, float size) {
    // Bitmap fonts are drawn so that size 1.0 is half their pixels in design units.
    return engine::TextLayout::layOut(text, font, {}).getTextSize().width * size * 0.5f;
}

float WarpTitleFit::getSize(const std::string& text, const engine::BMFontConfiguration& font) {
    float width = getWidth(text, font, fullSize);
    if (width <= room)
        return fullSize;
    float size = fullSize * room / width;
    return size >= smallestSize ? size : 0;
}
