// An event script cut into pages as the event player and the content checker read it.
#include "FuzzInput.h"
#include "story/EventScript.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const std::string text = input.takeRest();
    EventScript script = EventScript::createFromText(text);
    // Carried across pages, so a page's marker may not lie above the last line of the page before
    // it.
    int previousLine = 0;
    // Number 0 is accepted besides 1 to getPageCount().
    for (const auto& [number, page] : script.getPages()) {
        FuzzInput::check(number >= 0 && number <= script.getPageCount(), "every page is one a marker opened");
        FuzzInput::check(page.markerLineNumber >= previousLine, "pages follow the file");
        for (const EventScript::Line& line : page.lines) {
            // Equal numbers pass, so the order may not go backwards but need not strictly rise.
            FuzzInput::check(line.lineNumber >= previousLine && line.lineNumber > 0,
                             "lines keep their file order");
            FuzzInput::check(line.text.size() > 1, "one-byte lines are dropped");
            FuzzInput::check(line.text.find('\n') == std::string::npos, "a line holds no line end");
            previousLine = line.lineNumber;
        }
    }
    // Asking for a page beyond the last must give an empty page, not fail.
    FuzzInput::check(script.getPage(script.getPageCount() + 1).lines.empty(), "no page past the last");
    return 0;
}
