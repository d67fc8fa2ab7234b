/*
 * Turns the text form of a .fnt file into lookup tables of glyphs, kerning pairs and page picture
 * paths, and keeps one parsed copy per path. The create functions funnel the text into parse(),
 * which walks it line by line, splits each line into a tag and views on its values, and checks the
 * numbers before it stores them. Facts that may depend on a later line, such as whether each page
 * has a file, are checked after the last line. A failed parse leaves a half-filled object, which
 * createWithString() deletes, so callers get a complete configuration or null.
 */
#include "engine/io/BMFontConfiguration.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <charconv>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace {

// One line of the file: the tag and its key=value pairs, quotes removed. The views point into the
// file's text; a parse reuses one line's storage for the next (a page holds thousands of lines).
struct FntLine {
    std::string_view tag;
    // In file order; where a key comes twice the last one counts.
    std::vector<std::pair<std::string_view, std::string_view>> values;

    // The result points into `values`, so it holds only until the next splitLine() on this line.
    const std::string_view* find(std::string_view key) const {
        for (auto entry = values.rbegin(); entry != values.rend(); ++entry)
            if (entry->first == key)
                return &entry->second;
        return nullptr;
    }
};

// "char id=65 x=10" gives the tag "char" and the pairs id/65 and x/10. A bare word becomes a key
// with an empty value, which readInt() later rejects. Nothing is copied, so the text behind `line`
// must outlive the result.
void splitLine(std::string_view line, FntLine& result) {
    result.values.clear();
    size_t i = 0;
    auto skipSpaces = [&] {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
    };
    // Leaves `i` on the stop character, or at the end of the line, without consuming it.
    auto takeUntil = [&](auto stops) {
        size_t start = i;
        while (i < line.size() && !stops(line[i]))
            ++i;
        return line.substr(start, i - start);
    };
    auto isSpace = [](char c) { return c == ' ' || c == '\t'; };
    skipSpaces();
    result.tag = takeUntil(isSpace);
    while (true) {
        skipSpaces();
        if (i >= line.size())
            break;
        // The loop advances on each turn: after the spaces either the key takes a character, or
        // the key is empty and the "=" it stopped at is consumed below.
        std::string_view key = takeUntil([&](char c) { return c == '=' || isSpace(c); });
        std::string_view value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                // A quoted value may hold spaces. Without a closing quote it runs to the end of
                // the line, and `i` then lands one past the end, which is why the bounds tests use
                // < and >= instead of equality.
                size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos)
                    close = line.size();
                value = line.substr(i + 1, close - i - 1);
                i = close + 1;
            } else {
                value = takeUntil(isSpace);
            }
        }
        result.values.emplace_back(key, value);
    }
}

// False when the key is absent, the number does not fit an int or something follows it. "12px"
// fails, yet `out` has already become 12 by then, so callers must give up on false.
bool readInt(const FntLine& line, const char* key, int& out) {
    const std::string_view* text = line.find(key);
    if (!text)
        return false;
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), out);
    return error == std::errc() && end == text->data() + text->size();
}

// Absent keys keep their default; present ones must be numbers.
bool readOptionalInt(const FntLine& line, const char* key, int& out) {
    return !line.find(key) || readInt(line, key, out);
}

// Keeps the pair's order: (65, 86) gives 0x4100000056, while (86, 65) gives another key. The cast
// comes before the shift because shifting a 32-bit value by 32 is undefined.
uint64_t kerningKey(char32_t first, char32_t second) {
    return uint64_t(first) << 32 | second;
}

std::string lineError(const std::string& fntPath, int lineNumber, const std::string& what) {
    return fntPath + ":" + std::to_string(lineNumber) + ": " + what;
}

} // namespace

BMFontConfiguration* BMFontConfiguration::createWithFile(const std::string& fntPath, std::string* error) {
    FileUtils* files = FileUtils::getInstance();
    if (!files->isFileExist(fntPath)) {
        if (error)
            *error = fntPath + ": file not found";
        return nullptr;
    }
    return createWithString(files->getStringFromFile(fntPath), fntPath, error);
}

// Only a fully parsed object reaches autorelease(); a failed one is deleted directly. `*error` is
// written on failure alone.
BMFontConfiguration* BMFontConfiguration::createWithString(const std::string& text,
                                                           const std::string& fntPath, std::string* error) {
    auto* configuration = new BMFontConfiguration();
    std::string reason;
    if (!configuration->parse(text, fntPath, reason)) {
        delete configuration;
        if (error)
            *error = reason;
        return nullptr;
    }
    configuration->autorelease();
    return configuration;
}

namespace {

// start + length within a page side of `side` pixels (unknown when 0 or less: then within int).
bool fitsOnPage(int start, int length, int side) {
    // The end is exclusive: on a side of 256, start 250 with length 6 ends at 256 and fits, while
    // length 7 does not. The caller has already refused negative values.
    int64_t end = int64_t(start) + int64_t(length);
    return end <= (side > 0 ? int64_t(side) : int64_t(INT_MAX));
}

// Built on the first call. The key is the path exactly as given, so two spellings of one path are
// parsed and held separately.
std::map<std::string, RefPtr<BMFontConfiguration>>& getCache() {
    static std::map<std::string, RefPtr<BMFontConfiguration>> cache;
    return cache;
}

} // namespace

BMFontConfiguration* BMFontConfiguration::getCached(const std::string& fntPath) {
    auto& cache = getCache();
    if (auto found = cache.find(fntPath); found != cache.end())
        return found->second.get();
    std::string error;
    BMFontConfiguration* configuration = createWithFile(fntPath, &error);
    if (!configuration) {
        Log::format("BMFont", "cannot load %s", error.c_str());
        return nullptr;
    }
    cache.emplace(fntPath, RefPtr<BMFontConfiguration>(configuration));
    return configuration;
}

void BMFontConfiguration::removeCachedConfigurations() {
    getCache().clear();
}

// Stores values as it reads and stops at the first bad line. Nothing is reset at the start, so it
// expects a fresh object.
bool BMFontConfiguration::parse(const std::string& text, const std::string& fntPath, std::string& error) {
    // compare() clamps the length to the text, so an empty or very short text does not match and
    // goes on to the ordinary checks.
    if (text.compare(0, 3, "BMF") == 0) {
        error = fntPath + ": binary .fnt files are not supported (save it as text)";
        return false;
    }
    if (text.compare(0, 1, "<") == 0) {
        error = fntPath + ": XML .fnt files are not supported (save it as text)";
        return false;
    }

    const std::filesystem::path folder = std::filesystem::path(fntPath).parent_path();
    bool sawCommon = false;
    // Grows in step with pageFiles and marks the ids that had a page line, as the common line can
    // make room for pages not yet named.
    std::vector<bool> pageNamed;
    size_t lineStart = 0;
    int lineNumber = 0;
    FntLine line;
    while (lineStart < text.size()) {
        size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string::npos)
            lineEnd = text.size();
        std::string_view raw = std::string_view(text).substr(lineStart, lineEnd - lineStart);
        // For a last line without a newline this goes past the end of the text, which ends the
        // loop.
        lineStart = lineEnd + 1;
        ++lineNumber;
        // With Windows line ends the '\r' would otherwise stick to the last value, and readInt()
        // would refuse "5\r".
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        splitLine(raw, line);

        if (line.tag == "info") {
            if (const std::string_view* faceValue = line.find("face"))
                face = std::string(*faceValue);
            if (!readOptionalInt(line, "size", fontSize)) {
                error = lineError(fntPath, lineNumber, "bad info line");
                return false;
            }
        } else if (line.tag == "common") {
            // One page is assumed when the key is missing. The limit of 256 matches the ids 0 to
            // 255 accepted on page lines and bounds the resize below.
            int pages = 1;
            if (!readInt(line, "lineHeight", lineHeight) || !readInt(line, "base", base) ||
                !readOptionalInt(line, "scaleW", scaleW) || !readOptionalInt(line, "scaleH", scaleH) ||
                !readOptionalInt(line, "pages", pages) || lineHeight <= 0 || pages < 0 || pages > 256) {
                error = lineError(fntPath, lineNumber, "bad common line");
                return false;
            }
            sawCommon = true;
            // Only grows the table, since page lines may come first: after "page id=1" it has two
            // entries, and a later pages=1 must not drop the second.
            if (size_t(pages) > pageFiles.size()) {
                pageFiles.resize(size_t(pages));
                pageNamed.resize(size_t(pages), false);
            }
        } else if (line.tag == "page") {
            int id = 0;
            const std::string_view* file = line.find("file");
            if (!readInt(line, "id", id) || id < 0 || id > 255 || !file || file->empty()) {
                error = lineError(fntPath, lineNumber, "bad page line");
                return false;
            }
            // An id beyond the declared count extends the table. Ids skipped on the way stay
            // unnamed and are reported after the last line.
            if (size_t(id) >= pageFiles.size()) {
                pageFiles.resize(size_t(id) + 1);
                pageNamed.resize(size_t(id) + 1, false);
            }
            // For "fonts/score.fnt" the file "score_0.png" becomes "fonts/score_0.png", and
            // "../ui/a.png" becomes "ui/a.png".
            pageFiles[size_t(id)] = (folder / *file).lexically_normal().generic_string();
            pageNamed[size_t(id)] = true;
        } else if (line.tag == "char") {
            Char glyph;
            int id = 0;
            bool ok = readInt(line, "id", id) && readInt(line, "x", glyph.x) && readInt(line, "y", glyph.y) &&
                      readInt(line, "width", glyph.width) && readInt(line, "height", glyph.height) &&
                      readInt(line, "xoffset", glyph.xOffset) && readInt(line, "yoffset", glyph.yOffset) &&
                      readInt(line, "xadvance", glyph.xAdvance) && readOptionalInt(line, "page", glyph.page);
            // 0x10FFFF is the last Unicode code point. The offsets and the advance are not tested
            // for sign, because a glyph may be shifted left or up.
            ok = ok && id >= 0 && id <= 0x10FFFF && glyph.x >= 0 && glyph.y >= 0 && glyph.width >= 0 &&
                 glyph.height >= 0 && glyph.page >= 0 && glyph.page <= 255;
            // A rectangle off the page would sample outside the picture; the sums are taken in 64 bits
            // so that huge numbers cannot wrap onto the page.
            ok = ok && fitsOnPage(glyph.x, glyph.width, scaleW) && fitsOnPage(glyph.y, glyph.height, scaleH);
            if (!ok) {
                error = lineError(fntPath, lineNumber, "bad char line");
                return false;
            }
            glyph.id = char32_t(id);
            // A repeated id replaces the earlier glyph; repeated kerning pairs below do the same.
            chars[glyph.id] = glyph;
        } else if (line.tag == "kerning") {
            int first = 0;
            int second = 0;
            int amount = 0;
            if (!readInt(line, "first", first) || !readInt(line, "second", second) ||
                !readInt(line, "amount", amount) || first < 0 || second < 0) {
                error = lineError(fntPath, lineNumber, "bad kerning line");
                return false;
            }
            kernings[kerningKey(char32_t(first), char32_t(second))] = amount;
        }
        // Other tags ("chars count=", "kernings count=") carry nothing the layout needs.
    }

    if (!sawCommon) {
        error = fntPath + ": no common line";
        return false;
    }
    // With pages=2 and a line for page 0 only, this reports that page 1 has no file.
    for (size_t page = 0; page < pageNamed.size(); ++page) {
        if (!pageNamed[page]) {
            error = fntPath + ": page " + std::to_string(page) + " has no file";
            return false;
        }
    }
    // Reached when the common line says pages=0 and no page line follows.
    if (pageFiles.empty()) {
        error = fntPath + ": no page line";
        return false;
    }
    // Waits until now because page lines may follow the char lines. After it, each glyph's page is
    // a valid index into pageFiles.
    for (const auto& [id, glyph] : chars) {
        if (size_t(glyph.page) >= pageFiles.size()) {
            error = fntPath + ": char " + std::to_string(unsigned(id)) + " is on page " +
                    std::to_string(glyph.page) + ", which the file does not name";
            return false;
        }
    }
    return true;
}

// The pointer leads into `chars`, so it must not be used after the configuration is gone.
const BMFontConfiguration::Char* BMFontConfiguration::getChar(char32_t id) const {
    auto found = chars.find(id);
    return found == chars.end() ? nullptr : &found->second;
}

// A pair the font does not list has no adjustment, so 0 stands for both "absent" and "listed as
// 0".
int BMFontConfiguration::getKerningAmount(char32_t first, char32_t second) const {
    auto found = kernings.find(kerningKey(first, second));
    return found == kernings.end() ? 0 : found->second;
}

// A character the font lacks takes no width; callers that must tell it from a zero-width glyph use
// getChar().
float BMFontConfiguration::getAdvance(char32_t codepoint) const {
    const Char* glyph = getChar(codepoint);
    return glyph ? float(glyph->xAdvance) : 0;
}

float BMFontConfiguration::getKerning(char32_t left, char32_t right) const {
    return float(getKerningAmount(left, right));
}

} // namespace engine
