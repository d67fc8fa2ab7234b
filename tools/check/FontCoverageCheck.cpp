#include "tools/check/FontCoverageCheck.h"

#include "engine/io/BMFontConfiguration.h"
#include "engine/io/FileUtils.h"
#include "engine/render/FontFace.h"
#include "engine/render/TextLayout.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const char* const masterFolder = "csv";
const char* const bitmapFontFolder = "app_fonts";
// Any size: which characters a face has does not depend on it.
constexpr float probeSize = 16.0f;

struct PackagedFonts {
    std::string systemName;
    engine::FontFace* system = nullptr;
    std::vector<std::pair<std::string, engine::BMFontConfiguration*>> bitmaps;

    // Where the character is missing: "in no packaged font", or "missing from" the ones that lack it;
    // empty when every one has it.
    std::string findLacking(char32_t c) const {
        std::vector<std::string> names;
        if (system && !system->hasGlyph(c))
            names.push_back(systemName);
        for (const auto& [name, font] : bitmaps)
            if (!font->getChar(c))
                names.push_back(name);
        if (names.empty())
            return "";
        if (names.size() > 1 && names.size() == bitmaps.size() + (system ? 1 : 0))
            return "is in no packaged font";
        std::string list = "is missing from " + names[0];
        for (size_t i = 1; i < names.size(); ++i)
            list += ", " + names[i];
        return list;
    }
};

PackagedFonts openPackagedFonts(const std::string& folder) {
    PackagedFonts fonts;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string systemPath = engine::FontFace::resolveSystemFontPath();
    std::string packaged = files->fullPathForFilename("fonts");
    // A face from the machine is not what the game ships; the checker says so on its own.
    if (!packaged.empty() && systemPath.rfind(packaged, 0) == 0) {
        fonts.system = engine::FontFace::get(systemPath, probeSize);
        fonts.systemName = fs::relative(systemPath, folder).generic_string();
    }
    for (const std::string& path : files->listFiles(bitmapFontFolder))
        if (fs::path(path).extension() == ".fnt")
            if (engine::BMFontConfiguration* font = engine::BMFontConfiguration::getCached(path))
                fonts.bitmaps.emplace_back(path, font);
    return fonts;
}

// Controls, the replacement of a bad byte and the byte-order mark have rules of their own.
bool isDrawn(char32_t c) {
    return c >= 0x20 && !(c >= 0x7F && c <= 0x9F) && c != 0xFFFD && c != 0xFEFF;
}

std::string describe(char32_t c, const std::string& utf8) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    return std::string(code) + " '" + utf8 + "'";
}

} // namespace

std::vector<ContentProblem> FontCoverageCheck::check(const std::string& folder) {
    PackagedFonts fonts = openPackagedFonts(folder);
    std::vector<ContentProblem> problems;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& path : files->listFiles(masterFolder)) {
        if (fs::path(path).extension() != ".csv")
            continue;
        std::vector<uint8_t> bytes = files->getDataFromFile(path);
        std::istringstream lines(std::string(bytes.begin(), bytes.end()));
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            std::set<char32_t> reported;
            for (size_t start = 0, end = 0; start < line.size(); start = end) {
                // One character's bytes: up to the next byte that is not a continuation.
                for (end = start + 1; end < line.size() && (uint8_t(line[end]) & 0xC0) == 0x80;)
                    ++end;
                std::string character = line.substr(start, end - start);
                std::u32string decoded = engine::TextLayout::decodeUtf8(character);
                char32_t c = decoded.size() == 1 ? decoded[0] : 0xFFFD;
                if (!isDrawn(c) || !reported.insert(c).second)
                    continue;
                std::string lacking = fonts.findLacking(c);
                if (!lacking.empty())
                    problems.push_back({folder + "/" + path, number, true,
                                        describe(c, character) + " " + lacking +
                                            ": remake the fonts with tools/fonts/make_fonts.py"});
            }
        }
    }
    return problems;
}
