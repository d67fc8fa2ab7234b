// A touch file for --input, as a player could send or edit one.
#include "FuzzInput.h"
#include "app/TouchReplayer.h"
#include "app/TouchScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    std::vector<TouchScript::Touch> touches;
    std::string error;
    if (!TouchScript::parse(input.takeRest(), touches, &error)) {
        FuzzInput::check(error.rfind("line ", 0) == 0, "a refusal names its line");
        return 0;
    }
    // A written line reads back as a touch that writes the same line again.
    for (const TouchScript::Touch& touch : touches) {
        std::string line = TouchScript::formatLine(touch);
        std::vector<TouchScript::Touch> again;
        FuzzInput::check(TouchScript::parse(line, again, nullptr) && again.size() == 1 &&
                             TouchScript::formatLine(again[0]) == line,
                         "written lines read back");
    }
    TouchReplayer replayer(touches);
    FuzzInput::check(touches.empty() == (replayer.getLastFrame() == 0), "a replay ends at its last touch");
    return 0;
}
