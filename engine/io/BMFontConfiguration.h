#pragma once

#include "engine/base/Ref.h"
#include "engine/render/FontMetrics.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// A bitmap font from an AngelCode text .fnt file: where each character sits on the page pictures and the
// metrics bitmap-font labels lay out with, all in the font's pixels. Parse errors name the file and line
// ("fonts/score.fnt:12: bad char line").
class BMFontConfiguration : public Ref, public FontMetrics {
public:
    struct Char {
        char32_t id = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int xOffset = 0;
        int yOffset = 0;
        int xAdvance = 0;
        int page = 0;
    };

    // Parses a resource file; null with the reason in *error.
    static BMFontConfiguration* createWithFile(const std::string& fntPath, std::string* error = nullptr);
    // Parses .fnt text; `fntPath` names it in errors and is where page files are resolved from.
    static BMFontConfiguration* createWithString(const std::string& text, const std::string& fntPath,
                                                 std::string* error = nullptr);
    // The shared configuration for a resource file, parsed on first use; null and one log line when it
    // cannot be parsed (failures are not remembered: a fixed file loads on the next try).
    static BMFontConfiguration* getCached(const std::string& fntPath);
    static void removeCachedConfigurations();

    const std::string& getFace() const { return face; }
    int getFontSize() const { return fontSize; }
    int getCommonLineHeight() const { return lineHeight; }
    int getBase() const { return base; }
    int getScaleW() const { return scaleW; }
    int getScaleH() const { return scaleH; }
    // Resource paths of the page pictures by page id, resolved from the .fnt file's folder.
    const std::vector<std::string>& getPageFiles() const { return pageFiles; }
    // Null for a character the font lacks.
    const Char* getChar(char32_t id) const;
    size_t getCharCount() const { return chars.size(); }
    int getKerningAmount(char32_t first, char32_t second) const;

    float getAscender() const override { return float(base); }
    float getLineHeight() const override { return float(lineHeight); }
    float getAdvance(char32_t codepoint) const override;
    float getKerning(char32_t left, char32_t right) const override;

private:
    BMFontConfiguration() = default;
    bool parse(const std::string& text, const std::string& fntPath, std::string& error);

    std::string face;
    int fontSize = 0;
    int lineHeight = 0;
    int base = 0;
    int scaleW = 0;
    int scaleH = 0;
    std::vector<std::string> pageFiles;
    std::unordered_map<char32_t, Char> chars;
    std::unordered_map<uint64_t, int> kernings;
};

} // namespace engine
