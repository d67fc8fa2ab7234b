#pragma once

#include <functional>

// The browser's side of the window run: the page calls one turn per animation frame, long after main
// has returned, and hiding or closing the page calls the background hook at once (a hidden tab gets no
// frames, so SDL's own focus events would come only on return). After every turn that committed to the
// store, and after going to the background, the data folder is copied into the browser's storage
// (save-store.js), which tells the loop when a copy fails.
class WebMainLoop {
public:
    struct Hooks {
        // One turn of the frame loop; false ends the loop (--frames reached, or quit).
        std::function<bool()> playTurn;
        std::function<void()> enterBackground;
        std::function<void()> enterForeground;
        // The page could not copy the data folder into the browser's storage (the quota full); called
        // once for each run of failed saves.
        std::function<void()> showSaveFailure;
    };

    // Hands the loop to the browser and never returns. The hooks and whatever they capture must live
    // as long as the page.
    [[noreturn]] static void run(Hooks hooks);
};
