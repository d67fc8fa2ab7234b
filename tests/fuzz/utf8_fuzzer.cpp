// The UTF-8 helpers: counting, cutting, line breaks, and the layout's decoder.
#include "FuzzInput.h"
#include "core/VelmUtil.h"
#include "engine/render/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    // A remainder takes the sign of its dividend, so a negative integer gives a start, count or
    // position down to -63.
    int start = input.takeInt() % 64;
    int count = input.takeInt() % 64;
    int position = input.takeInt() % 64;
    std::string separator = input.takeText('\n');
    std::string text = input.takeRest();

    int length = VelmUtil::getUTF8Strlen(text);
    FuzzInput::check(length >= 0 && size_t(length) <= text.size(), "a character takes at least a byte");
    std::string cut = VelmUtil::createMultiSubStr(text, start, count);
    FuzzInput::check(cut.size() <= text.size(), "a cut is no longer than the text");
    // The results of these two calls are dropped: the run only has to get through any position and
    // separator, an empty one included.
    VelmUtil::createChLineString(text, position);
    VelmUtil::changeSeparatorToChLine(text, separator);
    std::u32string decoded = engine::TextLayout::decodeUtf8(text);
    FuzzInput::check(decoded.size() <= text.size(), "every decoded character used a byte");
    // Surrogate halves and values above 10FFFF are no Unicode characters, so even malformed bytes
    // must not decode to them.
    for (char32_t c : decoded)
        FuzzInput::check(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF), "decoded characters are valid");
    return 0;
}
