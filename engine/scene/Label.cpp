/*
 * Lays text out into textured glyph rectangles and draws them. The setters store their value and
 * run updateLayout, which rebuilds the quads, line count and content size through either the
 * system-font or the bitmap-font path. Both paths measure in points multiplied by the content
 * scale and divide the results by it again, so the stored rectangles are in points. Drawing does
 * no layout: it transforms the stored rectangles and works out their texture coordinates.
 */
#include "engine/scene/Label.h"

#include "engine/base/Log.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/FontFace.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"

#include <algorithm>

namespace engine {

Label::Label() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    auto* label = new Label();
    label->text = text;
    label->fontName = fontName;
    label->fontSize = fontSize;
    label->dimensions = dimensions;
    label->hAlignment = hAlignment;
    label->vAlignment = vAlignment;
    // The layout reads the fields set above, so it has to come after them.
    label->updateLayout();
    label->autorelease();
    return label;
}

Label* Label::createWithBMFont(const std::string& fntPath, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth) {
    BMFontConfiguration* configuration = BMFontConfiguration::getCached(fntPath);
    if (!configuration)
        return nullptr;
    // Pages are loaded before the label is created, so a failed page can return with no half-built
    // label to dispose of; the vector lets go of the pages already loaded.
    std::vector<RefPtr<Texture2D>> pages;
    // The order of the page files must be kept, because layOutBitmapFont uses a character's page
    // number as an index into this list.
    for (const std::string& pageFile : configuration->getPageFiles()) {
        Texture2D* page = TextureCache::getInstance()->addImage(pageFile);
        if (!page) {
            Log::format("Label", "bitmap font %s has no usable page %s", fntPath.c_str(), pageFile.c_str());
            return nullptr;
        }
        pages.emplace_back(page);
    }
    auto* label = new Label();
    label->bitmapFont = RefPtr<BMFontConfiguration>(configuration);
    label->pageTextures = std::move(pages);
    label->text = text;
    label->fontName = fntPath;
    label->hAlignment = hAlignment;
    label->maxLineWidth = maxLineWidth;
    label->updateLayout();
    label->autorelease();
    return label;
}

void Label::setString(const std::string& value) {
    // Setting the same text again, as a counter refreshed each frame might, costs no new layout.
    if (value == text)
        return;
    text = value;
    updateLayout();
}

void Label::setDimensions(const Size& size) {
    dimensions = size;
    updateLayout();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    hAlignment = alignment;
    updateLayout();
}

void Label::setVerticalAlignment(TextVAlignment alignment) {
    vAlignment = alignment;
    updateLayout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth = width;
    updateLayout();
}

void Label::setSystemFontSize(float size) {
    // A bitmap font's glyphs have a fixed size, so the call changes nothing, and getSystemFontSize
    // keeps returning the old value.
    if (bitmapFont)
        return;
    fontSize = size;
    updateLayout();
}

std::vector<Rect> Label::getGlyphRects() const {
    std::vector<Rect> rects;
    rects.reserve(quads.size());
    for (const GlyphQuad& quad : quads)
        rects.push_back(quad.rect);
    return rects;
}

Size Label::getVisibleLimit(float contentScale) const {
    // Labels are often scaled after their text is set, so the limit holds for a label drawn as small as
    // an eighth of its size: a window of it is the most any label can show at once.
    constexpr float smallestScale = 1.0f / 8;
    Size visible = Director::getInstance()->getVisibleSize();
    // Dividing by an eighth multiplies by 8: a visible width of 960 points at content scale 2
    // gives a limit of 960 * 2 * 8 = 15360 layout units.
    return Size(visible.width * contentScale / smallestScale, visible.height * contentScale / smallestScale);
}

void Label::updateLayout() {
    // Old results go first, because layOutSystemFont can return early and must then leave a label
    // with no glyphs and no lines.
    quads.clear();
    lineCount = 0;
    if (bitmapFont)
        layOutBitmapFont();
    else
        layOutSystemFont();
}

void Label::layOutSystemFont() {
    const float scale = Director::getCurrentContentScale();
    std::string path = FontFace::resolveSystemFontPath();
    // Written as a negated comparison so that a NaN size is caught along with zero and negative
    // ones.
    if (!(fontSize > 0))
        Log::format("Label", "font size %g is not positive: \"%s\" draws nothing", double(fontSize),
                    text.c_str());
    // The face is requested at the scaled size, so a 24 point label at content scale 2 uses glyphs
    // rasterised at 48.
    face = fontSize > 0 ? FontFace::get(path, fontSize * scale) : nullptr;
    atlasTexture = RefPtr<Texture2D>(face ? face->getAtlasTexture() : nullptr);
    if (!face) {
        // Without a face there is no text to measure, so the label takes the size of its box,
        // which is zero when no dimensions are set.
        setContentSize(dimensions);
        return;
    }

    TextLayout::Options options;
    // The box width takes precedence, and the maximum line width counts only when the box has
    // none. If both are 0 the wrap width is 0, meaning no wrapping.
    options.wrapWidth = (dimensions.width > 0 ? dimensions.width : maxLineWidth) * scale;
    options.boxWidth = dimensions.width * scale;
    options.boxHeight = dimensions.height * scale;
    options.hAlignment = hAlignment;
    options.vAlignment = vAlignment;
    options.visibleLimit = getVisibleLimit(scale);
    TextLayout layout = TextLayout::layOut(text, *face, options);
    lineCount = layout.getLineCount();

    for (const TextLayout::Glyph& glyph : layout.getGlyphs()) {
        const GlyphAtlas::Glyph& bitmap = face->getAtlasGlyph(glyph.codepoint);
        // Glyphs without pixels, such as a space, have already moved the pen in the layout and
        // need no quad.
        if (bitmap.width <= 0 || bitmap.height <= 0)
            continue;
        GlyphQuad quad;
        float left = glyph.pen.x + bitmap.left;
        // The bitmap's top is measured up from the baseline, while a Rect starts at its lower
        // edge. With the pen at y 40, top 30 and height 36, the bottom is 40 + 30 - 36 = 34, or 17
        // points at content scale 2.
        float bottom = glyph.pen.y + bitmap.top - float(bitmap.height);
        quad.rect =
            Rect(left / scale, bottom / scale, float(bitmap.width) / scale, float(bitmap.height) / scale);
        quad.pixelX = bitmap.x;
        quad.pixelY = bitmap.y;
        quad.pixelWidth = bitmap.width;
        quad.pixelHeight = bitmap.height;
        quad.texture = face->getAtlasTexture();
        quads.push_back(quad);
    }
    Size size = layout.getSize();
    setContentSize(Size(size.width / scale, size.height / scale));
}

void Label::layOutBitmapFont() {
    const float scale = Director::getCurrentContentScale();
    TextLayout::Options options;
    // A box wraps at its width; without one, a maximum line width wraps but the label stays as wide
    // as its widest line.
    options.wrapWidth = (dimensions.width > 0 ? dimensions.width : maxLineWidth) * scale;
    options.boxWidth = dimensions.width * scale;
    options.boxHeight = dimensions.height * scale;
    options.hAlignment = hAlignment;
    options.vAlignment = vAlignment;
    options.visibleLimit = getVisibleLimit(scale);
    TextLayout layout = TextLayout::layOut(text, *bitmapFont, options);
    lineCount = layout.getLineCount();

    // .fnt offsets run down from the top of the line, which sits `base` above the baseline.
    const float base = float(bitmapFont->getBase());
    for (const TextLayout::Glyph& glyph : layout.getGlyphs()) {
        const BMFontConfiguration::Char* character = bitmapFont->getChar(glyph.codepoint);
        // A character that the font lacks, or one with no pixels, is left out of the drawing.
        if (!character || character->width <= 0 || character->height <= 0)
            continue;
        GlyphQuad quad;
        float left = glyph.pen.x + float(character->xOffset);
        // With the pen at y 10, base 26 and y offset 4, the top is 10 + 26 - 4 = 32. A character
        // 20 high then has its lower edge at 12, which is 6 points at content scale 2.
        float top = glyph.pen.y + base - float(character->yOffset);
        quad.rect = Rect(left / scale, (top - float(character->height)) / scale,
                         float(character->width) / scale, float(character->height) / scale);
        quad.pixelX = character->x;
        quad.pixelY = character->y;
        quad.pixelWidth = character->width;
        quad.pixelHeight = character->height;
        quad.texture = pageTextures[size_t(character->page)].get();
        quads.push_back(quad);
    }
    Size size = layout.getSize();
    setContentSize(Size(size.width / scale, size.height / scale));
}

void Label::draw(DrawList& list, const AffineTransform& transform) {
    const Color3B& tint = getDisplayedColor();
    const Color4B color{tint.r, tint.g, tint.b, getDisplayedOpacity()};
    for (const GlyphQuad& glyph : quads) {
        // The atlas may have grown since the layout: UVs come from its size now, pixels never move.
        float wide = float(glyph.texture->getPixelsWide());
        float high = float(glyph.texture->getPixelsHigh());
        // A texture without a size would make the divisions below divide by zero.
        if (wide <= 0 || high <= 0)
            continue;
        // A glyph at pixel 64 has u 0.25 in a texture 256 wide and 0.125 once that has grown to
        // 512. This is why the quads store pixels and not texture coordinates.
        float u0 = std::clamp(float(glyph.pixelX) / wide, 0.0f, 1.0f);
        float u1 = std::clamp((float(glyph.pixelX) + float(glyph.pixelWidth)) / wide, 0.0f, 1.0f);
        float v0 = std::clamp(float(glyph.pixelY) / high, 0.0f, 1.0f);
        float v1 = std::clamp((float(glyph.pixelY) + float(glyph.pixelHeight)) / high, 0.0f, 1.0f);
        const Rect& r = glyph.rect;
        // Corners run counterclockwise from the lower left in node space. Texture rows count down
        // from the top of the glyph, so the lower corners take v1 and the upper ones v0; swapping
        // them would draw the text upside down.
        std::array<Vertex, 4> quad{
            Vertex{transform.apply(Vec2(r.getMinX(), r.getMinY())), Vec2(u0, v1), color},
            Vertex{transform.apply(Vec2(r.getMaxX(), r.getMinY())), Vec2(u1, v1), color},
            Vertex{transform.apply(Vec2(r.getMaxX(), r.getMaxY())), Vec2(u1, v0), color},
            Vertex{transform.apply(Vec2(r.getMinX(), r.getMaxY())), Vec2(u0, v0), color},
        };
        list.addQuad(glyph.texture, quad);
    }
}

} // namespace engine
