// A bitmap-font file, then a text laid out with it in a wrapping, aligned box.
#include "FuzzInput.h"
#include "engine/base/Ref.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/render/TextLayout.h"

// The first five bytes set the box and alignments, the text runs to the first NUL, and the rest is
// the font file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool silenced = (FuzzInput::silenceLog(), true);
    (void)silenced;
    FuzzInput input(data, size);
    engine::TextLayout::Options options;
    options.wrapWidth = float(input.takeByte());
    options.boxWidth = float(input.takeByte());
    options.boxHeight = float(input.takeByte());
    // The remainder keeps the cast within 0 to 2, so a byte of 5 gives 2.
    options.hAlignment = engine::TextHAlignment(input.takeByte() % 3);
    options.vAlignment = engine::TextVAlignment(input.takeByte() % 3);
    std::string text = input.takeText('\0');
    std::string fnt = input.takeRest();
    engine::BMFontConfiguration* font = engine::BMFontConfiguration::createWithString(fnt, "fonts/f.fnt");
    if (font) {
        engine::TextLayout layout = engine::TextLayout::layOut(text, *font, options);
        FuzzInput::check(layout.getLineWidths().size() == layout.getLines().size(), "a width per line");
    }
    // No main loop runs here to empty the pool, so autoreleased objects would pile up from input
    // to input.
    engine::AutoreleasePool::getInstance().clear();
    return 0;
}
