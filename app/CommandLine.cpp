/*
 * Turns the program's argument strings into an Options record or a one-line error. The parser
 * walks the list left to right: it looks each name up in a constant table, takes a value if the
 * table asks for one, and hands both to a switch that checks and stores them. The first bad
 * argument ends the walk. Rules about flags that exclude or need each other are tested only once
 * the whole list is read, so the order of flags does not matter to them.
 */
#include "app/CommandLine.h"

#include "story/EventScript.h"

#include <charconv>
#include <climits>

namespace {

// Ties a row of flagSpecs to its case in apply. A new flag needs all three: without a case, apply
// would answer "" and the flag would be accepted and do nothing.
enum class Flag {
    DATA_DIR,
    WINDOW,
    HEADLESS,
    FRAMES,
    SCREENSHOT,
    SEED,
    MUTE,
    HELP,
    VERSION,
    PLAY_EVENT,
    EVENT_TYPE,
    INPUT,
    RECORD,
    AUTOPLAY,
    REPORT,
    EXPORT_SAVE,
    IMPORT_SAVE
};

// takesValue decides in parse whether the next argument is consumed, and whether "=" is allowed at
// all.
struct FlagSpec {
    const char* name;
    Flag flag;
    bool takesValue;
};

// Names carry their dashes because findFlag compares the whole text before any "=". Short forms
// and other letter cases therefore do not match.
constexpr FlagSpec flagSpecs[] = {
    {"--data-dir", Flag::DATA_DIR, true},
    {"--window", Flag::WINDOW, true},
    {"--headless", Flag::HEADLESS, false},
    {"--frames", Flag::FRAMES, true},
    {"--screenshot", Flag::SCREENSHOT, true},
    {"--seed", Flag::SEED, true},
    {"--mute", Flag::MUTE, false},
    {"--help", Flag::HELP, false},
    {"--version", Flag::VERSION, false},
    {"--play-event", Flag::PLAY_EVENT, true},
    {"--event-type", Flag::EVENT_TYPE, true},
    {"--input", Flag::INPUT, true},
    {"--record", Flag::RECORD, true},
    {"--autoplay", Flag::AUTOPLAY, false},
    {"--report", Flag::REPORT, true},
    {"--export-save", Flag::EXPORT_SAVE, true},
    {"--import-save", Flag::IMPORT_SAVE, true},
};

// The pointer leads into the constant table, so it stays valid for the whole run; nullptr means an
// unknown name.
const FlagSpec* findFlag(const std::string& name) {
    for (const FlagSpec& spec : flagSpecs)
        if (name == spec.name)
            return &spec;
    return nullptr;
}

// The whole text as a decimal number in [low, high]: no sign but "-", no spaces, nothing after it.
template <typename Number>
std::optional<Number> parseNumber(const std::string& text, Number low, Number high) {
    Number value{};
    const char* end = text.data() + text.size();
    // from_chars reports a number too big for the type through failure instead of wrapping it. It
    // also stops quietly at the first foreign character: "30x" gives 30 with stop at the "x",
    // which is why stop is compared with end.
    auto [stop, failure] = std::from_chars(text.data(), end, value);
    if (text.empty() || failure != std::errc() || stop != end || value < low || value > high)
        return std::nullopt;
    return value;
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Stores one flag's value; the error line, or "" when it is good.
std::string apply(const FlagSpec& spec, const std::string& value, CommandLine::Options& options) {
    // A std::string rather than the table's char pointer, so that the messages below can be joined
    // with +.
    const std::string name = spec.name;
    switch (spec.flag) {
    case Flag::DATA_DIR:
        // Reached by "--data-dir=" or an empty next argument. An empty dataDir means the usual
        // search, so storing it would quietly use another folder than the one asked for.
        if (value.empty())
            return name + " needs a folder";
        options.dataDir = value;
        return "";
    case Flag::WINDOW:
        if (auto size = CommandLine::parseWindowSize(value)) {
            options.window = *size;
            return "";
        }
        return name + " wants WIDTHxHEIGHT in pixels, 1 to " + std::to_string(CommandLine::maxWindowSide) +
               " (e.g. 540x960), not " + quoted(value);
    case Flag::FRAMES:
        // 0 is refused because a headless run's frame loop would then never turn.
        if (auto frames = parseNumber<int>(value, 1, INT_MAX)) {
            options.frames = *frames;
            return "";
        }
        return name + " wants a whole number of frames from 1, not " + quoted(value);
    case Flag::SCREENSHOT:
        // An empty path stands for "no screenshot" in Options, so taking it would drop the request
        // without a word. The other file flags refuse it for the same reason.
        if (value.empty())
            return name + " needs a file name";
        options.screenshotPath = value;
        return "";
    case Flag::SEED:
        // The bounds are the type's own, so only malformed text or a number beyond 64 bits fails;
        // "-1" and "0" are good seeds.
        if (auto seed = parseNumber<int64_t>(value, INT64_MIN, INT64_MAX)) {
            options.seed = *seed;
            return "";
        }
        return name + " wants a whole number, not " + quoted(value);
    case Flag::INPUT:
        if (value.empty())
            return name + " needs a file of touches";
        options.inputPath = value;
        return "";
    case Flag::RECORD:
        if (value.empty())
            return name + " needs a file name";
        options.recordPath = value;
        return "";
    case Flag::REPORT:
        if (value.empty())
            return name + " needs a file name";
        options.reportPath = value;
        return "";
    case Flag::EXPORT_SAVE:
    case Flag::IMPORT_SAVE:
        // Both transfers share the check; the conditional below then yields the field itself, not
        // a copy, and the value is assigned to it.
        if (value.empty())
            return name + " needs a file name";
        (spec.flag == Flag::EXPORT_SAVE ? options.exportSavePath : options.importSavePath) = value;
        return "";
    // The plain switches ignore value: parse refuses an inline one and passes "" here.
    case Flag::AUTOPLAY:
        options.autoplay = true;
        return "";
    case Flag::HEADLESS:
        options.headless = true;
        return "";
    case Flag::MUTE:
        options.mute = true;
        return "";
    case Flag::HELP:
        options.help = true;
        return "";
    case Flag::VERSION:
        options.version = true;
        return "";
    case Flag::PLAY_EVENT:
        // A name inside events/, as the game itself accepts them.
        if (!EventScript::isBareFileName(value))
            return name + " wants a script name under events/ (e.g. e0_enter.txt), not " + quoted(value);
        options.playEvent = value;
        return "";
    case Flag::EVENT_TYPE:
        if (auto type = parseNumber<int>(value, 1, 4)) {
            options.eventType = *type;
            return "";
        }
        return name + " wants an event type from 1 to 4, not " + quoted(value);
    }
    // Every Flag has a case above and every case returns, so this only serves a value added to the
    // enum without one.
    return "";
}

} // namespace

// An empty list is valid and gives the defaults. After an error the options read so far are still
// in the result, so ask isValid before using them.
CommandLine::Result CommandLine::parse(const std::vector<std::string>& arguments) {
    Result result;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        size_t equals = argument.find('=');
        // Only text starting with "--" is split, and at the first "=", so "--data-dir=/a=b" gives
        // the value "/a=b".
        bool hasInlineValue = argument.rfind("--", 0) == 0 && equals != std::string::npos;
        std::string name = hasInlineValue ? argument.substr(0, equals) : argument;
        const FlagSpec* spec = findFlag(name);
        if (!spec) {
            bool looksLikeFlag = !argument.empty() && argument[0] == '-';
            result.error = (looksLikeFlag ? "unknown flag " : "unexpected argument ") + quoted(argument);
            return result;
        }

        std::string value;
        if (hasInlineValue) {
            if (!spec->takesValue) {
                result.error = name + " takes no value";
                return result;
            }
            // May be empty, as in "--frames="; apply refuses that.
            value = argument.substr(equals + 1);
        } else if (spec->takesValue) {
            if (i + 1 >= arguments.size()) {
                result.error = name + " needs a value";
                return result;
            }
            // The next argument is taken whatever it looks like, which lets "--seed -5" work. It
            // also means "--screenshot --mute" names a file "--mute". Moving i on keeps the value
            // from being read as a flag.
            value = arguments[++i];
        }
        result.error = apply(*spec, value, result.options);
        if (!result.error.empty())
            return result;
    }

    // A window shows frames until it is closed; the picture to keep must be a known frame.
    const Options& options = result.options;
    // From here on each check writes over result.error, so when several rules are broken the last
    // one is reported. "--screenshot a.png --report r.json" breaks the first two and the user
    // reads about --report.
    if (!options.headless && !options.autoplay && !options.screenshotPath.empty() && !options.frames &&
        !options.help && !options.version)
        result.error = "--screenshot in a window needs --frames N (or use --headless)";
    if (!options.autoplay && !options.reportPath.empty())
        result.error = "--report is written by --autoplay only";
    // The autoplay plays by itself, off screen: touches from a file or a window would fight it.
    if (options.autoplay && (!options.inputPath.empty() || !options.playEvent.empty()))
        result.error = "--autoplay plays by itself: no --input or --play-event with it";
    // A transfer only reads or writes the store of the data folder, and quits.
    bool transfers = !options.exportSavePath.empty() || !options.importSavePath.empty();
    // frames and seed are tested for being given, not for their value, so "--seed 0" counts as
    // playing too.
    bool plays = options.headless || options.frames || !options.screenshotPath.empty() || options.seed ||
                 !options.inputPath.empty() || !options.recordPath.empty() || options.mute ||
                 !options.playEvent.empty() || options.autoplay;
    if (transfers && (plays || (!options.exportSavePath.empty() && !options.importSavePath.empty())))
        result.error = "--export-save and --import-save run alone (only --data-dir beside them)";
    return result;
}

// Splits at the first lower-case "x". "540x960" gives 540 and 960; "540x960x2" leaves "960x2" for
// the height, which parseNumber refuses.
std::optional<CommandLine::WindowSize> CommandLine::parseWindowSize(const std::string& text) {
    size_t cross = text.find('x');
    if (cross == std::string::npos)
        return std::nullopt;
    auto width = parseNumber<int>(text.substr(0, cross), 1, maxWindowSide);
    auto height = parseNumber<int>(text.substr(cross + 1), 1, maxWindowSide);
    // A missing side, as in "x960", arrives as empty text and ends here as well.
    if (!width || !height)
        return std::nullopt;
    return WindowSize{*width, *height};
}

// Only the autoplay limit is put in from its constant. The defaults 540x960, 120 and 2 are typed
// into the text and must be changed together with the constants in the header.
std::string CommandLine::getUsage() {
    return "Usage: orvanta [flags]\n"
           "Runs Orvanta in a window, or off screen with --headless.\n"
           "\n"
           "  --data-dir DIR     the folder of the settings store and F12 screenshots\n"
           "                     (default $ORVANTA_DATA_DIR, $XDG_DATA_HOME/orvanta, "
           "~/.local/share/orvanta)\n"
           "  --window WxH       the window's size, or the headless frame, in pixels (default 540x960)\n"
           "  --headless         no window and no sound: draw off screen\n"
           "  --frames N         quit after N frames (headless default 120)\n"
           "  --screenshot FILE  write the last frame as a PNG (a window needs --frames)\n"
           "  --seed N           make the game's random numbers repeatable\n"
           "  --mute             no sound\n"
           "  --input FILE       replay the touches in FILE, one \"FRAME down|move|up|tap X Y\" a line\n"
           "                     (design units, origin at the visible area's bottom left)\n"
           "  --record FILE      write the run's touches to FILE in the same format\n"
           "  --autoplay         play the whole game off screen until every route and ending is\n"
           "                     reached (exit 0) or --frames N have run (default " +
           std::to_string(defaultAutoPlayFrames) +
           ", exit 1)\n"
           "  --report FILE      with --autoplay: write what it played as JSON\n"
           "  --help             this text\n"
           "  --version          the program's version\n"
           "  --play-event NAME  play the script events/NAME in the event scene; in a window R\n"
           "                     reloads it from disk and prints the checker's findings\n"
           "  --event-type N     the preview's event type, 1 to 4 (default 2)\n"
           "  --export-save FILE write the whole save (the data folder's store) to FILE and quit\n"
           "  --import-save FILE check FILE and replace the save with it, keeping the old store\n"
           "                     aside; a damaged or foreign file changes nothing (exit 1)\n"
           "\n"
           "The resources folder is $ORVANTA_RESOURCES, else the source tree's resources/, else\n"
           "../share/orvanta from the program's own folder (where an install puts it).\n";
}
