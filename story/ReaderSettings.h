#pragma once

// How the player likes the event player to read: text speed, auto-advance and skip of pages already
// read, as the settings store holds them. Read once when an event opens. The defaults show each page at
// once and wait for a tap, as the game always has.
struct ReaderSettings {
    // Characters a second; 0 shows a page at once.
    int textSpeed = 0;
    bool autoAdvance = false;
    // Seconds between a page's text being shown and auto-advance turning it.
    double autoAdvanceDelay = 1.5;
    bool skipReadPages = false;
    bool largeText = false;
    bool highContrastWindow = false;

    // The stored values; a missing or negative one reads as its default.
    static ReaderSettings load();
    // True when every setting is its default: the player then needs no per-frame reading loop.
    bool isPlain() const { return textSpeed == 0 && !autoAdvance && !skipReadPages; }
};
