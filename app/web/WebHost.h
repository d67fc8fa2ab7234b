#pragma once

// The page's host: the web host activity (WebHostActivity) with the browser's share sheet behind it
// (web-host.js: the Web Share API where the browser has it, else the text copied for the player), and
// the page's live region as the screen reader of the story's pages.
class WebHost {
public:
    // Makes them the running host activity, in place of the desktop's, and the screen reader.
    static void install();
};
