#pragma once

#include "engine/base/Ref.h"
#include "engine/render/TextAlignment.h"
#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace engine {

class BMFontConfiguration;
class FontFace;
class Texture2D;

// Text in the scene, in a system font (every name maps to the packaged Japanese font, rasterised by
// FreeType into a glyph atlas) or a bitmap font (AngelCode .fnt and its page pictures). Labels honour
// their anchor, (0.5, 0.5) by default; the node's colour tints the glyphs and its opacity fades them.
// Content size comes from the real glyph metrics, in points: the laid-out text (widest line × line count ×
// line height), or the box when dimensions are set. Glyphs are rasterised at font size × the content
// scale factor, so they stay sharp on dense screens while every metric stays in points.
class Label : public Node {
public:
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null with one log line when the .fnt file or one of its pages cannot be loaded.
    static Label* createWithBMFont(const std::string& fntPath, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0);

    void setString(const std::string& text);
    const std::string& getString() const { return text; }
    // The box the text wraps and aligns in, points; a zero width means no wrapping, a zero height means
    // as tall as the text.
    void setDimensions(const Size& size);
    void setDimensions(float width, float height) { setDimensions(Size(width, height)); }
    const Size& getDimensions() const { return dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return hAlignment; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return vAlignment; }
    // Lines wrap at this width (points) when no box width is set, and the label stays as wide as its
    // widest line; 0 means no wrapping.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth; }
    // Points; has no effect on bitmap-font labels.
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize; }
    const std::string& getSystemFontName() const { return fontName; }
    bool isBitmapFont() const { return bitmapFont.get() != nullptr; }
    int getLineCount() const { return lineCount; }
    // Each visible glyph's rectangle in node coordinates (points), in drawing order.
    std::vector<Rect> getGlyphRects() const;

    void draw(DrawList& list, const AffineTransform& transform) override;

protected:
    Label();

private:
    // A glyph ready to draw: where it goes (points, node space) and its pixels in the texture.
    struct GlyphQuad {
        Rect rect;
        int pixelX = 0;
        int pixelY = 0;
        int pixelWidth = 0;
        int pixelHeight = 0;
        Texture2D* texture = nullptr;
    };

    void updateLayout();
    // The most of the text a window can show, in layout units: the rest is never laid out.
    Size getVisibleLimit(float contentScale) const;
    void layOutSystemFont();
    void layOutBitmapFont();

    std::string text;
    std::string fontName;
    float fontSize = 12;
    Size dimensions;
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    float maxLineWidth = 0;

    RefPtr<BMFontConfiguration> bitmapFont;
    std::vector<RefPtr<Texture2D>> pageTextures;
    // The face is not owned: faces live until the process ends. Its atlas texture is retained here.
    FontFace* face = nullptr;
    RefPtr<Texture2D> atlasTexture;

    std::vector<GlyphQuad> quads;
    int lineCount = 0;
};

} // namespace engine
