// The desktop program's flags, as any argument list.
#include "FuzzInput.h"
#include "app/CommandLine.h"

// Splits the input at NUL bytes, which a real argument cannot contain, and checks the limits only
// on lists the parser accepts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    std::vector<std::string> arguments = input.splitRest('\0');
    CommandLine::Result result = CommandLine::parse(arguments);
    if (result.isValid()) {
        const CommandLine::WindowSize& window = result.options.window;
        FuzzInput::check(window.width > 0 && window.width <= CommandLine::maxWindowSide &&
                             window.height > 0 && window.height <= CommandLine::maxWindowSide,
                         "an accepted window fits the screenshot codec");
        // Frames are optional: an absent count passes, a given one must be above zero.
        FuzzInput::check(!result.options.frames || *result.options.frames > 0, "frames are positive");
    }
    // Feeds every argument to the size parser directly, whatever flag precedes it. Results are
    // dropped, as only a crash matters.
    for (const std::string& argument : arguments)
        CommandLine::parseWindowSize(argument);
    return 0;
}
