/*
 * Places bitmaps left to right on horizontal shelves stacked down the texture. Inserting a new key
 * asks for a spot, doubles one side of the texture until the bitmap fits or the limit is reached,
 * then writes the pixels and records the glyph. Spots are never freed or moved, so the shelves
 * stay valid when the texture grows.
 */
#include "engine/render/GlyphAtlas.h"

#include "engine/base/Log.h"

#include <algorithm>

namespace engine {

namespace {

// One transparent pixel between glyphs keeps linear filtering from bleeding a neighbour in.
constexpr int padding = 1;

Image makeBlank(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    // Transparent white, so filtering at a glyph's edge fades its alpha without darkening it.
    image.rgba.resize(size_t(width) * height * 4);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = image.rgba[i + 1] = image.rgba[i + 2] = 255;
        image.rgba[i + 3] = 0;
    }
    return image;
}

} // namespace

// The first shelf starts one padding row down, which keeps the top edge clear. A limit below the
// initial size is raised to it.
GlyphAtlas::GlyphAtlas(int initialSize, int maxSize)
    : texture(Texture2D::createWithImage(makeBlank(initialSize, initialSize))),
      maxSize(std::max(initialSize, maxSize)), nextShelfY(padding) {}

GlyphAtlas::~GlyphAtlas() = default;

const GlyphAtlas::Glyph* GlyphAtlas::find(uint32_t key) const {
    auto found = glyphs.find(key);
    return found == glyphs.end() ? nullptr : &found->second;
}

const GlyphAtlas::Glyph& GlyphAtlas::insert(uint32_t key, int width, int height, const uint8_t* coverage,
                                            int pitch, float left, float top) {
    if (auto found = glyphs.find(key); found != glyphs.end())
        return found->second;

    Glyph glyph;
    glyph.left = left;
    glyph.top = top;
    if (width > 0 && height > 0) {
        int x = 0;
        int y = 0;
        // The padding is reserved to the right and below; the glyph records only its own size.
        bool placed = place(width + padding, height + padding, x, y);
        while (!placed && grow())
            placed = place(width + padding, height + padding, x, y);
        if (placed) {
            glyph.x = x;
            glyph.y = y;
            glyph.width = width;
            glyph.height = height;
            // Starts as opaque white, and the loop replaces only the alpha.
            std::vector<uint8_t> block(size_t(width) * height * 4, 255);
            for (int row = 0; row < height; ++row) {
                // Rows step by pitch, not width, since a source row may carry extra bytes at its
                // end.
                const uint8_t* source = coverage + ptrdiff_t(row) * pitch;
                for (int column = 0; column < width; ++column)
                    block[(size_t(row) * width + column) * 4 + 3] = source[column];
            }
            texture->updateRegion(x, y, width, height, block.data());
        } else if (!reportedFull) {
            reportedFull = true;
            Log::format("GlyphAtlas", "atlas is full at %d x %d pixels: further glyphs are blank",
                        texture->getPixelsWide(), texture->getPixelsHigh());
        }
    }
    // Stored even when blank, so the key is not tried again. References to unordered_map elements
    // survive rehashing, so earlier results stay valid.
    return glyphs.emplace(key, glyph).first->second;
}

// Takes the first shelf with room. In an empty 256-pixel atlas, an 11 x 13 request opens a shelf
// at y 1 and gets (1, 1); a 9 x 16 request then gets (12, 1), the shelf heightens to 16 and
// nextShelfY becomes 17.
bool GlyphAtlas::place(int width, int height, int& x, int& y) {
    const int atlasWidth = texture->getPixelsWide();
    const int atlasHeight = texture->getPixelsHigh();
    for (size_t i = 0; i < shelves.size(); ++i) {
        Shelf& shelf = shelves[i];
        if (shelf.x + width > atlasWidth)
            continue;
        // The newest shelf may still heighten; older ones have shelves above them.
        bool last = i + 1 == shelves.size();
        bool fits = height <= shelf.height || (last && shelf.y + height <= atlasHeight);
        if (!fits)
            continue;
        if (last && height > shelf.height) {
            shelf.height = height;
            nextShelfY = shelf.y + height;
        }
        x = shelf.x;
        y = shelf.y;
        shelf.x += width;
        return true;
    }
    if (nextShelfY + height > atlasHeight || padding + width > atlasWidth)
        return false;
    // The new shelf's x already lies past this first bitmap.
    shelves.push_back(Shelf{nextShelfY, height, padding + width});
    x = padding;
    y = nextShelfY;
    nextShelfY += height;
    return true;
}

// From 256 x 256 the sizes run 256 x 512, 512 x 512, 512 x 1024. Returns false once neither side
// can double within maxSize, which ends the loop in insert.
bool GlyphAtlas::grow() {
    // This reference points into the texture, so the old pixels must be copied before replaceImage
    // overwrites them.
    const Image& old = texture->getImage();
    int width = old.width;
    int height = old.height;
    // Alternate: taller first, then wider, so the atlas stays close to square.
    if (height <= width && height * 2 <= maxSize)
        height *= 2;
    else if (width * 2 <= maxSize)
        width *= 2;
    else if (height * 2 <= maxSize)
        height *= 2;
    else
        return false;

    Image grown = makeBlank(width, height);
    // Copied row by row because a wider picture has a longer stride.
    for (int row = 0; row < old.height; ++row)
        std::copy_n(&old.rgba[size_t(row) * old.width * 4], size_t(old.width) * 4,
                    &grown.rgba[size_t(row) * width * 4]);
    texture->replaceImage(std::move(grown));
    return true;
}

} // namespace engine
