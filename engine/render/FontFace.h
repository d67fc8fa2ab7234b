#pragma once

#include "engine/render/FontMetrics.h"
#include "engine/render/GlyphAtlas.h"

#include <string>
#include <unordered_map>

struct FT_FaceRec_;

namespace engine {

class Texture2D;

// A FreeType face at one pixel size: the metrics system-font labels lay out with, and the glyph atlas
// they draw from. Outlines are unhinted and advances fractional, so metrics scale smoothly with size.
// Faces are loaded once per (file, pixel size) and live until the process ends. Main thread only.
class FontFace : public FontMetrics {
public:
    // The face, or null with one log line when the file cannot be opened as a scalable font.
    static FontFace* get(const std::string& path, float pixelSize);
    // The font file behind every system font name: the first .ttf/.otf/.ttc in the resources' "fonts/"
    // folder, else IPA Gothic, else DejaVu Sans from the system; "" when there is none. Logs its choice
    // once (again only when the choice changes).
    static std::string resolveSystemFontPath();

    ~FontFace() override;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Pixels at this face's size.
    float getAscender() const override { return ascender; }
    float getDescender() const { return descender; }
    float getLineHeight() const override { return lineHeight; }
    // A character the font lacks advances like the font's "missing glyph" box.
    float getAdvance(char32_t codepoint) const override;
    float getKerning(char32_t left, char32_t right) const override;
    bool hasGlyph(char32_t codepoint) const;

    // The character's bitmap in this face's atlas, rasterised on first use.
    const GlyphAtlas::Glyph& getAtlasGlyph(char32_t codepoint);
    Texture2D* getAtlasTexture() const { return atlas.getTexture(); }
    const std::string& getPath() const { return path; }
    float getPixelSize() const { return pixelSize; }

private:
    FontFace(FT_FaceRec_* face, std::string path, float pixelSize);
    unsigned getGlyphIndex(char32_t codepoint) const;

    FT_FaceRec_* face;
    std::string path;
    float pixelSize;
    float ascender = 0;
    float descender = 0;
    float lineHeight = 0;
    bool hasKerning = false;
    mutable std::unordered_map<char32_t, float> advances;
    GlyphAtlas atlas;
};

} // namespace engine
