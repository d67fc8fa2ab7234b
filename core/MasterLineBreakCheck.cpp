/*
 * Walks the text columns of the masters, cuts each text into the lines it breaks into, and tests
 * each line that follows a break against the one before it. Most texts get their break from a
 * number in a neighbouring column, while tutorials carry page and line separators inside the text.
 * Both ways end in the same line check, which collects a problem for each bad start. The rule
 * itself is a free function that needs no files, so it can be called on two lines alone.
 */
#include "core/MasterLineBreakCheck.h"

#include "core/VelmTypes.h"
#include "core/VelmUtil.h"

#include <fstream>
#include <sstream>
#include <string_view>

namespace {

// Characters a Japanese line never starts with.
constexpr std::string_view smallKana[] = {"ぁ", "ぃ", "ぅ", "ぇ", "ぉ", "っ", "ゃ", "ゅ", "ょ", "ゎ", "ァ",
                                          "ィ", "ゥ", "ェ", "ォ", "ッ", "ャ", "ュ", "ョ", "ヮ", "ヵ", "ヶ"};
constexpr std::string_view moraicN[] = {"ん", "ン"};
constexpr std::string_view longMarks[] = {"ー", "〜", "～"};
constexpr std::string_view closingPunctuation[] = {"、", "。", "，", "．", "」", "』", "）", "】", "〉", "》",
                                                   "！", "？", "…",  "・", ",",  ".",  "!",  "?",  ")"};
// Particles that end a phrase: a line may start with one only when the line before closed a sentence
// or a clause. Longer ones first, so that "から" is not read as "か".
constexpr std::string_view particles[] = {"から", "まで", "より", "が", "を", "に", "は",
                                          "へ",   "と",   "で",   "の", "も", "や", "か"};
// What "ends in punctuation" means for the line before a particle.
constexpr std::string_view sentenceEnds[] = {"、", "。", "！", "？", "…", "」", "』", "）", "!", "?"};

// Gives the first candidate in array order that starts the text, so the order of an array matters
// where one entry begins another. An empty result means no match, which works because no candidate
// is empty.
template <size_t N>
std::string_view findPrefix(std::string_view text, const std::string_view (&candidates)[N]) {
    for (std::string_view candidate : candidates)
        if (text.starts_with(candidate))
            return candidate;
    return {};
}

template <size_t N> bool endsWithAny(std::string_view text, const std::string_view (&candidates)[N]) {
    for (std::string_view candidate : candidates)
        if (text.ends_with(candidate))
            return true;
    return false;
}

// Hiragana take three bytes from U+3041 to U+309F: E3 81 81 to E3 82 9F.
bool startsWithHiragana(std::string_view text) {
    // The cast matters: where char is signed, the byte E3 is negative and would never equal 0xE3.
    // The size test keeps the reads of the second and third byte in range.
    if (text.size() < 3 || uint8_t(text[0]) != 0xE3)
        return false;
    auto second = uint8_t(text[1]);
    auto third = uint8_t(text[2]);
    // "の" is E3 81 AE and passes by the first half; katakana such as "ア", E3 82 A2, lies above 9F
    // and fails.
    return (second == 0x81 && third >= 0x81) || (second == 0x82 && third <= 0x9F);
}

// A particle at a line's start is one when no more kana follow it: "の結晶", "が、" but not "のぼる".
bool startsWithParticle(std::string_view line) {
    std::string_view particle = findPrefix(line, particles);
    // Only the first particle found is tried. "からす" matches "から", and the "す" left over is
    // hiragana, so it counts as a word; "が" alone leaves nothing and counts as a particle.
    return !particle.empty() && !startsWithHiragana(line.substr(particle.size()));
}

// A text and the column that says after how many characters it breaks; the last field names the
// text in the problem message.
struct TextColumn {
    const char* file;
    int textColumn;
    int breakColumn;
    const char* what;
};

// A file with two such texts is listed and read twice, so its problems come grouped by column, not
// by line.
const TextColumn brokenColumns[] = {
    {"csv/product_master.csv", 1, 2, "product name"},
    {"csv/product_master.csv", 3, 4, "product description"},
    {"csv/material_master.csv", 1, 2, "material name"},
    {"csv/stage_master.csv", 5, 6, "choice"},
    {"csv/route_master.csv", 3, 4, "route title"},
};

constexpr const char* tutorialFile = "csv/tutorial_master.csv";
constexpr int tutorialPresentationColumn = 1;
constexpr int tutorialTextColumn = 3;
constexpr const char* tutorialPageSeparator = "-";
constexpr const char* tutorialLineSeparator = "+";

// The master's rows with their file lines; none when the file is missing.
std::vector<std::pair<int, MasterRow>> readRows(const std::string& resourcesDir, const char* file) {
    // A file that does not open leaves the content empty, and no error is raised here.
    std::ifstream in(resourcesDir + "/" + file, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    std::vector<std::pair<int, MasterRow>> rows;
    int line = 0;
    // The number goes up for each piece, before the row is split, so it is the line in the file
    // and not a row id.
    for (const std::string& text : VelmUtil::splitString(content.str(), "\n"))
        rows.emplace_back(++line, VelmUtil::splitString(text, ","));
    return rows;
}

class LineBreakChecker {
public:
    explicit LineBreakChecker(const std::string& resourcesDir) : resourcesDir(resourcesDir) {}

    std::vector<ContentProblem> run() {
        for (const TextColumn& column : brokenColumns)
            for (const auto& [line, row] : readRows(resourcesDir, column.file))
                checkLines(
                    column.file, line, column.what,
                    VelmUtil::splitString(
                        VelmUtil::getColumnBrokenText(row, column.textColumn, column.breakColumn), "\n"));
        for (const auto& [line, row] : readRows(resourcesDir, tutorialFile))
            checkTutorial(line, row);
        return problems;
    }

private:
    // A text tutorial's pages are joined by "-"; a dialog's message is one page.
    void checkTutorial(int line, const MasterRow& row) {
        std::string text = VelmUtil::getColumnText(row, tutorialTextColumn);
        // The presentation column decides whether "-" separates pages: 0 is a dialog, where a "-"
        // stays part of the message.
        bool dialog = VelmUtil::getColumnInt(row, tutorialPresentationColumn) == 0;
        std::vector<std::string> pages =
            dialog ? std::vector<std::string>{text} : VelmUtil::splitString(text, tutorialPageSeparator);
        // Pages are checked one by one, so the first line of a page is never compared with the
        // last line of the page before. "あ+い-う" gives the pair "あ", "い" and nothing for "う".
        for (const std::string& page : pages)
            checkLines(tutorialFile, line, "tutorial", VelmUtil::splitString(page, tutorialLineSeparator));
    }

    void checkLines(const char* file, int line, const char* what, const std::vector<std::string>& lines) {
        // Starts at the second line, since the first follows no break; a text without a break
        // gives no problem.
        for (size_t i = 1; i < lines.size(); ++i) {
            std::string why = findBadLineStart(lines[i - 1], lines[i]);
            if (!why.empty())
                problems.push_back(
                    {file, line, true,
                     std::string("the ") + what + " breaks before '" + lines[i] + "': " + why});
        }
    }

    std::string resourcesDir;
    std::vector<ContentProblem> problems;
};

} // namespace

// The first rule that matches gives the reason. The previous line counts only for particles: "の力"
// after "結晶" is refused, but after "結晶、" it may stand. An empty line matches no rule.
std::string findBadLineStart(const std::string& previousLine, const std::string& line) {
    std::string_view start = line;
    if (!findPrefix(start, smallKana).empty())
        return "a line never starts with a small kana";
    if (!findPrefix(start, moraicN).empty())
        return "a line never starts with ん or ン";
    if (!findPrefix(start, longMarks).empty())
        return "a line never starts with a long mark";
    if (!findPrefix(start, closingPunctuation).empty())
        return "a line never starts with closing punctuation";
    if (startsWithParticle(start) && !endsWithAny(std::string_view(previousLine), sentenceEnds))
        return "a particle starts the line, but the line before ends without punctuation";
    return "";
}

std::vector<ContentProblem> checkMasterLineBreaks(const std::string& resourcesDir) {
    return LineBreakChecker(resourcesDir).run();
}
