/*
 * Checks how a script's text is cut into pages and lines, and that every kept line still knows its
 * line number in the file. A table of small texts covers the cutting rules one by one, and a
 * generated script of 3000 pages covers them in combination. Text before the first page marker is
 * kept as page 0, which the page count leaves out. In the table cases the count is also compared
 * with the one from ScriptPages, so the two cannot drift apart unnoticed.
 */
#include "story/EventScript.h"

#include "core/ScriptPages.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct ExpectedPage {
    int number;
    int markerLineNumber;
    std::vector<std::string> texts;
    std::vector<int> lineNumbers;
};

struct LoaderCase {
    const char* name;
    std::string text;
    // Leaves out page 0, so it may be one less than the size of pages, as in the first case: one
    // page counted, two held.
    int pageCount;
    std::vector<ExpectedPage> pages;
};

class EventScriptLoaderTest : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(EventScriptLoaderTest, CutsTheFileIntoTheExactPages) {
    const LoaderCase& c = GetParam();
    EventScript script = EventScript::createFromText(c.text);

    EXPECT_EQ(script.getPageCount(), c.pageCount);
    // The model bounds a save's read pages with the same count.
    EXPECT_EQ(ScriptPages::count(c.text), c.pageCount);
    ASSERT_EQ(script.getPages().size(), c.pages.size());
    for (const ExpectedPage& expected : c.pages) {
        SCOPED_TRACE("page " + std::to_string(expected.number));
        const EventScript::Page& page = script.getPage(expected.number);
        EXPECT_EQ(script.getPageLines(expected.number), expected.texts);
        EXPECT_EQ(page.markerLineNumber, expected.markerLineNumber);
        std::vector<int> lineNumbers;
        for (const EventScript::Line& line : page.lines)
            lineNumbers.push_back(line.lineNumber);
        EXPECT_EQ(lineNumbers, expected.lineNumbers);
    }
}

const LoaderCase loaderCases[] = {
    {"TextBeforeTheFirstPageStaysOnPageZero",
     "メモ書き\n<PAGE>\nこんにちは\n</PAGE>\n",
     1,
     {{0, 0, {"メモ書き"}, {1}}, {1, 2, {"こんにちは"}, {3}}}},
    {"OneByteLinesAreDroppedButOneJapaneseCharacterStays",
     "<PAGE>\na\nあ\nok\n\n</PAGE>\n",
     1,
     {{1, 1, {"あ", "ok"}, {3, 4}}}},
    {"CarriageReturnsStayPartOfTheirLineAndLoneOnesGo",
     "<PAGE>\r\n<BG=stage.png>\r\n\r\nはい\r\n</PAGE>\r\n",
     1,
     {{1, 1, {"<BG=stage.png>\r", "はい\r"}, {2, 4}}}},
    {"WithoutClosingMarkersTheSamePages",
     "<PAGE>\n一つ目\n<PAGE>\n二つ目\n",
     2,
     {{1, 1, {"一つ目"}, {2}}, {2, 3, {"二つ目"}, {4}}}},
    {"WithClosingMarkersTheSamePages",
     "<PAGE>\n一つ目\n</PAGE>\n<PAGE>\n二つ目\n</PAGE>\n",
     2,
     {{1, 1, {"一つ目"}, {2}}, {2, 4, {"二つ目"}, {5}}}},
    {"AMarkerLineLosesTheTagBesideIt", "<PAGE><BG=stage.png>\nせりふ\n", 1, {{1, 1, {"せりふ"}, {2}}}},
    {"AClosingMarkerInsideALineCutsIt", "<PAGE>\n前半</PAGE>後半\n", 1, {{1, 1, {"前半", "後半"}, {2, 2}}}},
    {"AnEmptyFileHasNoPages", "", 0, {}},
    {"AClosingMarkerAmidAMarkerMakesNoPage",
     "<PA</PAGE>GE>\nせりふ\n",
     0,
     {{0, 0, {"<PA", "GE>", "せりふ"}, {1, 1, 2}}}},
    {"AnEmptyPageBetweenMarkersReadsAsEmpty",
     "<PAGE>\n<PAGE>\n二頁目\n",
     2,
     {{1, 1, {}, {}}, {2, 2, {"二頁目"}, {3}}}},
};

INSTANTIATE_TEST_SUITE_P(Loader, EventScriptLoaderTest, ::testing::ValuesIn(loaderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EventScriptTest, PagesNeverFilledReadAsEmpty) {
    EventScript script = EventScript::createFromText("<PAGE>\nはい\n");
    EXPECT_TRUE(script.getPage(2).lines.empty());
    EXPECT_TRUE(script.getPage(-1).lines.empty());
}

// A long script written the ways writers write (closing markers or none, blank lines, Windows line ends,
// a closing marker right after the text), with every kept line's number noted as it is written.
TEST(EventScriptTest, EveryLineOfAManyPageScriptKnowsWhereItStood) {
    constexpr int pageCount = 3000;
    std::string text = "覚え書き\n";
    int lineNumber = 2;
    std::vector<ExpectedPage> expected{{0, 0, {"覚え書き"}, {1}}};
    for (int number = 1; number <= pageCount; ++number) {
        const std::string end = number % 4 == 0 ? "\r\n" : "\n";
        ExpectedPage page{number, lineNumber++, {}, {}};
        text += "<PAGE>" + end;
        for (int i = 0; i <= number % 3; ++i) {
            std::string line = "せりふ" + std::to_string(number) + "-" + std::to_string(i);
            // The marker cuts the line before its "\r".
            bool closedHere = number % 5 == 0 && i == number % 3;
            // On page 20, with Windows line ends and the marker after its last text, the first two
            // texts end in a carriage return and the third does not; the lone carriage return left
            // behind the marker is dropped.
            page.texts.push_back(line + (end == "\n" || closedHere ? "" : "\r"));
            page.lineNumbers.push_back(lineNumber++);
            text += line + (closedHere ? "</PAGE>" : "") + end;
        }
        // A blank line adds no text but uses up a number, so lineNumber must move on here and for
        // the closing marker below.
        if (number % 7 == 0) {
            text += end;
            ++lineNumber;
        }
        if (number % 2 == 0 && number % 5 != 0) {
            text += "</PAGE>" + end;
            ++lineNumber;
        }
        expected.push_back(page);
    }

    EventScript script = EventScript::createFromText(text);
    ASSERT_EQ(script.getPageCount(), pageCount);
    ASSERT_EQ(script.getPages().size(), expected.size());
    for (const ExpectedPage& page : expected) {
        SCOPED_TRACE("page " + std::to_string(page.number));
        EXPECT_EQ(script.getPage(page.number).markerLineNumber, page.markerLineNumber);
        EXPECT_EQ(script.getPageLines(page.number), page.texts);
        std::vector<int> lineNumbers;
        for (const EventScript::Line& line : script.getPage(page.number).lines)
            lineNumbers.push_back(line.lineNumber);
        // Stops at the first wrong page, since one slip in the numbers could repeat on thousands
        // of pages after it.
        ASSERT_EQ(lineNumbers, page.lineNumbers);
    }
}

} // namespace
