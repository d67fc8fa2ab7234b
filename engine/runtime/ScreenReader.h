#pragma once

#include <functional>
#include <string>

namespace engine {

// The screen in words, for players who cannot see it: each story page's speaker and text. A program
// that can hand words to the player's screen reader installs a reader (the web page's live region);
// without one the words go nowhere. Main thread only.
class ScreenReader {
public:
    using Reader = std::function<void(const std::string& words)>;

    // Installs the reader; an empty one drops the words. Returns the previous reader.
    static Reader setReader(Reader reader);
    static void announce(const std::string& words);
};

} // namespace engine
