#include "app/web/WebMainLoop.h"

#include "engine/io/UserDefault.h"

#include <cstdint>
#include <emscripten.h>
#include <utility>

namespace {

WebMainLoop::Hooks hooks;
uint64_t savedCommits = 0;
uint64_t turns = 0;

// The page's script (pre.js) keeps the data folder in IndexedDB and counts the turns for whoever
// watches the page.
EM_JS(void, saveDataFolder, (), { Module.orvantaSaveDataFolder(); });
EM_JS(void, noteTurn, (double turn), {
    Module.orvantaTurns = turn;
    if (turn == 1) {
        Module.orvantaFirstTurnTime = performance.now();
        Module.orvantaFirstTurn();
    }
});
EM_JS(void, noteLoopEnded, (), { Module.orvantaLoopEnded = true; });

void saveWhenCommitted() {
    uint64_t commits = engine::UserDefault::getInstance()->getCommitCount();
    if (commits == savedCommits)
        return;
    savedCommits = commits;
    saveDataFolder();
}

void playTurn() {
    bool goesOn = hooks.playTurn();
    noteTurn(double(++turns));
    saveWhenCommitted();
    if (goesOn)
        return;
    emscripten_cancel_main_loop();
    hooks.enterBackground();
    saveDataFolder();
    noteLoopEnded();
}

} // namespace

// Called by the page's script from its visibilitychange and pagehide listeners.
extern "C" EMSCRIPTEN_KEEPALIVE void orvanta_page_hidden() {
    if (!hooks.enterBackground)
        return;
    hooks.enterBackground();
    saveDataFolder();
}

extern "C" EMSCRIPTEN_KEEPALIVE void orvanta_page_shown() {
    if (hooks.enterForeground)
        hooks.enterForeground();
}

// Called by the page's script when a save into IndexedDB failed after saves that worked.
extern "C" EMSCRIPTEN_KEEPALIVE void orvanta_save_failed() {
    if (hooks.showSaveFailure)
        hooks.showSaveFailure();
}

void WebMainLoop::run(Hooks loopHooks) {
    hooks = std::move(loopHooks);
    savedCommits = engine::UserDefault::getInstance()->getCommitCount();
    // Frames already written while the game launched (a first run's defaults) are saved at once.
    saveDataFolder();
    // Zero frames per second: one turn per animation frame. The loop simulates an endless one, so
    // nothing after this call runs.
    emscripten_set_main_loop(playTurn, 0, 1);
    __builtin_unreachable();
}
