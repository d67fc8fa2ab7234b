#pragma once

#include <string>

namespace engine {
class WebView;
}

// The advertisement strip at the top of the power-up screen and the boost shop: a 320 × 60 web view
// that shows the advertisement page and nothing else. Any other address the page tries to open goes to
// the browser, so a link inside the advertisement can never turn the strip into a browser of its own.
class AdWebStrip {
public:
    // A new strip (autoreleased, not yet added), top-left corner at (0, the screen's 480-unit top),
    // already loading the advertisement page of the game's settings.
    static engine::WebView* create();

    // True when url is the advertisement page itself: the same scheme, host, port and path (query and
    // fragment may differ). An address that merely contains the page's address is another page.
    static bool isAdvertisementPage(const std::string& url, const std::string& adPageUrl);
};
