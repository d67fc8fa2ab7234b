#include "story/TextReveal.h"

#include "core/VelmUtil.h"

#include <algorithm>

namespace {
// Keeps a character that is due exactly on a frame from waiting for the next one.
constexpr double timeSlack = 1e-4;
} // namespace

void TextReveal::start(const std::string& pageText, double charactersPerSecond) {
    text = pageText;
    total = VelmUtil::getUTF8Strlen(pageText);
    elapsed = 0;
    speed = charactersPerSecond;
    shown = speed > 0 ? 0 : total;
}

void TextReveal::step(double seconds) {
    if (!isAppearing())
        return;
    elapsed += seconds;
    shown = std::min(int(elapsed * speed + timeSlack), total);
}

std::string TextReveal::getShownText() const {
    if (shown == total)
        return text;
    return shown == 0 ? "" : VelmUtil::createMultiSubStr(text, 0, shown);
}
