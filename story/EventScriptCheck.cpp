/*
 * Walks an event script the way the player would and lists what would go wrong on screen, each
 * finding with its file line. The text is used twice: its raw lines show what the loader drops,
 * and the pages cut by EventScript go through the real checks. Text lines are measured against the
 * fonts; tag lines are checked for spelling first and then change a simulated stage of numbered
 * pictures, running comments and the monitor. That stage carries over from page to page, so a
 * fresh ScriptPass is made per script, while the product and stage tables in EventScriptCheck
 * serve many scripts.
 */
#include "story/EventScriptCheck.h"

#include "core/GameIds.h"
#include "core/Masters.h"
#include "core/TextValidity.h"
#include "core/VelmUtil.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/FileUtils.h"
#include "engine/render/FontFace.h"
#include "engine/render/TextLayout.h"
#include "game/MainStage.h"
#include "story/EventScript.h"
#include "story/EventTagParser.h"
#include "story/StoryFiles.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <set>

namespace {

using Tag = EventTagParser::Tag;
using Token = EventTagParser::Token;
// The raw tokens a tag reads, for how they are written, and what the player decodes from them, for
// what they do: the checker judges the same line the player acts on.
using KeyValues = EventTagParser::KeyValues;
using Arguments = EventTagParser::Arguments;

// The fixed pair of windows of <TERMS=100>, and the monitor's silhouette, which REMOVE can reach.
constexpr int fixedTermsGroup = 100;
constexpr int silhouetteTag = 100;
// A route with more choices than this still plays, so checkTerms gives a warning for it; a route
// with no choice at all is an error.
constexpr int termsWindows = 3;
// As the upper bound in checkNumber this also changes the wording, to "1 or more" instead of a
// range.
constexpr int noLimit = std::numeric_limits<int>::max();
// Marks the events that play over a stage. The route number is read from what stands before it, as
// in "e12_start.txt" for route 12.
const std::string startSuffix = "_start.txt";
const char* const lastStageEvent = "e60_beta.txt";
constexpr int lastStageRoute = 60;
// The cast by speaker name and member number (the order of the stage colours: red, blue, green,
// purple, yellow, white).
const std::map<std::string, int> memberBySpeaker = {{"ひかり", 1}, {"しずく", 2}, {"みのり", 3},
                                                    {"すみれ", 4}, {"ことね", 5}, {"つむぎ", 6}};
// Positions far off the 320 × 568 screen are typos; a picture is held at its drawn size, so one larger
// than twice the screen's height costs memory for nothing the screen can show.
constexpr int coordinateLimit = 10000;
// Every player has found product 1 since the first launch.
constexpr int firstLaunchProduct = 1;
// Three bytes long: checkRawLines cuts them from the first line and adds them back when it reports
// a byte position there.
const std::string byteOrderMark = "\xEF\xBB\xBF";

std::string quote(const std::string& text) {
    return "'" + text + "'";
}

// A whole decimal integer, sign allowed: what a writer means by a number (the game itself also takes
// "12px" as 12, which hides typos).
bool checkIsInteger(const std::string& text) {
    // Index of the first digit: 1 after a sign, otherwise 0. The text must be longer than that, so
    // "" and a lone "-" are refused, "-12" passes, and "12px" fails at the "p". The size of the
    // number is not judged here; the callers compare it with their range.
    size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    return text.size() > start &&
           std::all_of(text.begin() + long(start), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Words of dialogue: Latin runs split at spaces, and every Japanese character on its own, as word
// counters count Japanese.
int countWords(const std::u32string& text) {
    // For "OK ひかり go" the count goes 1 for "OK", 2 to 4 for the three kana and 5 for "go".
    int words = 0;
    bool inWord = false;
    for (char32_t c : text) {
        // The ideographic space U+3000 has to be caught here, because the next branch would count
        // it as a word. Japanese punctuation such as U+3002 does fall into that branch and counts
        // as one.
        if (c == U' ' || c == U'\t' || c == U'\r' || c == U'\u3000') {
            inWord = false;
        } else if (c >= 0x3000) {
            ++words;
            // Ends any Latin run, so letters straight after a Japanese character start a new word:
            // "ひA" is two.
            inWord = false;
        } else if (!inWord) {
            ++words;
            inWord = true;
        }
    }
    return words;
}

// Pads to four hex digits, so "A" gives U+0041, and longer values keep all their digits. Even
// eight digits with the prefix and the closing zero take 11 of the 16 bytes.
std::string describeCodepoint(char32_t c) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", unsigned(c));
    return std::string(code);
}

// One pass over one script: the stage the tags would build, page by page, and every finding.
class ScriptPass {
public:
    // Without a system font all three faces stay null, and the checks that need one return early
    // while tags, numbers and files are still checked. The checker is kept by reference and must
    // outlive the pass.
    ScriptPass(const EventScriptCheck& check, const std::string& shownPath)
        : check(check), shownPath(shownPath) {
        std::string fontPath = engine::FontFace::resolveSystemFontPath();
        messageFace = fontPath.empty() ? nullptr : engine::FontFace::get(fontPath, check.messageFontSize);
        speakerFace = fontPath.empty() ? nullptr : engine::FontFace::get(fontPath, check.speakerFontSize);
        largeMessageFace =
            fontPath.empty() ? nullptr : engine::FontFace::get(fontPath, largeMessageLayout.fontSize);
    }

    // Call it once per object: problems, counts and the simulated stage are never reset between
    // runs.
    std::vector<ContentProblem> run(const std::string& eventFileName, EventScriptCheck::Counts* counts);

private:
    void report(int line, bool isError, const std::string& message) {
        problems.push_back({shownPath, line, isError, message});
    }
    void checkRawLines(const std::string& text);
    void checkEmptyPages(const EventScript& script);
    void checkPage(int pageNumber, const EventScript::Page& page);
    void checkTagLine(const EventScript::Line& line);
    bool checkTokens(Tag tag, const std::vector<Token>& tokens, int line);
    void applyTag(Tag tag, const std::vector<Token>& tokens, int line);
    void applyImage(const KeyValues& values, const Arguments& arguments, int line);
    void applyRemove(const KeyValues& values, const Arguments& arguments, int line);
    void applyMoveOrColour(Tag tag, const KeyValues& values, const Arguments& arguments, int line);
    void applyGetItem(const KeyValues& values, const Arguments& arguments, int line);
    void applyOverlay(Tag tag, int line);
    void checkTextLine(const EventScript::Line& line);
    void checkLargeRows(const EventScript::Line& line);
    void checkGlyphs(const std::u32string& text, int line, const std::string& what, bool badBytes = false);
    void checkAfterCurtain(Tag tag, int line);
    void checkBitmapGlyphs(const std::string& text, const char* fontFile, int line, const std::string& what);
    void checkNumber(const Token& token, int line, int low, int high);
    void checkNumberList(const Token& token, int line, int count, int low, int high);
    void checkPicturePath(const std::string& path, int line, bool background);
    void checkLivePicture(int number, bool overlayToo, int line);
    void checkTerms(int group, int line);
    void checkGetItem(int productId, int line);
    void checkSpeaker(const std::string& name, int line);
    void checkSpeakerOnStage(const std::string& name, int line);
    void closeOverlays(const char* closer);

    const EventScriptCheck& check;
    std::string shownPath;
    engine::FontFace* messageFace = nullptr;
    engine::FontFace* speakerFace = nullptr;
    engine::FontFace* largeMessageFace = nullptr;
    std::vector<ContentProblem> problems;
    EventScriptCheck::Counts counts;
    // Fonts already reported as unreadable, so a script with many GET_ITEM tags names a broken
    // font once.
    std::set<std::string> unreadableFonts;

    // The simulated stage: picture numbers on the picture layer (→ the line that added them), and the
    // line of the NIKO or FUTURE_MESSAGE still running (0: none).
    std::map<int, int> pictures;
    int nikoLine = 0;
    int monitorLine = 0;
    bool silhouetteShown = false;
    // This counter and the next two start again with each page in checkPage, unlike the pictures
    // and overlays above, which live on until a tag removes them.
    int pageTextLines = 0;
    int pagePictures = 0;
    int pageLargeRows = 0;
    int pageNumber = 0;
    // This page's CHANGE_SCENE and the page's FUTURE_MESSAGE (0: none yet).
    int curtainLine = 0;
    int monitorOpenedLine = 0;
    // The raw lines of the file, for what the loader drops.
    std::vector<std::string> rawLines;
    // Start events and the last stage's event play over the main game, which ignores the rhythm; the
    // members of that route's stage stand behind them (-1: a full-screen event).
    bool overStage = false;
    int stageRoute = -1;
};

// The order matters: the route is worked out before any page is checked, checkRawLines fills
// rawLines before checkEmptyPages reads it, and the overlays are closed after the last page so one
// still open is caught.
std::vector<ContentProblem> ScriptPass::run(const std::string& eventFileName, EventScriptCheck::Counts* out) {
    // The length is tested before the comparison because a shorter name would make the subtraction
    // wrap round and compare would throw. For "e12_start.txt", 13 characters less the suffix's 10
    // leaves the comparison starting at index 3.
    overStage =
        eventFileName == lastStageEvent || (eventFileName.size() > startSuffix.size() &&
                                            eventFileName.compare(eventFileName.size() - startSuffix.size(),
                                                                  startSuffix.size(), startSuffix) == 0);
    // atoi stops at the first character that is no digit, so "e12_start.txt" gives route 12. A
    // start event whose name does not begin with "e" keeps -1: it still counts as played over the
    // stage, but its speakers are not matched against the dancers.
    if (eventFileName == lastStageEvent)
        stageRoute = lastStageRoute;
    else if (overStage && eventFileName[0] == 'e')
        stageRoute = std::atoi(eventFileName.c_str() + 1);
    std::string text =
        engine::FileUtils::getInstance()->getStringFromFile(EventScript::createEventPath(eventFileName));
    EventScript script = EventScript::createFromText(text);
    if (script.getPageCount() == 0)
        report(0, true,
               text.empty() ? "the script is missing or empty" : "the script has no <PAGE>: nothing shows");
    checkRawLines(text);
    checkEmptyPages(script);
    // The map yields pages in rising number, which is the order of play. The simulated stage
    // depends on that: a picture added on page 2 is there for a REMOVE on page 3.
    for (const auto& [number, page] : script.getPages())
        checkPage(number, page);
    closeOverlays("the end of the script");
    // Needed because the raw-line checks run before the page checks, and closeOverlays reports at
    // the earlier line that opened the overlay. Being stable, the sort keeps findings on one line
    // in the order they were made.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const ContentProblem& a, const ContentProblem& b) { return a.line < b.line; });
    // Lines and words were added up by checkTextLine along the way. The result overwrites what the
    // caller passed in, so totals over several files have to be summed outside. Page 0 is not
    // among the pages counted.
    counts.files = 1;
    counts.pages = script.getPageCount();
    if (out)
        *out = counts;
    return problems;
}

// What the loader drops without a word: text beside a <PAGE> marker, and the "\r" of Windows line ends
// (kept in every line and sent to the labels).
void ScriptPass::checkRawLines(const std::string& text) {
    // Index i is taken as file line i + 1 here and in checkEmptyPages, so the split has to return
    // empty lines too.
    rawLines = VelmUtil::splitString(text, "\n");
    const std::vector<std::string>& lines = rawLines;
    bool reportedReturn = false;
    // The first line is a <PAGE> marker or on page 0, so a byte-order mark there never shows.
    bool startsWithMark = text.rfind(byteOrderMark, 0) == 0;
    if (startsWithMark)
        report(1, false, "the file starts with a byte-order mark: the game reads past it");
    for (size_t i = 0; i < lines.size(); ++i) {
        // Works on a copy without the byte-order mark. Left in, the mark would count as text
        // beside a PAGE marker on the first line.
        std::string line = i == 0 && startsWithMark ? lines[i].substr(byteOrderMark.size()) : lines[i];
        int number = int(i) + 1;
        // The index starts at 0 and the reported byte at 1, with the three bytes of a cut mark
        // added: index 4 on a marked first line is reported as byte 8, on any other line as byte
        // 5.
        if (size_t bad = TextValidity::findBadByte(line); bad != std::string::npos)
            report(number, true,
                   TextValidity::describeBadByte(line, bad) + " at byte " +
                       std::to_string(bad + 1 + (i == 0 && startsWithMark ? byteOrderMark.size() : 0)));
        // Both kinds of marker are erased wherever they stand, so "</PAGE><PAGE>" leaves nothing
        // and is fine, while "<PAGE>Hello" leaves "Hello". Spaces and a "\r" may remain without a
        // finding.
        if (line.find("<PAGE>") != std::string::npos) {
            std::string rest = line;
            for (const char* marker : {"</PAGE>", "<PAGE>"})
                for (size_t at = rest.find(marker); at != std::string::npos; at = rest.find(marker))
                    rest.erase(at, std::string(marker).size());
            if (rest.find_first_not_of(" \r") != std::string::npos)
                report(number, true, "text beside <PAGE> is dropped: put it on its own line");
        }
        // One warning stands for the whole file, given at the first line that ends this way.
        if (!reportedReturn && !line.empty() && line.back() == '\r') {
            report(number, false, "Windows line ends: the \\r stays in every line the game shows");
            reportedReturn = true;
        }
    }
}

// The player ends the event at the first page without lines, so an empty page before the last hides the
// rest. Lines of one byte are dropped at load, so a page of them is empty too.
void ScriptPass::checkEmptyPages(const EventScript& script) {
    // Page 0 is passed over because the player never shows it, and an empty last page because
    // nothing after it is hidden.
    const std::map<int, EventScript::Page>& pages = script.getPages();
    for (auto page = pages.begin(); page != pages.end(); ++page) {
        auto next = std::next(page);
        if (page->first == 0 || !page->second.lines.empty() || next == pages.end())
            continue;
        int marker = page->second.markerLineNumber;
        bool oneByteLines = false;
        for (int line = marker + 1; line < next->second.markerLineNumber; ++line)
            oneByteLines = oneByteLines ||
                           (rawLines[size_t(line - 1)].size() == 1 && rawLines[size_t(line - 1)] != "\r");
        // With page 2 empty out of 5 this reads "pages 3 to 5 never show".
        std::string later = "pages " + std::to_string(page->first + 1) + " to " +
                            std::to_string(script.getPageCount()) + " never show";
        report(marker, true,
               "page " + std::to_string(page->first) +
                   (oneByteLines
                        ? " holds only one-byte lines, which the game drops: the event ends there and "
                        : " is empty: the event ends there and ") +
                   later);
    }
}

// Resets what belongs to one page and sends each line to the text or tag checks. Pictures, the
// running overlays and the silhouette are left alone on purpose, since they outlast a page turn.
void ScriptPass::checkPage(int number, const EventScript::Page& page) {
    pageNumber = number;
    pageTextLines = 0;
    pagePictures = 0;
    pageLargeRows = 0;
    curtainLine = 0;
    monitorOpenedLine = 0;
    for (const EventScript::Line& line : page.lines) {
        Tag tag = EventTagParser::findTag(line.text);
        if (tag == Tag::TEXT) {
            // Text on page 0 is neither checked nor counted, so it does not swell the line and
            // word totals.
            if (number > 0)
                checkTextLine(line);
        } else if (number == 0) {
            report(line.lineNumber, false, "a tag before the first <PAGE> never acts");
        } else {
            checkTagLine(line);
            // Remembered for the SPEAKER and TERMS tags further down the page and for the text
            // check after the loop. If a page holds two CHANGE_SCENE tags, the later line is the
            // one named.
            curtainLine = tag == Tag::CHANGE_SCENE ? line.lineNumber : curtainLine;
        }
    }
    // The curtain clears the text and the name plate under the full white, half a second in.
    if (curtainLine && pageTextLines > 0)
        report(curtainLine, false, "<CHANGE_SCENE> clears this page's text half a second after it shows");
}

void ScriptPass::checkTextLine(const EventScript::Line& line) {
    // A "<" before a letter is a tag the writer misspelt; any other "<" ("好き<3") is plain text.
    for (size_t open = line.text.find('<'); open != std::string::npos; open = line.text.find('<', open + 1)) {
        // The cast is needed because the bytes of Japanese characters can be negative as plain
        // char, which isalpha must not be given.
        if (open + 1 >= line.text.size() || !std::isalpha(static_cast<unsigned char>(line.text[open + 1])))
            continue;
        // "<SPEAKR=..." is named as "<SPEAKR". Without a closing character the length becomes huge
        // and substr simply stops at the end of the line. The loop ends after the first such name,
        // so a line gets one finding of this kind.
        std::string name = line.text.substr(open, line.text.find_first_of("> =", open) - open);
        report(line.lineNumber, true, "unknown tag " + quote(name) + " is shown as dialogue");
        break;
    }
    std::u32string text = engine::TextLayout::decodeUtf8(line.text);
    ++counts.lines;
    counts.words += countWords(text);
    // Comparing for equality with the limit plus one reports once per page, at the first line too
    // many: with a limit of 3, the fourth line is named and the fifth stays quiet.
    if (++pageTextLines == check.messageLinesPerPage + 1)
        report(line.lineNumber, true,
               "page " + std::to_string(pageNumber) + " has more than " +
                   std::to_string(check.messageLinesPerPage) + " lines of text: the window shows " +
                   std::to_string(check.messageLinesPerPage));
    // Passes on whether the line has bad bytes, so that the replacement character they decode to
    // is not also reported as a missing glyph.
    checkGlyphs(text, line.lineNumber, "dialogue", TextValidity::findBadByte(line.text) != std::string::npos);
    if (!messageFace)
        return;
    checkLargeRows(line);
    engine::TextLayout layout = engine::TextLayout::layOut(line.text, *messageFace, {});
    float width = layout.getTextSize().width;
    // The unrounded width is compared, and only the message rounds up, so a line of 360.2 units
    // against 360 reads as 361 and not as the limit itself.
    if (width > check.messageLineWidth)
        report(line.lineNumber, true,
               "the line is " + std::to_string(int(std::ceil(width))) + " units wide: the window holds " +
                   std::to_string(int(check.messageLineWidth)) + " (18 full-width characters)");
}

// The larger text wraps its lines; the line that first outruns the window is read after a tap.
void ScriptPass::checkLargeRows(const EventScript::Line& line) {
    if (!largeMessageFace)
        return;
    // Rows add up over the page, and the finding belongs to the line that crosses the limit. With
    // a window of 4 rows and 3 in use, a line wrapping to 2 makes 5 and is reported; the next one
    // starts from 5 and is passed over. It is a warning because the player can still read
    // everything.
    int before = pageLargeRows;
    pageLargeRows += int(largeMessageLayout.layOutRows(line.text, *largeMessageFace).size());
    int window = largeMessageLayout.rowsPerWindow;
    if (before > window || pageLargeRows <= window)
        return;
    report(line.lineNumber, false,
           "page " + std::to_string(pageNumber) + " passes " + std::to_string(window) +
               " rows here at the larger text size: the window shows the rest after a tap");
}

// Bad bytes decode to U+FFFD; the raw line's own finding names them.
void ScriptPass::checkGlyphs(const std::u32string& text, int line, const std::string& what, bool badBytes) {
    // Speaker names are tested against the message face too: both faces come from the same font
    // file and differ in size.
    if (!messageFace)
        return;
    std::set<char32_t> reported;
    // Control characters, the "\r" of Windows line ends among them, are skipped. A character
    // enters the set when it is found missing, so each is reported once per call.
    for (char32_t c : text)
        if (c >= 0x20 && !(badBytes && c == 0xFFFD) && !messageFace->hasGlyph(c) && reported.insert(c).second)
            report(line, true, what + " shows " + describeCodepoint(c) + ", which the font lacks");
}

void ScriptPass::checkBitmapGlyphs(const std::string& text, const char* fontFile, int line,
                                   const std::string& what) {
    // Unlike dialogue, this text is drawn with a bitmap font file, so its glyphs are looked up
    // there and not in the system font.
    engine::BMFontConfiguration* font = engine::BMFontConfiguration::getCached(fontFile);
    if (!font) {
        if (unreadableFonts.insert(fontFile).second)
            report(line, true, what + " is drawn with " + fontFile + ", which cannot be read");
        return;
    }
    for (const std::string& message : EventScriptCheck::findMissingBitmapGlyphs(text, *font, fontFile, what))
        report(line, true, message);
}

void ScriptPass::checkTagLine(const EventScript::Line& line) {
    const std::string& text = line.text;
    Tag tag = EventTagParser::findTag(text);
    std::string name = EventTagParser::getTagName(tag);
    size_t open = text.find('<');
    size_t close = text.find('>', open);
    // For "<BG=a.png> memo" this is " memo". In a tag without ">" everything from "<" on belongs
    // to the tag, so just the text before it is left.
    std::string outside = text.substr(0, open) + (close == std::string::npos ? "" : text.substr(close + 1));
    // With a second "<" the other tag would also show up as outside text, so the two findings
    // exclude each other and the more useful one comes first.
    if (std::count(text.begin(), text.end(), '<') > 1)
        report(line.lineNumber, true, "one tag per line: only <" + name + "...> acts here");
    else if (outside.find_first_not_of(" \r") != std::string::npos)
        report(line.lineNumber, false, "text outside the tag is ignored: " + quote(outside));
    if (close == std::string::npos)
        report(line.lineNumber, true, "the tag is not closed with '>'");
    std::vector<Token> tokens = EventTagParser::parseTokens(text);
    // A line that fails the name check leaves the simulated stage as it was, so one misspelt tag
    // does not also change the pictures and overlays later tags are checked against.
    if (checkTokens(tag, tokens, line.lineNumber))
        applyTag(tag, tokens, line.lineNumber);
}

// The name and the keys; false when the line is not the tag the game takes it for.
bool ScriptPass::checkTokens(Tag tag, const std::vector<Token>& tokens, int line) {
    std::string name = EventTagParser::getTagName(tag);
    // findTag can settle on a tag although the written name differs, so the first token is
    // compared with the full name. When they differ, the keys are not judged, since they would be
    // held against the wrong tag.
    if (tokens.empty() || tokens.front().key != name) {
        std::string written = tokens.empty() ? "" : tokens.front().key;
        report(line, true, "unknown tag " + quote("<" + written) + ": the game reads it as <" + name + ">");
        return false;
    }
    if (!EventTagParser::readsKey(tag, name) && tokens.front().hasValue)
        report(line, false, "<" + name + "> takes no value: " + quote(tokens.front().value) + " is ignored");
    std::set<std::string> seen;
    // Starts at 1 because the first token is the tag's own name, handled above. BG is exempt from
    // the repeat warning since one tag may list several backgrounds. Unread keys are errors, yet
    // the result stays true because the tag itself still acts.
    for (size_t i = 1; i < tokens.size(); ++i) {
        const std::string& key = tokens[i].key;
        if (!EventTagParser::readsKey(tag, key))
            report(line, true, "<" + name + "> does not read " + quote(key));
        else if (!seen.insert(key).second && tag != Tag::BG)
            report(line, false, quote(key) + " is given twice: the later one wins");
    }
    return true;
}

void ScriptPass::checkNumber(const Token& token, int line, int low, int high) {
    // Both tests are needed: "12px" can read as 12 and lie in range, while "0" is a proper integer
    // that a range starting at 1 refuses.
    int value = EventTagParser::readInteger(token.value);
    if (checkIsInteger(token.value) && value >= low && value <= high)
        return;
    std::string range = high == noLimit ? std::to_string(low) + " or more"
                                        : "from " + std::to_string(low) + " to " + std::to_string(high);
    report(line, true, token.key + " must be a whole number " + range + ", not " + quote(token.value));
}

void ScriptPass::checkNumberList(const Token& token, int line, int count, int low, int high) {
    std::vector<std::string> parts = VelmUtil::splitString(token.value, ",");
    // The trailing comma is tested apart, so "10,20," fails for a pair whatever the split makes of
    // the empty piece after it. A list gets one finding however many of its parts are wrong.
    bool good = int(parts.size()) == count && (token.value.empty() || token.value.back() != ',');
    for (const std::string& part : parts) {
        int value = EventTagParser::readInteger(part);
        good = good && checkIsInteger(part) && value >= low && value <= high;
    }
    if (!good)
        report(line, true,
               token.key + " needs " + std::to_string(count) + " whole numbers from " + std::to_string(low) +
                   " to " + std::to_string(high) + " joined by ',', not " + quote(token.value));
}

// The same path rules as the player: a background inside its folder, a picture under the event pictures.
void ScriptPass::checkPicturePath(const std::string& path, int line, bool background) {
    // Goes from empty to forbidden to absent and stops at the first that applies, so a path is
    // reported once and the disk is asked only about paths the player would accept.
    if (path.empty()) {
        report(line, true, std::string(background ? "<BG>" : "<IMAGE>") + " needs a picture file");
        return;
    }
    // A background is written relative to its folder, and an empty result means the path was
    // refused. A picture is written with its folder already in the path, so it is used as it
    // stands.
    std::string full = background ? EventTagParser::createBackgroundPath(path) : path;
    if (background ? full.empty() : !EventTagParser::isPicturePath(path)) {
        report(line, true,
               "the picture " + quote(path) + " must stay inside " +
                   (background ? StoryFiles::BACKGROUND_FOLDER : StoryFiles::PICTURE_FOLDER));
        return;
    }
    if (!engine::FileUtils::getInstance()->isFileExist(full))
        report(line, true, "no picture " + full);
}

void ScriptPass::checkLivePicture(int number, bool overlayToo, int line) {
    // Numbers below 1 address nothing; the value check has said so already.
    if (number <= 0)
        return;
    // Just REMOVE asks for the overlay as well. MOVE_IMAGE and COLOR_IMAGE reach the picture layer
    // alone, so for them number 100 must be an ordinary picture.
    bool onOverlay = overlayToo && number == silhouetteTag && silhouetteShown;
    if (!pictures.count(number) && !onOverlay)
        report(line, true, "no picture " + std::to_string(number) + " is on the stage here");
}

void ScriptPass::checkTerms(int group, int line) {
    if (group == fixedTermsGroup)
        return;
    const MasterTable& stages = check.getStageTable();
    // An empty table turns this check off; otherwise each TERMS tag would be reported for want of
    // the table rather than for its own fault.
    if (stages.empty())
        return;
    // The choices' glyphs are the stage master's own finding (orvanta-check reports them at their rows).
    int shown = 0;
    // The third column holds the route a choice belongs to. Shorter rows are skipped before it is
    // read.
    for (const MasterRow& row : stages)
        shown += row.size() > 2 && VelmUtil::getIntFromText(row[2]) == group ? 1 : 0;
    if (shown == 0)
        report(line, true,
               "route " + std::to_string(group) + " has no choice in the stage master: no window shows");
    else if (shown > termsWindows)
        report(line, false,
               "route " + std::to_string(group) + " has " + std::to_string(shown) +
                   " choices: only the first " + std::to_string(termsWindows) + " are shown");
}

void ScriptPass::checkGetItem(int productId, int line) {
    const MasterTable& products = check.getProductTable();
    if (products.empty())
        return;
    MasterRow row = VelmUtil::getArrayFromMasteArrayById(productId, products);
    if (row.empty()) {
        report(line, true, "ITEM_ID " + std::to_string(productId) + " is not a product");
        return;
    }
    // The name in the second column appears in the notice, so its glyphs are checked at the script
    // line that hands out the product.
    if (row.size() > 1)
        checkBitmapGlyphs(row[1], StoryFiles::PRODUCT_FONT, line, "the product name " + quote(row[1]));
}

void ScriptPass::checkSpeaker(const std::string& name, int line) {
    checkGlyphs(engine::TextLayout::decodeUtf8(name), line, "the speaker");
    if (!speakerFace)
        return;
    float width = engine::TextLayout::layOut(name, *speakerFace, {}).getTextSize().width;
    if (width > check.speakerNameWidth)
        report(line, true,
               "the speaker name is " + std::to_string(int(std::ceil(width))) +
                   " units wide: the plate holds " + std::to_string(int(check.speakerNameWidth)) +
                   " (8 full-width characters)");
}

// Over the stage the speaking members are the ones dancing behind the window.
void ScriptPass::checkSpeakerOnStage(const std::string& name, int line) {
    // Speakers outside the cast table are passed over, and so are full-screen events, which have
    // no dancers behind the window. The name must match a table key exactly.
    auto member = memberBySpeaker.find(name);
    if (stageRoute < 0 || member == memberBySpeaker.end())
        return;
    // The one question asked here is which stage belongs to the route, so just the stage table is
    // handed over and the other four stay empty.
    const int stage = Masters::parse({}, {}, check.getStageTable(), {}, {}).getStageId(stageRoute);
    std::vector<int> members = MainStage::getMemberIds(stage, stageRoute);
    if (std::find(members.begin(), members.end(), member->second) == members.end())
        report(line, true,
               name + " speaks over the stage of route " + std::to_string(stageRoute) + " (look " +
                   std::to_string(stage) + "), where she does not stand");
}

// The curtain clears the name plate and the choice windows under the full white.
void ScriptPass::checkAfterCurtain(Tag tag, int line) {
    // Depends on order within the page: a SPEAKER before CHANGE_SCENE passes, one after it is
    // reported. The next page starts again with 0.
    if (curtainLine)
        report(line, true,
               std::string("<") + EventTagParser::getTagName(tag) + "> after <CHANGE_SCENE> (line " +
                   std::to_string(curtainLine) + ") is cleared under the white");
}

// A REFRESH or the end of the script with comments or the monitor still running.
void ScriptPass::closeOverlays(const char* closer) {
    // Reports at the tag that opened the overlay, since that is where the writer has to look, then
    // clears the state so that an overlay cut off by REFRESH is not reported again at the end of
    // the script.
    if (nikoLine)
        report(nikoLine, true,
               std::string("<NIKO> runs on to ") + closer + ": close it with <END_NIKO> first");
    if (monitorLine)
        report(monitorLine, true,
               std::string("<FUTURE_MESSAGE> runs on to ") + closer +
                   ": close it with <END_FUTURE_MESSAGE> first");
    nikoLine = 0;
    monitorLine = 0;
    silhouetteShown = false;
}

// Checks how the values are written and moves the simulated stage on. The switch has no default,
// so a compiler can point out a new tag that lacks a case.
void ScriptPass::applyTag(Tag tag, const std::vector<Token>& tokens, int line) {
    KeyValues values(tag, tokens);
    Arguments arguments = EventTagParser::decode(tag, tokens);
    switch (tag) {
    case Tag::BG:
        for (const std::string& background : arguments.backgrounds)
            checkPicturePath(background, line, true);
        // The one allowed extra value is CLEAR itself. With three BG values, CLEAR among them, and
        // one background decoded, 3 is more than 1 + 1 and the leftover is reported.
        if (arguments.clearsBackgrounds && values.getAll("BG").size() > arguments.backgrounds.size() + 1)
            report(line, true, "a background after BG=CLEAR never shows: put it on the next line");
        break;
    case Tag::IMAGE:
        applyImage(values, arguments, line);
        break;
    case Tag::REFRESH:
        // Comes before the pictures are cleared; from then on a script may use the same picture
        // numbers again without a warning.
        closeOverlays("<REFRESH>");
        pictures.clear();
        break;
    case Tag::REMOVE:
        applyRemove(values, arguments, line);
        break;
    case Tag::SPEAKER:
        checkAfterCurtain(tag, line);
        checkSpeaker(arguments.text, line);
        checkSpeakerOnStage(arguments.text, line);
        break;
    case Tag::MOVE_IMAGE:
    case Tag::COLOR_IMAGE:
        applyMoveOrColour(tag, values, arguments, line);
        break;
    case Tag::TERMS:
        checkAfterCurtain(tag, line);
        // The raw value is checked for its spelling, then the decoded number for its meaning, so a
        // typo may give two findings on the line.
        checkNumber(values.get("TERMS"), line, 0, noLimit);
        checkTerms(arguments.number, line);
        break;
    case Tag::GET_ITEM:
        applyGetItem(values, arguments, line);
        break;
    case Tag::NIKO:
    case Tag::FUTURE_MESSAGE:
    case Tag::END_FUTURE_MESSAGE:
    case Tag::END_NIKO:
        applyOverlay(tag, line);
        break;
    case Tag::CHANGE_BGM:
        // Without a value it reads 0 and stops the rhythm.
        if (!arguments.text.empty())
            checkNumber(values.get("CHANGE_BGM"), line, 0, 6);
        if (overStage)
            report(line, false,
                   "over the stage <CHANGE_BGM> does nothing: only the event scene keeps a rhythm");
        break;
    case Tag::PLAY_SE:
        checkNumber(values.get("PLAY_SE"), line, 1, 4);
        break;
    // Nothing to do for these: checkPage notes the curtain's line itself, and text lines go to
    // checkTextLine instead.
    case Tag::CHANGE_SCENE:
    case Tag::TEXT:
        break;
    }
}

void ScriptPass::applyImage(const KeyValues& values, const Arguments& arguments, int line) {
    // Fires once per page, at the first picture beyond the limit, in the same way as the line
    // count in checkTextLine.
    if (++pagePictures == PlayerLimits::MAX_PICTURES_PER_PAGE + 1)
        report(line, true,
               "page " + std::to_string(pageNumber) + " has more than " +
                   std::to_string(PlayerLimits::MAX_PICTURES_PER_PAGE) +
                   " pictures: the game skips this one and the rest of the page's");
    checkPicturePath(arguments.text, line, false);
    // POS may be left out without a finding, while SIZE is required because nothing would be
    // visible.
    if (values.has("POS"))
        checkNumberList(values.get("POS"), line, 2, -coordinateLimit, coordinateLimit);
    if (values.has("SIZE"))
        checkNumberList(values.get("SIZE"), line, 2, 1, PlayerLimits::MAX_PICTURE_SIDE);
    else
        report(line, true, "a picture without SIZE is drawn 0 x 0 and never shows");
    // A picture without a number never enters the stage map, so a later tag cannot name it.
    // Numbers of 0 or less are kept out below, after checkNumber has reported them.
    if (!values.has("TAG"))
        return;
    checkNumber(values.get("TAG"), line, 1, noLimit);
    int picture = arguments.number;
    if (picture <= 0)
        return;
    if (pictures.count(picture))
        report(line, false,
               "picture " + std::to_string(picture) + " is already on the stage (line " +
                   std::to_string(pictures[picture]) + "): REMOVE takes the older one");
    // Stored after the test for a duplicate, so that the message can still name the line of the
    // earlier picture.
    pictures[picture] = line;
}

void ScriptPass::applyRemove(const KeyValues& values, const Arguments& arguments, int line) {
    checkNumber(values.get("REMOVE"), line, 1, noLimit);
    int picture = arguments.number;
    // Has to run before the erase at the end, or each REMOVE would find its own picture gone.
    checkLivePicture(picture, true, line);
    if (picture == silhouetteTag && monitorOpenedLine && silhouetteShown)
        report(line, true,
               "REMOVE=100 on the page that opens the monitor (line " + std::to_string(monitorOpenedLine) +
                   ") takes the silhouette before it shows");
    // REMOVE takes the number from both layers at once
    if (picture == silhouetteTag)
        silhouetteShown = false;
    pictures.erase(picture);
}

// Both tags have the same shape and differ in the second key: two coordinates for a move, three
// colour values from 0 to 255. Neither changes which pictures are on the stage, so the map is only
// read.
void ScriptPass::applyMoveOrColour(Tag tag, const KeyValues& values, const Arguments& arguments, int line) {
    std::string name = std::string("<") + EventTagParser::getTagName(tag) + ">";
    const char* key = tag == Tag::MOVE_IMAGE ? "POS" : "COLOR";
    if (!values.has("TAG")) {
        report(line, true, name + " needs TAG=n");
    } else {
        checkNumber(values.get("TAG"), line, 1, noLimit);
        checkLivePicture(arguments.number, false, line);
    }
    if (!values.has(key))
        report(line, true, name + " needs " + key);
    else if (tag == Tag::MOVE_IMAGE)
        checkNumberList(values.get(key), line, 2, -coordinateLimit, coordinateLimit);
    else
        checkNumberList(values.get(key), line, 3, 0, 255);
}

void ScriptPass::applyGetItem(const KeyValues& values, const Arguments& arguments, int line) {
    // Returns at once, because without the key there is no number to look up in the product table.
    if (!values.has("ITEM_ID")) {
        report(line, true, "<GET_ITEM> needs ITEM_ID=n");
        return;
    }
    checkNumber(values.get("ITEM_ID"), line, 0, noLimit);
    checkGetItem(arguments.number, line);
    if (arguments.number == firstLaunchProduct)
        report(line, true,
               "every player has product " + std::to_string(firstLaunchProduct) +
                   " from the first launch: the notice never shows");
}

// Either END tag ends either overlay, as in the player.
void ScriptPass::applyOverlay(Tag tag, int line) {
    if (tag == Tag::NIKO) {
        // A second NIKO keeps the first line, so a missing end tag is reported where the comments
        // began.
        nikoLine = nikoLine ? nikoLine : line;
        return;
    }
    if (tag == Tag::FUTURE_MESSAGE) {
        monitorLine = monitorLine ? monitorLine : line;
        // Kept apart from the line above: checkPage clears this one at each page, while the
        // monitor itself runs on. Opened on page 2 and closed on page 3, it gives no finding.
        monitorOpenedLine = monitorOpenedLine ? monitorOpenedLine : line;
        silhouetteShown = true;
        return;
    }
    // The monitor shows when its page is done, so a close on the same page comes first.
    if (monitorLine && monitorOpenedLine)
        report(line, true,
               std::string("<") + EventTagParser::getTagName(tag) +
                   "> on the page that opens the monitor (line " + std::to_string(monitorOpenedLine) +
                   "): the monitor never shows");
    // Cleared so that a FUTURE_MESSAGE further down the same page records its own line.
    monitorOpenedLine = 0;
    if (!nikoLine && !monitorLine)
        report(line, false, std::string("<") + EventTagParser::getTagName(tag) + "> closes nothing here");
    nikoLine = 0;
    monitorLine = 0;
    silhouetteShown = false;
}

} // namespace

// Reads both tables once for all scripts checked with this object. A table that comes out empty
// disables its own check and leaves the others working.
EventScriptCheck::EventScriptCheck()
    : productTable(VelmUtil::loadSomeCSV("csv/product_master.csv")),
      stageTable(VelmUtil::loadSomeCSV("csv/stage_master.csv")) {}

// A new pass per call keeps pictures and overlays of one script out of the next. The event name
// picks the file and decides whether it plays over a stage; the shown path appears only in the
// findings. The counts pointer may be null.
std::vector<ContentProblem> EventScriptCheck::checkFile(const std::string& eventFileName,
                                                        const std::string& shownPath, Counts* counts) const {
    return ScriptPass(*this, shownPath).run(eventFileName, counts);
}

std::vector<std::string> EventScriptCheck::findMissingBitmapGlyphs(const std::string& text,
                                                                   const engine::BMFontConfiguration& font,
                                                                   const std::string& fontFile,
                                                                   const std::string& what) {
    std::vector<std::string> messages;
    std::set<char32_t> reported;
    // Spaces and control characters are passed over, and a repeated character gives one message.
    // The font is already loaded; its file name serves the wording alone.
    for (char32_t c : engine::TextLayout::decodeUtf8(text))
        if (c > 0x20 && !font.getChar(c) && reported.insert(c).second)
            messages.push_back(what + " shows " + describeCodepoint(c) + ", which " + fontFile + " lacks");
    return messages;
}

// Loads both tables again on each call, so for many scripts keep one checker and use checkFile.
// The temporary lives until the whole expression is done, which covers the pass that refers to it.
std::vector<ContentProblem> EventScriptCheck::checkOneFile(const std::string& eventFileName) {
    return EventScriptCheck().checkFile(eventFileName, EventScript::createEventPath(eventFileName));
}
