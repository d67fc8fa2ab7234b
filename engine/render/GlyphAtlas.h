#pragma once

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Packs glyph bitmaps of one font face into one texture, so every glyph of a label draws from the same
// picture. Glyphs are white with their coverage in alpha: the node's colour tints them.
// A full atlas grows: the texture keeps its identity and its pixels, and only its size changes, so a
// glyph's pixel rectangle never moves but its UVs must be worked out from the texture's current size.
class GlyphAtlas {
public:
    // Where a glyph's bitmap sits in the atlas (pixels, rows from the top) and where it goes relative to
    // the pen on the baseline (left and top of the bitmap, pixels, y up).
    struct Glyph {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        float left = 0;
        float top = 0;
    };

    explicit GlyphAtlas(int initialSize = 256, int maxSize = 4096);
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;
    ~GlyphAtlas();

    // Null until the key was inserted. The pointer stays valid for the life of the atlas.
    const Glyph* find(uint32_t key) const;
    // Copies a coverage bitmap (8 bits a pixel, `pitch` bytes a row) into the atlas, growing it when full.
    // A bitmap that cannot fit even at the largest size is kept as an empty glyph, with one log line.
    const Glyph& insert(uint32_t key, int width, int height, const uint8_t* coverage, int pitch, float left,
                        float top);
    // The atlas picture; retained by the atlas.
    Texture2D* getTexture() const { return texture.get(); }
    size_t getGlyphCount() const { return glyphs.size(); }

private:
    struct Shelf {
        int y = 0;
        int height = 0;
        int x = 0;
    };

    bool place(int width, int height, int& x, int& y);
    bool grow();

    RefPtr<Texture2D> texture;
    int maxSize;
    std::vector<Shelf> shelves;
    int nextShelfY;
    std::unordered_map<uint32_t, Glyph> glyphs;
    bool reportedFull = false;
};

} // namespace engine
