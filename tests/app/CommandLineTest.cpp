/*
 * Checks how CommandLine turns an argument list into options or a one-line refusal. Tables of
 * cases drive the tests: accepted lists go through parse and are compared with a whole Options
 * value, while refused lists must give an error containing a chosen piece of text. Window sizes
 * are also tried directly on parseWindowSize, and the usage text is held against the flags that
 * parse recognises. The cases share no state, and no runtime is started, so paths such as
 * /tmp/shot.png serve only as text to compare.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Options = CommandLine::Options;
using WindowSize = CommandLine::WindowSize;

// What a case expects of the options; the fields it does not name keep their defaults.
struct GoodCase {
    // Goes into the failure trace, since the loop below gives no other sign of which case failed.
    const char* name;
    std::vector<std::string> arguments;
    Options expected;
};

// Applies the change to default options, so a case spells out only what its flags alter. The
// parameter is a plain function pointer, so a lambda passed here must capture nothing.
Options makeOptions(void (*change)(Options&)) {
    Options options;
    change(options);
    return options;
}

// Compares field by field with EXPECT, so one mismatch doesn't hide the others and each failure
// names its field. A field added to Options has to be added here too, or a wrong value in it would
// go unnoticed.
void expectSameOptions(const Options& actual, const Options& expected) {
    EXPECT_EQ(actual.dataDir, expected.dataDir);
    EXPECT_EQ(actual.window, expected.window);
    EXPECT_EQ(actual.headless, expected.headless);
    EXPECT_EQ(actual.frames, expected.frames);
    EXPECT_EQ(actual.screenshotPath, expected.screenshotPath);
    EXPECT_EQ(actual.seed, expected.seed);
    EXPECT_EQ(actual.mute, expected.mute);
    EXPECT_EQ(actual.help, expected.help);
    EXPECT_EQ(actual.version, expected.version);
    EXPECT_EQ(actual.playEvent, expected.playEvent);
    EXPECT_EQ(actual.eventType, expected.eventType);
    EXPECT_EQ(actual.inputPath, expected.inputPath);
    EXPECT_EQ(actual.recordPath, expected.recordPath);
    EXPECT_EQ(actual.autoplay, expected.autoplay);
    EXPECT_EQ(actual.reportPath, expected.reportPath);
    EXPECT_EQ(actual.exportSavePath, expected.exportSavePath);
    EXPECT_EQ(actual.importSavePath, expected.importSavePath);
}

TEST(CommandLineTest, GoodFlagsGiveTheirOptions) {
    const GoodCase cases[] = {
        {"no flags: a 540 x 960 window with sound", {}, Options{}},
        {"the autoplay with its seed, report and frame limit",
         {"--autoplay", "--seed", "2", "--report", "/tmp/report.json", "--frames=500"},
         makeOptions([](Options& o) {
             o.autoplay = true;
             o.seed = 2;
             // A report path is accepted here because --autoplay is present; the refusals below
             // include --report without it.
             o.reportPath = "/tmp/report.json";
             o.frames = 500;
         })},
        {"the headless screenshot run",
         {"--headless", "--frames", "30", "--screenshot", "/tmp/shot.png"},
         makeOptions([](Options& o) {
             o.headless = true;
             o.frames = 30;
             o.screenshotPath = "/tmp/shot.png";
         })},
        {"values after an equals sign",
         {"--data-dir=/var/a=b", "--window=720x1280", "--seed=-12"},
         makeOptions([](Options& o) {
             // Only the first equals sign separates flag from value: "--data-dir=/var/a=b" gives
             // "/var/a=b", with the second sign kept.
             o.dataDir = "/var/a=b";
             o.window = {720, 1280};
             // A seed may be negative, unlike a frame count, where -3 is refused.
             o.seed = -12;
         })},
        {"a window run that keeps its last frame",
         {"--frames", "60", "--screenshot", "last.png", "--mute"},
         makeOptions([](Options& o) {
             o.frames = 60;
             // The frame limit is what makes this valid without --headless: a windowed screenshot
             // with no --frames is refused.
             o.screenshotPath = "last.png";
             o.mute = true;
         })},
        {"the last of a repeated flag wins",
         {"--frames", "5", "--frames", "7", "--window", "10x10", "--window", "20x30"},
         makeOptions([](Options& o) {
             o.frames = 7;
             o.window = {20, 30};
         })},
        {"a replay recorded again",
         {"--headless", "--input", "touches.txt", "--record=again.txt"},
         makeOptions([](Options& o) {
             o.headless = true;
             o.inputPath = "touches.txt";
             o.recordPath = "again.txt";
         })},
        {"a seed beyond 32 bits", {"--seed", "9007199254740993"}, makeOptions([](Options& o) {
             // This is 2^53 + 1, which a double can't hold: a parser going through floating point
             // would return 9007199254740992 and fail here.
             o.seed = 9007199254740993;
         })},
        {"help and version", {"--help", "--version"}, makeOptions([](Options& o) {
             o.help = true;
             o.version = true;
         })},
        {"the event preview of an ending",
         {"--play-event", "e40_enter.txt", "--event-type=3"},
         makeOptions([](Options& o) {
             o.playEvent = "e40_enter.txt";
             o.eventType = 3;
         })},
        {"the event preview between routes by default",
         {"--play-event", "e0_enter.txt"},
         makeOptions([](Options& o) { o.playEvent = "e0_enter.txt"; })},
        {"a save written from a named data folder",
         {"--data-dir", "/tmp/d", "--export-save", "/tmp/a.save"},
         makeOptions([](Options& o) {
             // --data-dir may accompany a save flag, while --headless, --autoplay or the other
             // save flag brings the "run alone" refusal.
             o.dataDir = "/tmp/d";
             o.exportSavePath = "/tmp/a.save";
         })},
        {"a save read in", {"--import-save=b.save"}, makeOptions([](Options& o) {
             o.importSavePath = "b.save";
         })},
        {"help with a screenshot is still help",
         {"--screenshot", "x.png", "--help"},
         makeOptions([](Options& o) {
             // The same --screenshot without --frames is refused when --help is absent, so asking
             // for help lifts that check.
             o.screenshotPath = "x.png";
             o.help = true;
         })},
    };
    for (const GoodCase& c : cases) {
        SCOPED_TRACE(c.name);
        CommandLine::Result result = CommandLine::parse(c.arguments);
        // ASSERT leaves the whole test at the first refused case, so the options of a failed parse
        // are never compared and later cases don't run.
        ASSERT_TRUE(result.isValid()) << result.error;
        expectSameOptions(result.options, c.expected);
    }
}

// Every refusal is one line that names what is wrong, for main to print before it exits with 2.
TEST(CommandLineTest, BadFlagsAreRefusedWithOneLineNamingTheProblem) {
    const struct {
        std::vector<std::string> arguments;
        // A fragment of the error, not its full text, so wording around it can change. The number
        // cases cover overflow as well as bad characters: 99999999999 is beyond a 32-bit int, and
        // 99999999999999999999 beyond a 64-bit one.
        const char* mentioned;
    } cases[] = {
        {{"--fullscreen"}, "unknown flag \"--fullscreen\""},
        {{"-h"}, "unknown flag \"-h\""},
        {{"stray"}, "unexpected argument \"stray\""},
        {{"--frames"}, "--frames needs a value"},
        {{"--headless", "--data-dir"}, "--data-dir needs a value"},
        {{"--frames", "0"}, "--frames wants a whole number"},
        {{"--frames", "-3"}, "--frames wants a whole number"},
        {{"--frames", "12fps"}, "\"12fps\""},
        {{"--frames", "99999999999"}, "--frames wants a whole number"},
        {{"--seed", "abc"}, "--seed wants a whole number, not \"abc\""},
        {{"--seed", "99999999999999999999"}, "--seed wants a whole number"},
        {{"--window", "big"}, "--window wants WIDTHxHEIGHT"},
        {{"--data-dir="}, "--data-dir needs a folder"},
        {{"--screenshot", ""}, "--screenshot needs a file name"},
        {{"--mute=yes"}, "--mute takes no value"},
        {{"--input="}, "--input needs a file of touches"},
        {{"--record", ""}, "--record needs a file name"},
        {{"--screenshot", "shot.png"}, "--screenshot in a window needs --frames"},
        {{"--play-event", "../e0_enter.txt"}, "--play-event wants a script name under events/"},
        {{"--play-event", "story/e0.txt"}, "not \"story/e0.txt\""},
        {{"--play-event", ""}, "--play-event wants a script name"},
        {{"--event-type", "0"}, "--event-type wants an event type from 1 to 4"},
        {{"--event-type", "5"}, "not \"5\""},
        {{"--report", "r.json"}, "--report is written by --autoplay only"},
        {{"--autoplay", "--report="}, "--report needs a file name"},
        {{"--autoplay", "--input", "taps.txt"}, "--autoplay plays by itself"},
        {{"--autoplay", "--play-event", "e0_enter.txt"}, "--autoplay plays by itself"},
        {{"--autoplay=1"}, "--autoplay takes no value"},
        {{"--export-save", ""}, "--export-save needs a file name"},
        {{"--import-save"}, "--import-save needs a value"},
        {{"--export-save", "a", "--import-save", "b"}, "run alone"},
        {{"--import-save", "a", "--headless"}, "run alone"},
        {{"--autoplay", "--export-save", "a"}, "run alone"},
    };
    for (const auto& c : cases) {
        // Brackets keep empty arguments visible in the trace: "--screenshot" followed by "" shows
        // as [--screenshot][].
        std::string shown;
        for (const std::string& argument : c.arguments)
            shown += "[" + argument + "]";
        SCOPED_TRACE(shown);
        CommandLine::Result result = CommandLine::parse(c.arguments);
        ASSERT_FALSE(result.isValid());
        EXPECT_NE(result.error.find(c.mentioned), std::string::npos) << result.error;
        EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
    }
}

// Each side must be from 1 to 8192, so 8192x8192 passes and 8193x100 doesn't. The separator is a
// lower-case x, and signs, spaces, fractions and a third number are refused rather than skipped.
TEST(CommandLineTest, WindowSizesAreTwoPositiveWholeNumbersUpToTheCodecLimit) {
    const struct {
        const char* text;
        // Empty means the text must be refused; comparing optionals checks both that and the two
        // numbers.
        std::optional<WindowSize> expected;
    } cases[] = {
        {"540x960", WindowSize{540, 960}},
        {"1x1", WindowSize{1, 1}},
        {"8192x8192", WindowSize{8192, 8192}},
        {"8193x100", std::nullopt},
        {"0x960", std::nullopt},
        {"540x0", std::nullopt},
        {"-540x960", std::nullopt},
        {"+540x960", std::nullopt},
        {"540X960", std::nullopt},
        {"540 x 960", std::nullopt},
        {" 540x960", std::nullopt},
        {"540x960x2", std::nullopt},
        {"540.5x960", std::nullopt},
        {"540x", std::nullopt},
        {"x960", std::nullopt},
        {"", std::nullopt},
    };
    // The quotes in the message make the empty text and the leading space readable.
    for (const auto& c : cases)
        EXPECT_EQ(CommandLine::parseWindowSize(c.text), c.expected) << "\"" << c.text << "\"";
}

// --help is the only documentation a player sees: every flag the parser takes appears in it.
TEST(CommandLineTest, UsageNamesEveryFlag) {
    const std::string usage = CommandLine::getUsage();
    // The list is written by hand, so a flag is checked only once it is named here.
    for (const char* flag :
         {"--data-dir", "--window", "--headless", "--frames", "--screenshot", "--seed", "--mute", "--help",
          "--version", "--input", "--record", "--autoplay", "--export-save", "--import-save"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
        // The flag is passed alone, so one that takes a value still fails to parse: "--frames"
        // gives "--frames needs a value". That counts as recognised, which is why validity isn't
        // asserted and only "unknown flag" is ruled out.
        std::vector<std::string> arguments{flag};
        CommandLine::Result result = CommandLine::parse(arguments);
        EXPECT_EQ(result.error.find("unknown flag"), std::string::npos) << flag << ": " << result.error;
    }
}

} // namespace
