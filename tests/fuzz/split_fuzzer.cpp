// VelmUtil::splitString, the rule every stored list, map and master file is read with.
#include "FuzzInput.h"
#include "core/VelmUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool silenced = (FuzzInput::silenceLog(), true);
    (void)silenced;
    FuzzInput input(data, size);
    std::string separator = input.takeText('\n');
    std::string text = input.takeRest();
    std::vector<std::string> pieces = VelmUtil::splitString(text, separator);
    if (separator.empty())
        return 0;
    // Joining the pieces gives the text back, or the text less the separator it ended with.
    std::string joined = VelmUtil::joinArray(pieces, separator);
    FuzzInput::check(joined == text || joined + separator == text, "split pieces join back");
    return 0;
}
