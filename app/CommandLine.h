#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The desktop program's flags, read once by main before anything starts. A flag takes its value as the
// next argument or after "=" (--frames=30); a flag given twice keeps its last value.
class CommandLine {
public:
    // The exit status of a run refused for its flags.
    static constexpr int badFlagExitCode = 2;
    // Frames a headless run draws when --frames is not given: two seconds of the game.
    static constexpr int defaultHeadlessFrames = 120;
    static constexpr int defaultWindowWidth = 540;
    static constexpr int defaultWindowHeight = 960;
    // The largest --window side: what the screenshot codec accepts.
    static constexpr int maxWindowSide = 8192;
    // --play-event without --event-type: an event between routes.
    static constexpr int defaultPreviewEventType = 2;
    // The autoplay's frame limit without --frames: a run stuck this long ends with exit 1.
    static constexpr int defaultAutoPlayFrames = 3'000'000;

    struct WindowSize {
        int width = defaultWindowWidth;
        int height = defaultWindowHeight;
        bool operator==(const WindowSize&) const = default;
    };

    struct Options {
        // Empty: the data folder's usual search (DataFolder).
        std::string dataDir;
        WindowSize window;
        bool headless = false;
        // Frames to run before quitting; none: a window runs until closed, a headless run draws
        // defaultHeadlessFrames.
        std::optional<int> frames;
        // Where the last frame goes as a PNG; empty for none.
        std::string screenshotPath;
        std::optional<int64_t> seed;
        // Touches to replay (TouchScript) and the file the run's touches are written to; empty for none.
        std::string inputPath;
        std::string recordPath;
        bool mute = false;
        bool help = false;
        bool version = false;
        // The event preview: a script under events/ played in the event scene, of the event type.
        std::string playEvent;
        int eventType = defaultPreviewEventType;
        // Plays the game by itself off screen (AutoPlayer); the JSON report goes to reportPath if given.
        bool autoplay = false;
        std::string reportPath;
        // Save transfer (SaveTransfer): write the store to this file, or replace it from this file, and quit.
        std::string exportSavePath;
        std::string importSavePath;
    };

    // Options, or the one line that says what is wrong with the arguments (without the program name).
    struct Result {
        Options options;
        std::string error;
        bool isValid() const { return error.empty(); }
    };

    static Result parse(const std::vector<std::string>& arguments);
    // "WxH" with two positive whole numbers up to maxWindowSide; nullopt for anything else.
    static std::optional<WindowSize> parseWindowSize(const std::string& text);
    // The --help text, several lines.
    static std::string getUsage();
};
