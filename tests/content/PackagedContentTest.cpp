// Every packaged file the game names must exist, and every character it can show must be in the font
// that shows it: a missing picture or a tofu box is found here, not by a player.
#include "core/MasterDataCheck.h"
#include "core/VelmUtil.h"
#include "engine/base/Ref.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/FileUtils.h"
#include "engine/render/FontFace.h"
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path sourceRoot = ORVANTA_SOURCE_ROOT;
const fs::path resourceRoot = sourceRoot / "resources";
const char* const codeFolders[] = {"core",    "framework", "game",     "story", "timetravel",
                                   "powerup", "tutorial",  "platform", "host",  "app"};

struct TextSource {
    std::string file;
    std::string text;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<fs::path> listFiles(const fs::path& folder, const std::set<std::string>& extensions) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder))
        return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && (extensions.empty() || extensions.count(entry.path().extension())))
            files.push_back(entry.path());
    return files;
}

// The string literals of one source file, one source per literal.
std::vector<TextSource> collectLiterals(const fs::path& file) {
    static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
    std::vector<TextSource> literals;
    std::string code = readFile(file);
    for (std::sregex_iterator it(code.begin(), code.end(), literal), end; it != end; ++it)
        literals.push_back({fs::relative(file, sourceRoot).string(), (*it)[1]});
    return literals;
}

// The string literals of the game's code.
std::vector<TextSource> collectCodeLiterals() {
    std::vector<TextSource> literals;
    for (const char* folder : codeFolders)
        for (const fs::path& file : listFiles(sourceRoot / folder, {".h", ".cpp", ".java"}))
            for (TextSource& source : collectLiterals(file))
                literals.push_back(std::move(source));
    return literals;
}

// The masters and event scripts, whole.
std::vector<TextSource> collectDataTexts() {
    std::vector<TextSource> texts;
    for (const char* folder : {"csv", "events"})
        for (const fs::path& file : listFiles(resourceRoot / folder, {}))
            texts.push_back({fs::relative(file, sourceRoot).string(), readFile(file)});
    return texts;
}

std::vector<std::string> listResourcePaths() {
    std::vector<std::string> paths;
    for (const fs::path& file : listFiles(resourceRoot, {}))
        paths.push_back(fs::relative(file, resourceRoot).generic_string());
    return paths;
}

// "Images/fans/fan_%d_%d.png" matches the packaged files of that family.
std::regex patternFor(const std::string& formatted) {
    std::string pattern;
    for (size_t i = 0; i < formatted.size(); ++i) {
        char c = formatted[i];
        if (c == '%' && i + 1 < formatted.size() && (formatted[i + 1] == 'd' || formatted[i + 1] == 's')) {
            pattern += formatted[++i] == 'd' ? "-?[0-9]+" : "[^/]+";
        } else if (std::string("\\^$.|?*+()[]{}").find(c) != std::string::npos) {
            pattern += std::string("\\") + c;
        } else {
            pattern += c;
        }
    }
    return std::regex(pattern);
}

} // namespace

TEST(PackagedContent, EveryNamedPictureSoundAndFontIsPackaged) {
    static const std::regex reference(
        R"re((Images|Sounds|app_fonts|fonts)/[A-Za-z0-9_%/.\-]+\.(png|mp3|fnt|ttf|otf))re");
    std::vector<TextSource> sources = collectCodeLiterals();
    for (TextSource& data : collectDataTexts())
        sources.push_back(std::move(data));
    std::vector<std::string> packaged = listResourcePaths();

    int checked = 0;
    for (const TextSource& source : sources) {
        for (std::sregex_iterator it(source.text.begin(), source.text.end(), reference), end; it != end;
             ++it) {
            std::string path = it->str();
            ++checked;
            if (path.find('%') == std::string::npos) {
                EXPECT_TRUE(fs::is_regular_file(resourceRoot / path)) << source.file << " names " << path;
                continue;
            }
            std::regex family = patternFor(path);
            bool any = std::any_of(packaged.begin(), packaged.end(), [&family](const std::string& file) {
                return std::regex_match(file, family);
            });
            EXPECT_TRUE(any) << source.file << " names the family " << path << " and none of it is packaged";
        }
    }
    EXPECT_GT(checked, 0) << "no packaged file is named anywhere: the scan itself is broken";
}

TEST(PackagedContent, EveryShownCharacterHasAGlyphInThePackagedFont) {
    engine::FileUtils::getInstance()->setResourceRoot(resourceRoot.string());
    // The face's glyph atlas is handed to the pool; drain it when the test ends however it ends.
    struct DrainPool {
        ~DrainPool() { engine::AutoreleasePool::getInstance().clear(); }
    } drainPool;
    std::string fontPath = engine::FontFace::resolveSystemFontPath();
    ASSERT_EQ(fs::path(fontPath).parent_path(), resourceRoot / "fonts") << "the game's font is not packaged";
    engine::FontFace* face = engine::FontFace::get(fontPath, 16);
    ASSERT_NE(face, nullptr);

    std::vector<TextSource> sources = collectCodeLiterals();
    for (TextSource& data : collectDataTexts())
        sources.push_back(std::move(data));
    std::set<char32_t> reported;
    for (const TextSource& source : sources) {
        for (char32_t c : engine::TextLayout::decodeUtf8(source.text)) {
            if (c < 0x80 || reported.count(c) || face->hasGlyph(c))
                continue;
            reported.insert(c);
            ADD_FAILURE() << source.file << " shows U+" << std::hex << uint32_t(c) << " which the font lacks";
        }
    }
}

// The packaged masters must load as the game reads them; an absent csv/ folder fails here too.
TEST(PackagedContent, ThePackagedMastersHaveNoProblem) {
    for (const ContentProblem& problem : checkMasterData(resourceRoot.string()))
        ADD_FAILURE() << problem.toString();
    EXPECT_TRUE(fs::is_directory(resourceRoot / "csv")) << "no masters are packaged";
}

// A new player has only product 1: six of it on route 0 must land inside one of route 0's bands, or
// the first warp would lead nowhere the story planned.
TEST(PackagedContent, SixOfTheFirstProductReachABandOfTheFirstRoute) {
    std::ifstream products(resourceRoot / "csv/product_master.csv");
    int alpha = -1;
    for (std::string line; std::getline(products, line);) {
        std::vector<std::string> row = VelmUtil::splitString(line, ",");
        if (VelmUtil::getColumnInt(row, 0) == 1)
            alpha = VelmUtil::getColumnInt(row, 6);
    }
    ASSERT_GT(alpha, 0) << "product 1 gives no world-line points";
    std::ifstream stages(resourceRoot / "csv/stage_master.csv");
    bool reached = false;
    for (std::string line; std::getline(stages, line);) {
        std::vector<std::string> row = VelmUtil::splitString(line, ",");
        std::vector<std::string> band = VelmUtil::splitString(VelmUtil::getColumnText(row, 4), "-");
        if (VelmUtil::getColumnInt(row, 2) == 0 && band.size() == 2)
            reached |= VelmUtil::getIntFromText(band[0]) <= 6 * alpha &&
                       6 * alpha <= VelmUtil::getIntFromText(band[1]);
    }
    EXPECT_TRUE(reached) << "divergence " << 6 * alpha << " is in no band of route 0";
}

// The fixed texts of the information window, the time line, the warp and the power-up screen are drawn
// in bitmap fonts, which carry only the characters they were made with: every one of them must be there
// ("敬虔な信者", the fan rank of level 9, once lacked "虔"). The catalogue's messages 2 and 7 are drawn in
// tm_font by the power-up screen, so the catalogue is checked too.
TEST(PackagedContent, EveryFixedTextOfTheBitmapFontViewsHasItsGlyphs) {
    engine::FileUtils::getInstance()->setResourceRoot(resourceRoot.string());
    struct DrainPool {
        ~DrainPool() {
            engine::BMFontConfiguration::removeCachedConfigurations();
            engine::AutoreleasePool::getInstance().clear();
        }
    } drainPool;
    const struct {
        const char* folder;
        std::vector<const char*> fonts;
    } views[] = {
        {"timetravel", {"app_fonts/tm_font.fnt", "app_fonts/product_font.fnt"}},
        {"powerup", {"app_fonts/tm_font.fnt", "app_fonts/product_font.fnt", "app_fonts/arial_bold_font.fnt"}},
    };
    const std::vector<TextSource> catalogue =
        collectLiterals(sourceRoot / "framework" / "ExternalShareTables.cpp");
    ASSERT_FALSE(catalogue.empty());

    for (const auto& view : views) {
        std::vector<TextSource> texts = catalogue;
        for (const TextSource& source : collectCodeLiterals())
            if (source.file.rfind(std::string(view.folder) + "/", 0) == 0)
                texts.push_back(source);
        ASSERT_GT(texts.size(), catalogue.size()) << view.folder << " has no texts: the scan is broken";
        // The fan rank that once lacked its glyph must be among them, or the scan misses the names.
        if (std::string(view.folder) == "powerup") {
            EXPECT_TRUE(std::any_of(texts.begin(), texts.end(),
                                    [](const TextSource& t) { return t.text == "敬虔な信者"; }));
        }
        for (const char* fontPath : view.fonts) {
            std::string error;
            engine::BMFontConfiguration* font = engine::BMFontConfiguration::createWithFile(fontPath, &error);
            ASSERT_NE(font, nullptr) << error;
            std::set<char32_t> reported;
            for (const TextSource& source : texts) {
                for (char32_t c : engine::TextLayout::decodeUtf8(source.text)) {
                    // Escapes such as \n are two characters in the literal; control characters are not drawn.
                    if (c < 0x20 || c == '\\' || reported.count(c) || font->getChar(c))
                        continue;
                    reported.insert(c);
                    ADD_FAILURE() << source.file << " shows U+" << std::hex << uint32_t(c) << " which "
                                  << fontPath << " lacks";
                }
            }
        }
    }
}
