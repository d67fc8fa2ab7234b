/*
 * Feeds text .fnt descriptions to the parser and checks what comes out: the font's measures, page
 * paths, glyph records, kerning and advances, or else a null result with an exact error message.
 * Most tests pass the text straight in with a made-up file path, which serves for the page paths
 * and the messages. The last one writes real files under a temporary resources folder and goes
 * through the shared cache, so it also has to put the folder setting and the cache back.
 */
#include "engine/io/BMFontConfiguration.h"

#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Lines end in CRLF, fields are padded with runs of spaces, and the chars 12354 and 32 leave out
// chnl, so the parser has to accept each of these. 12354 is U+3042, あ, and sits on the second
// page.
const char* const goodFont =
    "info face=\"Tiny Sans\" size=16 bold=0 padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=18 base=14 scaleW=64 scaleH=32 pages=2 packed=0\r\n"
    "page id=0 file=\"tiny_0.png\"\r\n"
    "page id=1 file=\"../Images/shared.png\"\r\n"
    "chars count=3\r\n"
    "char id=65   x=1  y=2  width=9  height=12 xoffset=-1 yoffset=2 xadvance=10 page=0 chnl=15\r\n"
    "char id=12354 x=20 y=0 width=14 height=14 xoffset=0 yoffset=1 xadvance=16 page=1\r\n"
    "char id=32   x=0  y=0  width=0  height=0  xoffset=0 yoffset=0 xadvance=5 page=0\r\n"
    "kernings count=1\r\n"
    "kerning first=65 second=12354 amount=-2\r\n";

class BMFontConfigurationTest : public ::testing::Test {
protected:
    // The tests release none of the configurations they create; whatever the pool holds goes
    // between tests.
    void TearDown() override { AutoreleasePool::getInstance().clear(); }
};

TEST_F(BMFontConfigurationTest, ParsesEveryPartOfATextFile) {
    std::string error;
    BMFontConfiguration* font = BMFontConfiguration::createWithString(goodFont, "fonts/tiny.fnt", &error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(font->getFace(), "Tiny Sans");
    EXPECT_EQ(font->getFontSize(), 16);
    EXPECT_EQ(font->getCommonLineHeight(), 18);
    EXPECT_EQ(font->getBase(), 14);
    EXPECT_EQ(font->getScaleW(), 64);
    EXPECT_EQ(font->getScaleH(), 32);
    // Pages live beside the .fnt file, and may reach a sibling folder of the resources.
    std::vector<std::string> pages{"fonts/tiny_0.png", "Images/shared.png"};
    EXPECT_EQ(font->getPageFiles(), pages);

    ASSERT_EQ(font->getCharCount(), 3u);
    const BMFontConfiguration::Char* a = font->getChar(U'A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->x, 1);
    EXPECT_EQ(a->y, 2);
    EXPECT_EQ(a->width, 9);
    EXPECT_EQ(a->height, 12);
    EXPECT_EQ(a->xOffset, -1);
    EXPECT_EQ(a->yOffset, 2);
    EXPECT_EQ(a->xAdvance, 10);
    const BMFontConfiguration::Char* hiragana = font->getChar(U'あ');
    ASSERT_NE(hiragana, nullptr);
    EXPECT_EQ(hiragana->page, 1);
    // A character without a record gives null here and an advance of 0 below, not an error.
    EXPECT_EQ(font->getChar(U'B'), nullptr);

    EXPECT_EQ(font->getKerningAmount(U'A', U'あ'), -2);
    // Kerning belongs to the ordered pair: the file gives 65 then 12354, so the reverse order has
    // none.
    EXPECT_EQ(font->getKerningAmount(U'あ', U'A'), 0);
    EXPECT_EQ(font->getAdvance(U' '), 5);
    EXPECT_EQ(font->getAdvance(U'B'), 0);
}

TEST_F(BMFontConfigurationTest, AKeyGivenTwiceCountsItsLastValueAndQuotesMayHoldSpaces) {
    // Each quoted face is one value, and the double space in the first must survive the split into
    // fields. The second x stands at the end of its line, so a repeat need not follow the first
    // use directly.
    const std::string text = "info face=\"Two  Words\" face=\"Last Face\" size=9 size=12\n"
                             "common lineHeight=10 base=8 pages=1\n"
                             "page id=0 file=\"page one.png\"\n"
                             "char id=66 x=1 y=0 width=2 height=3 xoffset=0 yoffset=0 xadvance=4 x=7\n";
    std::string error;
    BMFontConfiguration* font = BMFontConfiguration::createWithString(text, "fonts/twice.fnt", &error);
    ASSERT_NE(font, nullptr) << error;
    EXPECT_EQ(font->getFace(), "Last Face");
    EXPECT_EQ(font->getFontSize(), 12);
    EXPECT_EQ(font->getPageFiles(), std::vector<std::string>{"fonts/page one.png"});
    ASSERT_NE(font->getChar(U'B'), nullptr);
    EXPECT_EQ(font->getChar(U'B')->x, 7);
}

TEST_F(BMFontConfigurationTest, ErrorsNameTheFileAndTheLine) {
    const std::string header = "info face=\"x\" size=8\n"
                               "common lineHeight=10 base=8 scaleW=32 scaleH=32 pages=1\n"
                               "page id=0 file=\"x.png\"\n";
    struct Case {
        const char* name;
        std::string text;
        // A fault in one record is reported with file and line, while one that concerns the whole
        // file has just the file name in front.
        std::string error;
    } cases[] = {
        {"char without xadvance", header + "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0\n",
         "fonts/t.fnt:4: bad char line"},
        {"char with a word for a number",
         header + "\nchar id=65 x=zero y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5\n",
         "fonts/t.fnt:5: bad char line"},
        {"char off the page",
         header + "char id=65 x=30 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5\n",
         "fonts/t.fnt:4: bad char line"},
        {"char whose right edge wraps past int onto the page",
         header + "char id=65 x=2147483647 y=0 width=1 height=4 xoffset=0 yoffset=0 xadvance=5\n",
         "fonts/t.fnt:4: bad char line"},
        {"char whose bottom edge wraps past int onto the page",
         header + "char id=65 x=0 y=2147483600 width=4 height=2147483000 xoffset=0 yoffset=0 xadvance=5\n",
         "fonts/t.fnt:4: bad char line"},
        {"char past int on a page of unknown size",
         "common lineHeight=10 base=8 pages=1\npage id=0 file=\"x.png\"\n"
         "char id=65 x=2147483647 y=0 width=2 height=4 xoffset=0 yoffset=0 xadvance=5\n",
         "fonts/t.fnt:3: bad char line"},
        {"common without lineHeight", "common base=8 pages=1\n", "fonts/t.fnt:1: bad common line"},
        {"page without file", "common lineHeight=10 base=8 pages=1\npage id=0\n",
         "fonts/t.fnt:2: bad page line"},
        {"kerning with a bad amount", header + "kerning first=65 second=66 amount=-x\n",
         "fonts/t.fnt:4: bad kerning line"},
        {"no common line", "page id=0 file=\"x.png\"\n", "fonts/t.fnt: no common line"},
        {"no page", "common lineHeight=10 base=8 pages=0\n", "fonts/t.fnt: no page line"},
        {"page promised but not named", "common lineHeight=10 base=8 pages=2\npage id=0 file=\"x.png\"\n",
         "fonts/t.fnt: page 1 has no file"},
        {"char on a page that does not exist",
         header + "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=5 page=3\n",
         "fonts/t.fnt: char 65 is on page 3, which the file does not name"},
        {"binary file", std::string("BMF\x03\x01\x00", 6),
         "fonts/t.fnt: binary .fnt files are not supported (save it as text)"},
    };
    // Edges are compared with the 32 x 32 page: x=30 plus width 4 is 34, off the page. In the
    // wrapping rows a 32-bit sum would be negative, 2147483647 + 1 = -2147483648 and 2147483600 +
    // 2147483000 = -696, and would pass for a glyph on the page.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(BMFontConfiguration::createWithString(c.text, "fonts/t.fnt", &error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(BMFontConfigurationTest, LoadsThroughTheResourcesFolderAndSharesTheParsedFile) {
    testing_support::TemporaryFolder temporaryFolder("orvanta-bmfont");
    fs::path root = temporaryFolder.getPath();
    fs::create_directories(root / "fonts");
    std::ofstream(root / "fonts" / "tiny.fnt") << goodFont;
    std::ofstream(root / "fonts" / "broken.fnt") << "common lineHeight=10 base=8 pages=1\nchar id=1\n";
    std::string previousRoot = FileUtils::getInstance()->getResourceRoot();
    // The resource root is one setting shared by the process, so the old value is put back at the
    // end.
    FileUtils::getInstance()->setResourceRoot(root.string());
    testing_support::LogCapture log;

    std::string error;
    EXPECT_EQ(BMFontConfiguration::createWithFile("fonts/none.fnt", &error), nullptr);
    EXPECT_EQ(error, "fonts/none.fnt: file not found");
    BMFontConfiguration* shared = BMFontConfiguration::getCached("fonts/tiny.fnt");
    ASSERT_NE(shared, nullptr);
    // Drains the pool so that only a reference held by the cache can keep shared alive; the next
    // call must return the same pointer.
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(BMFontConfiguration::getCached("fonts/tiny.fnt"), shared);
    EXPECT_EQ(shared->getCommonLineHeight(), 18);
    EXPECT_TRUE(log.getLines().empty());
    // No error string is passed here, so the fault goes to the log, as one line.
    EXPECT_EQ(BMFontConfiguration::getCached("fonts/broken.fnt"), nullptr);
    ASSERT_EQ(log.getLines().size(), 1u);
    EXPECT_NE(log.getLines()[0].find("fonts/broken.fnt:2: bad char line"), std::string::npos)
        << log.getLines()[0];

    // The cache outlives the test, and its entry was read from a folder about to be deleted.
    BMFontConfiguration::removeCachedConfigurations();
    FileUtils::getInstance()->setResourceRoot(previousRoot);
}

} // namespace
