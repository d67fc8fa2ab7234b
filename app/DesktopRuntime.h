#pragma once

#include "app/CommandLine.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Clock.h"

#include <functional>
#include <memory>
#include <string>

class AutoPlayer;
class GameApplication;
class TouchRecorder;
class TouchReplayer;

namespace engine {
class DataFolderLock;
class DrawList;
class GLView;
class SdlOffscreenTarget;
class SdlWindow;
} // namespace engine

// The desktop program from start to quit, what the phone's platform does around the game: it checks the
// resources and data folders, installs the desktop host activity, the advertisement module, the clipboard
// and the sound, creates the one GameApplication on the game's composition (GameComposition) and
// launches it, runs the frames in a window (60 a second, the mouse as touch, F12 screenshots, minimise
// and focus as background and foreground) or off screen on a manual clock, and shuts everything down in
// order. One per process at a time; main thread only.
//
// --input FILE replays a touch script (TouchScript) into the view before each frame; a headless run
// without --frames then lasts at least until the frame after its last touch. --record FILE writes the
// run's touches, the mouse's and the replayed ones, in the same format.
//
// --autoplay plays the whole game off screen (AutoPlayer) on the manual clock, skipping the clock ahead
// while the game only waits, and draws nothing unless --screenshot asks for the last frame.
//
// --seed N: every draw of the run follows from N (GameRandom::setFixedSeed, which the root scene's seeding at
// the launch then keeps); the clock itself stays real, because the game also keeps wall times in its
// saved state.
class DesktopRuntime {
public:
    // The exit status of a run that could not start (resources, data folder, display) or could not write
    // its screenshot.
    static constexpr int startFailureExitCode = 1;
    // The exit status of a run that played on while its saving failed (a full disk, the data folder gone).
    static constexpr int savingFailureExitCode = 1;

    explicit DesktopRuntime(CommandLine::Options options);
    ~DesktopRuntime();
    DesktopRuntime(const DesktopRuntime&) = delete;
    DesktopRuntime& operator=(const DesktopRuntime&) = delete;

    // Runs to the end and returns the process's exit status; a failure is one line on standard error.
    int run();
    // Called after each frame is drawn, with the frame's number from 1 (the start-up benchmark times
    // the first).
    void setFrameObserver(std::function<void(uint64_t frame)> observer) {
        frameObserver = std::move(observer);
    }

private:
    // The folders, checked before the engine reads or writes anything; false after the error line.
    bool prepareFolders();
    // Reads --input and opens --record; the exit status after the error line, or 0.
    int prepareTouchFiles();
    // What every run does before its frame: the replayed touches, and the frame the recorder notes.
    void beginFrame(int frame, engine::GLView& view);
    void startRecording(engine::GLView* view);
    void installDesktopServices();
    // The platform's entry once the library is loaded: one log line, the root scene's hooks, then the one
    // application object.
    void startNativeLibrary();
    void launchGame();
    int runInWindow();
    // One turn of the window's loop: events, replayed touches, the frame. False once the run should
    // end (closed, or the --frames turn played).
    bool playWindowTurn(int turn, engine::GLView& view);
    int runHeadless();
    // --autoplay without --data-dir plays in a new folder under the system's temporary one.
    bool makeTemporaryDataFolder();
    // Plays until everything is reached, the frame limit or a stall; 0 when everything was, else 1.
    int runAutoPlay(engine::GLView& view);
    // What an autoplay that did not finish missed, for its failure line.
    static std::string describeUnfinished(const AutoPlayer& player, int frame, bool stalled);
    // Notices, once each, writes the store refused and its file gone, in the log and on screen; the
    // file is looked for every storeWatchFrames frames and when forced.
    void watchStore(int frame, bool forced = false);
    // One of the program's notices in the common dialog over whatever scene is showing.
    void showNotice(int titleId, int messageId, int number = -1);
    void onWindowFrame(const engine::DrawList& list);
    void onFrameDrawn();
    void enterBackground();
    void enterForeground();
    bool writeScreenshotFile(const engine::Image& image);
    void shutDown();
    static void fail(const std::string& line);

    CommandLine::Options options;
    std::string dataFolder;
    // The autoplay's own data folder when no --data-dir was given: removed when the run ends.
    std::string temporaryDataFolder;
    // Held for the whole run, so a second program on the same folder is refused at its start.
    std::unique_ptr<engine::DataFolderLock> dataFolderLock;
    std::unique_ptr<GameApplication> application;
    std::unique_ptr<TouchReplayer> replayer;
    std::unique_ptr<TouchRecorder> recorder;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::SdlOffscreenTarget> offscreen;
    // The headless run's time: the wall time at start, then 1/60 s a frame.
    engine::ManualClock headlessClock;
    std::function<void(uint64_t frame)> frameObserver;
    uint64_t framesDrawn = 0;
    bool inBackground = false;
    // Off: a headless frame runs without being drawn (the autoplay until its last frame).
    bool drawsFrames = true;
    bool screenshotRequested = false;
    // A window run with --screenshot keeps its last frame, read before it is shown.
    bool captureNextFrame = false;
    engine::Image capturedFrame;
    bool writesRefused = false;
    bool storeGone = false;
    bool shutDownDone = false;
};
