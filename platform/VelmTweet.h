#pragma once

// The share request of the game, passed to the host activity. No callback follows: once the message is
// posted the host stores 1 under "SAVED_KEY_IS_BOOST_DONE", which VelmGlobalData::pollingShareBoost
// picks up. Main thread only.
class VelmTweet {
public:
    // Offers the share text with a packaged picture and the link; `value` is passed along (0).
    static void execSpecialTweet(const char* message, const char* image, const char* url, int value);
};
