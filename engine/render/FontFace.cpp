/*
 * Opens font files through FreeType and answers for their metrics and glyph bitmaps at one pixel
 * size. A process-wide registry shares one face per path and size, and a failed load is remembered
 * as a null entry. The constructor scales the line metrics once, advances are cached as they are
 * asked for, and bitmaps are rendered into the face's own atlas. These caches and the face's
 * single glyph slot are changed without locks.
 */
#include "engine/render/FontFace.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>

namespace engine {

namespace {

// Advances and bitmaps load with the same flags, so spacing matches the drawn outlines. NO_BITMAP
// passes over strikes embedded in the font and keeps to the outlines.
constexpr FT_Int32 loadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

const char* const systemFallbacks[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// The FreeType library and every face made from it; faces go before the library at exit.
struct FontRegistry {
    FT_Library library = nullptr;
    // Keyed by path and size in 1/64 pixel; a null value marks a font that failed to load.
    std::map<std::pair<std::string, long>, std::unique_ptr<FontFace>> faces;

    FontRegistry() {
        if (FT_Init_FreeType(&library) != 0) {
            library = nullptr;
            Log::write("FontFace", "FreeType could not start: no text will be drawn");
        }
    }
    ~FontRegistry() {
        // Members are destroyed only after this body, so without the explicit clear each face
        // would call FT_Done_Face after its library was gone.
        faces.clear();
        if (library)
            FT_Done_FreeType(library);
    }
};

FontRegistry& getRegistry() {
    static FontRegistry registry;
    return registry;
}

// Compares in lower case, so "A.TTF" counts too. The unsigned char parameter matters because
// tolower is undefined for negative values.
bool isFontFileName(const std::string& name) {
    std::string extension = std::filesystem::path(name).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".ttf" || extension == ".otf" || extension == ".ttc";
}

} // namespace

FontFace* FontFace::get(const std::string& path, float pixelSize) {
    FontRegistry& registry = getRegistry();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes.
    if (!registry.library || path.empty() || !(pixelSize > 0))
        return nullptr;
    // Sizes are keyed in FreeType's 1/64 pixel steps, the finest it distinguishes.
    long size64 = std::lround(double(pixelSize) * 64);
    // A size of 12.3 gives 787 steps, and the face is then built at 787 / 64 = 12.296875 pixels,
    // so near-equal requests share one face.
    auto key = std::make_pair(path, size64);
    if (auto found = registry.faces.find(key); found != registry.faces.end())
        return found->second.get();

    FT_Face face = nullptr;
    if (FT_New_Face(registry.library, path.c_str(), 0, &face) != 0) {
        Log::format("FontFace", "cannot open font \"%s\"", path.c_str());
        // The null entry makes later calls return at the lookup, without opening the file or
        // logging again.
        registry.faces.emplace(key, nullptr);
        return nullptr;
    }
    // At 72 dpi a point is a pixel, so the 26.6 size passes straight through; width 0 means the
    // same as the height. Scalability is checked first because the constructor divides by the em
    // size.
    if (!FT_IS_SCALABLE(face) || FT_Set_Char_Size(face, 0, FT_F26Dot6(size64), 72, 72) != 0) {
        Log::format("FontFace", "font \"%s\" cannot be scaled to %.2f pixels", path.c_str(),
                    double(pixelSize));
        FT_Done_Face(face);
        registry.faces.emplace(key, nullptr);
        return nullptr;
    }
    // The constructor is private, which rules out make_unique.
    FontFace* created = new FontFace(face, path, float(size64) / 64);
    registry.faces.emplace(key, std::unique_ptr<FontFace>(created));
    return created;
}

std::string FontFace::resolveSystemFontPath() {
    static std::string resolvedRoot;
    static std::string resolvedPath;
    static bool resolved = false;
    FileUtils* files = FileUtils::getInstance();
    // The answer holds until the resource root changes; an empty answer is kept as well.
    if (resolved && resolvedRoot == files->getResourceRoot())
        return resolvedPath;

    std::string choice;
    for (const std::string& name : files->listFiles("fonts")) {
        if (isFontFileName(name)) {
            choice = files->fullPathForFilename(name);
            if (!choice.empty())
                break;
        }
    }
    // Fallbacks count only while nothing is chosen, in array order. The error_code overload
    // reports a failed check as false instead of throwing.
    for (const char* fallback : systemFallbacks) {
        std::error_code error;
        if (choice.empty() && std::filesystem::is_regular_file(fallback, error))
            choice = fallback;
    }

    // Compared before the statics below are overwritten, otherwise a changed choice would never be
    // logged.
    if (!resolved || choice != resolvedPath) {
        if (choice.empty())
            Log::write("FontFace", "no font found for system-font labels: they draw nothing");
        else
            Log::format("FontFace", "system-font labels use %s", choice.c_str());
    }
    resolved = true;
    resolvedRoot = files->getResourceRoot();
    resolvedPath = choice;
    return choice;
}

FontFace::FontFace(FT_FaceRec_* face, std::string path, float pixelSize)
    : face(face), path(std::move(path)), pixelSize(pixelSize), atlas(pixelSize > 48 ? 512 : 256) {
    // Straight from the design units: the size metrics FreeType offers are rounded to whole pixels.
    float scale = pixelSize / float(face->units_per_EM);
    // For example, 1600 units in a 2000-unit em at 20 pixels give 16. The descender is normally
    // negative, as it lies below the baseline.
    ascender = float(face->ascender) * scale;
    descender = float(face->descender) * scale;
    lineHeight = float(face->height) * scale;
    if (lineHeight <= 0)
        lineHeight = ascender - descender;
    hasKerning = FT_HAS_KERNING(face);
}

FontFace::~FontFace() {
    FT_Done_Face(face);
}

unsigned FontFace::getGlyphIndex(char32_t codepoint) const {
    return FT_Get_Char_Index(face, FT_ULong(codepoint));
}

bool FontFace::hasGlyph(char32_t codepoint) const {
    return getGlyphIndex(codepoint) != 0;
}

// Looks in the cache first, then asks FreeType without rendering the glyph. A failure is cached as
// 0, so it is not asked again.
float FontFace::getAdvance(char32_t codepoint) const {
    if (auto found = advances.find(codepoint); found != advances.end())
        return found->second;
    FT_Fixed advance = 0;
    // Unhinted and scaled, FreeType answers in 16.16 pixels.
    if (FT_Get_Advance(face, getGlyphIndex(codepoint), loadFlags, &advance) != 0)
        advance = 0;
    // 786432 / 65536 is 12 pixels.
    float pixels = float(advance) / 65536.0f;
    advances.emplace(codepoint, pixels);
    return pixels;
}

float FontFace::getKerning(char32_t left, char32_t right) const {
    if (!hasKerning)
        return 0;
    FT_Vector kerning{0, 0};
    if (FT_Get_Kerning(face, getGlyphIndex(left), getGlyphIndex(right), FT_KERNING_UNFITTED, &kerning) != 0)
        return 0;
    // Unfitted kerning comes in 26.6 pixels and keeps its fraction: -96 becomes -1.5.
    return float(kerning.x) / 64.0f;
}

// The atlas is keyed by glyph index, not by character, so characters that map to one glyph share
// its bitmap, and all that the font lacks share index 0.
const GlyphAtlas::Glyph& FontFace::getAtlasGlyph(char32_t codepoint) {
    unsigned index = getGlyphIndex(codepoint);
    if (const GlyphAtlas::Glyph* known = atlas.find(index))
        return *known;
    // The face has one slot, which the next load overwrites; the bitmap must be copied into the
    // atlas before then.
    FT_GlyphSlot slot = face->glyph;
    bool rendered = FT_Load_Glyph(face, index, loadFlags) == 0 &&
                    FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
                    slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY;
    // An empty entry stops the failing glyph from being rendered again at each request.
    if (!rendered)
        return atlas.insert(index, 0, 0, nullptr, 0, 0, 0);
    const FT_Bitmap& bitmap = slot->bitmap;
    return atlas.insert(index, int(bitmap.width), int(bitmap.rows), bitmap.buffer, bitmap.pitch,
                        float(slot->bitmap_left), float(slot->bitmap_top));
}

} // namespace engine
