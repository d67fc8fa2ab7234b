#pragma once

#include <string>
#include <vector>

namespace engine {
class FontMetrics;
}

// How the message window sets a page's dialogue at each text size, for the event view and the
// checker alike, in design units. At the normal size the lines stay as written (three to a page, each
// within the window); at the larger size they wrap at the window's edge and the window stands taller,
// and a page whose rows outrun it is read in parts, one window after another.
struct MessageLayout {
    float fontSize;
    // From x 15 to the window's inner edge at 312.
    float lineWidth;
    // The rows one window shows.
    int rowsPerWindow;
    // How much higher the window, its name plate and its buttons stand than at the normal size.
    float lift;
    bool wraps;

    static const MessageLayout& forTextSize(bool large);

    // The rows of `text` ("\n" between lines) as the window sets them.
    std::vector<std::string> layOutRows(const std::string& text, const engine::FontMetrics& face) const;
    // The page's text in the parts the window shows in turn, each ending in "\n": at the normal size
    // the whole text as it is.
    std::vector<std::string> splitIntoParts(const std::string& text, const engine::FontMetrics* face) const;
};

// The normal size is the one the game always had; the larger one holds 15 full-width characters a row.
inline constexpr MessageLayout normalMessageLayout{16.5f, 297.0f, 3, 0.0f, false};
inline constexpr MessageLayout largeMessageLayout{19.5f, 297.0f, 4, 56.0f, true};
