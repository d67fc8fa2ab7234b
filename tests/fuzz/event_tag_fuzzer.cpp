// One tag line of an event script: the tag it holds, its tokens and values, and the pictures it names.
#include "FuzzInput.h"
#include "story/EventTagParser.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    // Zero to four numbers, so asking for none is tried too.
    const int count = input.takeByte() % 5;
    const std::string line = input.takeRest();

    const EventTagParser::Tag tag = EventTagParser::findTag(line);
    const auto all = EventTagParser::findAllTags(line);
    // TEXT stands for a line without a tag, so the full list must then be empty. For other tags
    // the list must start with the one findTag gave.
    FuzzInput::check(tag == EventTagParser::Tag::TEXT ? all.empty() : !all.empty() && all.front() == tag,
                     "the first tag found is the line's tag");
    for (const EventTagParser::Token& token : EventTagParser::parseTokens(line)) {
        FuzzInput::check(token.key.find('=') == std::string::npos, "a key holds no '='");
        FuzzInput::check(token.hasValue || token.value.empty(), "a token without '=' has no value");
        // The size must equal count whatever the value holds, even when it is empty, so callers
        // can index the result without checking it.
        FuzzInput::check(int(EventTagParser::readIntegers(token.value, count).size()) == count,
                         "a number list has the count asked for");
        // The result is dropped: this only has to survive any text.
        EventTagParser::readInteger(token.value);
        const std::string background = EventTagParser::createBackgroundPath(token.value);
        // An empty path is a refusal. Searching backwards from position 0 tests whether the path
        // starts with the folder.
        FuzzInput::check(background.empty() || (background.rfind("Images/event/bg/", 0) == 0 &&
                                                background.find("..") == std::string::npos),
                         "a background stays in its folder");
        if (EventTagParser::isPicturePath(token.value))
            FuzzInput::check(token.value.find("..") == std::string::npos, "a picture stays in its folder");
    }
    return 0;
}
