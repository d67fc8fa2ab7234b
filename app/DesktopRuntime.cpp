/*
 * Carries one game run from checked folders to an ordered shutdown. run() prepares the touch
 * files, then the resources, data folder and store, and hands over to runHeadless or runInWindow.
 * Both build a drawing target, install the services, create the application and launch it once the
 * director has its view. A frame then goes through beginFrame, the director's main loop and
 * watchStore, with drawing called back through the frame renderer. The flags writesRefused and
 * storeGone collect saving trouble on the way, and run() turns them into the exit status.
 */
#include "app/DesktopRuntime.h"

#include "app/AutoPlayer.h"
#include "app/EventPreview.h"
#include "app/FramePacer.h"
#include "app/PlayableContent.h"
#include "app/ResourceFolder.h"
#include "app/TouchRecorder.h"
#include "app/TouchReplayer.h"
#include "app/TouchScript.h"
#include "core/GameApplication.h"
#include "core/GameRandom.h"
#include "core/SaveFileShelf.h"
#include "core/SystemMessageIds.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/io/BMFontConfiguration.h"
#include "engine/io/DataFolder.h"
#include "engine/io/DataFolderLock.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PngCodec.h"
#include "engine/io/TemporaryFolder.h"
#include "engine/io/TextureCache.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/sdl/SdlMixerAudioEngine.h"
#include "engine/sdl/SdlOffscreenTarget.h"
#include "engine/sdl/SdlWindow.h"
#include "framework/CommonDialogView.h"
#include "framework/ExternalShareManager.h"
#include "framework/RootScene.h"
#include "framework/ViewHelper.h"
#include "host/Clipboard.h"
#include "host/DesktopAdModule.h"
#include "host/DesktopHostActivity.h"
#include "host/GameComposition.h"
#include "platform/AdModule.h"
#include "platform/HostActivity.h"

#ifdef __EMSCRIPTEN__
#include "app/web/WebHost.h"
#include "app/web/WebMainLoop.h"
#include "app/web/WebSaveFiles.h"
#endif

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

constexpr const char* logTag = "orvanta";
constexpr const char* viewName = "Orvanta";
// Once a second at 60 frames a second: a look at the file system, not a frame's work.
constexpr int storeWatchFrames = 60;
// The notices answer to the root, which takes no action on them.
constexpr int noticeDialogId = 0;

} // namespace

DesktopRuntime::DesktopRuntime(CommandLine::Options options)
    : options(std::move(options)), headlessClock(engine::SystemClock().getWallSeconds()) {}

// Covers the early returns of run(), which can leave the recorder, the lock or the store open.
// After a full run this call finds the work done.
DesktopRuntime::~DesktopRuntime() {
    shutDown();
}

void DesktopRuntime::fail(const std::string& line) {
    engine::Log::write(logTag, line);
}

int DesktopRuntime::run() {
    if (options.autoplay)
        options.headless = true;
    if (int status = prepareTouchFiles())
        return status;
    if (!prepareFolders())
        return startFailureExitCode;
    int status = options.headless ? runHeadless() : runInWindow();
    // The periodic look can miss the end of a run: with 90 frames the last one is at frame 60, so
    // a store lost at frame 75 is found only by this forced look.
    if (application)
        watchStore(0, true);
    // Saving trouble replaces only a success; a run that already failed keeps its own status.
    if (status == EXIT_SUCCESS && (writesRefused || storeGone))
        status = savingFailureExitCode;
    shutDown();
    return status;
}

// The steps depend on one another: content is checked under the resource root, the lock needs the
// resolved data folder, and the store is opened only with the lock held. On false, what was
// already acquired is left to the destructor.
bool DesktopRuntime::prepareFolders() {
    std::string error;
    std::optional<std::string> resources = ResourceFolder::resolve(&error);
    if (!resources) {
        fail(error);
        return false;
    }
    engine::FileUtils::getInstance()->setResourceRoot(*resources);
    // Content the checker faults would be shown wrong (a missing prologue skipped in silence) or, to the
    // autoplay, count as everything reached. A preview plays its one script whatever the rest holds.
    if (options.playEvent.empty()) {
        if (std::string why = PlayableContent::findWhyUnplayable(); !why.empty()) {
            fail(why + "; nothing played");
            return false;
        }
    } else if (const std::string script = "events/" + options.playEvent;
               !engine::FileUtils::getInstance()->isFileExist(script)) {
        fail("no script " + script + " in " + *resources + " to play");
        return false;
    }
    // Must come before the override is set: it puts the new folder's path into options.dataDir,
    // which the next call passes on.
    if (options.autoplay && options.dataDir.empty() && !makeTemporaryDataFolder())
        return false;
    engine::DataFolder::setOverride(options.dataDir);
    std::optional<std::string> data = engine::DataFolder::resolve(&error);
    if (!data) {
        fail("unusable data folder: " + error);
        return false;
    }
    dataFolder = *data;
    dataFolderLock = engine::DataFolderLock::acquire(dataFolder, &error);
    if (!dataFolderLock) {
        fail(error);
        return false;
    }
#ifdef __EMSCRIPTEN__
    // The page copies the folder into the browser's storage after commits: one small file to copy.
    engine::UserDefault::setRollbackJournal(true);
#endif
    // A folder whose store cannot be opened would play on saving nothing; a read-only store is the
    // player's choice and opens. A preview plays on a copy, so that quitting it midway, or its ending's
    // route-back, changes nothing the player saved.
    if (!options.playEvent.empty()) {
        // The preview saves nothing, so a store it cannot read only leaves it an empty copy.
        if (!engine::UserDefault::openInstanceCopy(&error))
            engine::Log::write(logTag, "event preview: " + error + "; playing on an empty store");
        engine::Log::write(logTag, "event preview: playing on a copy of the store; nothing is saved");
    } else if (!engine::UserDefault::openInstance(&error)) {
        fail("unusable data folder: " + error);
        return false;
    }
    engine::FileUtils::getInstance()->setResourceRoot(*resources);
    // A save the settings panel queued is imported now, before anything reads the store; it is checked
    // against the masters of these resources.
    SaveFileShelf::setUp(dataFolder);
#ifdef __EMSCRIPTEN__
    WebSaveFiles::install();
#endif
    return true;
}

// Zero means go on, also when neither option was given. A script that fails to load gives the
// bad-flag status, a recording that cannot be created the start-failure one.
int DesktopRuntime::prepareTouchFiles() {
    std::string error;
    if (!options.inputPath.empty()) {
        std::vector<TouchScript::Touch> touches;
        if (!TouchScript::load(options.inputPath, touches, &error)) {
            fail(error);
            return CommandLine::badFlagExitCode;
        }
        replayer = std::make_unique<TouchReplayer>(touches);
    }
    if (!options.recordPath.empty()) {
        recorder = TouchRecorder::create(options.recordPath, &error);
        if (!recorder) {
            fail(error);
            return startFailureExitCode;
        }
    }
    return 0;
}

// The recorder learns the frame number before the replayer sends its touches; the other way round,
// a headless run would note the replayed touches of frame 10 under frame 9.
void DesktopRuntime::beginFrame(int frame, engine::GLView& view) {
    if (recorder)
        recorder->setFrame(frame);
    if (replayer)
        replayer->playFrame(frame, view);
}

void DesktopRuntime::startRecording(engine::GLView* view) {
    if (recorder)
        recorder->attach(view);
}

void DesktopRuntime::installDesktopServices() {
#ifdef __EMSCRIPTEN__
    WebHost::install();
#else
    HostActivity::setJavaActivity(std::make_unique<DesktopHostActivity>());
#endif
    AdModule::setInstance(std::make_unique<DesktopAdModule>());
    // A headless run has no window to own a clipboard and no one to hear it; neither needs a device.
    if (window) {
        // The writer keeps a plain pointer to the window, so shutDown has to clear the writer
        // before it destroys the window.
        engine::SdlWindow* clipboardWindow = window.get();
        Clipboard::setWriter(
            [clipboardWindow](const std::string& text) { clipboardWindow->setClipboardText(text); });
    }
    if (options.mute || options.headless)
        engine::AudioEngine::setInstance(nullptr);
    else
        engine::AudioEngine::setInstance(std::make_unique<engine::SdlMixerAudioEngine>());
}

// Creates the application without launching it: the caller still has to give the director a view.
// From here on application is set, which the background and foreground methods take as the sign
// that there is a game to tell.
void DesktopRuntime::startNativeLibrary() {
    engine::Log::write("main", "native start: creating the game application");
    RootScene::setHooks(GameComposition::createRootHooks());
    application = std::make_unique<GameApplication>(GameComposition::createApplicationHooks());
}

// The order matters: the seed is fixed before the launch that uses it, and the preview starts
// after the launch, because EventPreview::start gives up without a root scene.
void DesktopRuntime::launchGame() {
    application->initGLContextAttrs();
    // The root scene seeds at the launch: with --seed it takes that seed instead of the clock.
    GameRandom::setFixedSeed(options.seed ? std::optional<long>(long(*options.seed)) : std::nullopt);
    application->applicationDidFinishLaunching();
    if (!options.playEvent.empty())
        EventPreview::start(options.playEvent, options.eventType);
    // A negative count shows no notice; zero does, and is passed on as the message's number.
    if (int recovered = engine::UserDefault::getInstance()->getRecoveredRowCount(); recovered >= 0)
        showNotice(SystemMessageIds::STORE_RECOVERED_TITLE, SystemMessageIds::STORE_RECOVERED_MESSAGE,
                   recovered);
}

int DesktopRuntime::runHeadless() {
    const CommandLine::WindowSize& frame = options.window;
    offscreen = engine::SdlOffscreenTarget::create(frame.width, frame.height);
    if (!offscreen) {
        fail("cannot draw off screen at " + std::to_string(frame.width) + "x" + std::to_string(frame.height));
        return startFailureExitCode;
    }
    installDesktopServices();
    startNativeLibrary();

    engine::Director* director = engine::Director::getInstance();
    director->setClock(&headlessClock);
    engine::GLView* view =
        engine::GLView::createWithFrameSize(viewName, engine::Size(float(frame.width), float(frame.height)));
    director->setOpenGLView(view);
    // The autoplay draws only the one frame a screenshot asks of it, so it decodes pictures only then.
    drawsFrames = !options.autoplay;
    engine::TextureCache::getInstance()->setDecodesAhead(drawsFrames);
    // onFrameDrawn runs even while drawing is off, so framesDrawn and the observer count frames
    // handed to the renderer, not pictures made.
    director->setFrameRenderer([this, view](const engine::DrawList& list) {
        if (drawsFrames)
            offscreen->renderFrame(list, *view);
        onFrameDrawn();
    });
    startRecording(view);
    launchGame();
    if (options.autoplay)
        return runAutoPlay(*view);

    // A replay runs to the frame after its last touch, so that a last tap's up is seen.
    int64_t replayEnd = replayer ? int64_t(replayer->getLastFrame()) + 1 : 0;
    // --frames wins even when it cuts the replay short. Otherwise a replay can lengthen the
    // default but not shorten it: a last touch at frame 5000 gives 5001 if the default is lower.
    // The sum is done in 64 bits so that adding 1 cannot overflow.
    int frames = options.frames.value_or(
        int(std::clamp<int64_t>(replayEnd, CommandLine::defaultHeadlessFrames, INT_MAX)));
    // Time moves before the touches and the loop, so a frame sees its own step; 120 frames of 1/60
    // s advance the clock by 2 seconds.
    for (int frame = 1; frame <= frames; ++frame) {
        headlessClock.advance(director->getAnimationInterval());
        beginFrame(frame, *view);
        director->mainLoop();
        watchStore(frame);
    }
    // Gives the game its background call and the store its checkpoint before run() takes the last
    // look at the store, so a write that fails here still counts.
    enterBackground();
    if (!options.screenshotPath.empty() && !writeScreenshotFile(offscreen->readPixels()))
        return startFailureExitCode;
    return EXIT_SUCCESS;
}

// Sets two fields with different jobs: options.dataDir steers the run into the folder, while
// temporaryDataFolder marks it for deletion in shutDown. A folder given with --data-dir never gets
// into the second.
bool DesktopRuntime::makeTemporaryDataFolder() {
    std::string error;
    std::optional<std::string> folder = engine::TemporaryFolder::create("orvanta-autoplay", &error);
    if (!folder) {
        fail("cannot make a temporary data folder for the autoplay: " + error);
        return false;
    }
    options.dataDir = *folder;
    temporaryDataFolder = *folder;
    engine::Log::write(logTag, "autoplay data folder: " + *folder + " (removed when the run ends)");
    return true;
}

// Ends when the player is finished, at the frame limit, or after AutoPlayer::stallFrames frames
// without progress; only the first can give success.
int DesktopRuntime::runAutoPlay(engine::GLView& view) {
    const auto wallStart = std::chrono::steady_clock::now();
    engine::Director* director = engine::Director::getInstance();
    AutoPlayer player;
    const int limit = options.frames.value_or(CommandLine::defaultAutoPlayFrames);
    int frame = 0;
    double gameSeconds = 0;
    // What is left to do: the unseen routes and endings, and the last stage after the dawn.
    auto countLeft = [&player] { return player.getUnreachedAtLastLook() + (player.isFinished() ? 0 : 1); };
    // With 3 things unreached and the player not finished the count is 4; with none unreached it
    // stays at 1 until the player is finished.
    size_t left = countLeft();
    int lastProgress = 0;
    bool stalled = false;
    while (frame < limit && !player.isFinished()) {
        ++frame;
        // Waiting is folded into the step: an interval of 1/60 s and 2 s of idle time move the
        // clock about 2.017 s in a single frame.
        double step = director->getAnimationInterval() + player.takeIdleSeconds();
        headlessClock.advance(step);
        gameSeconds += step;
        beginFrame(frame, view);
        player.playFrame(view);
        director->mainLoop();
        watchStore(frame);
        // Only a count below the lowest so far is progress. After a drop at frame 400 the run is
        // given up at frame 400 + stallFrames, unless another drop comes first.
        if (size_t now = countLeft(); now < left) {
            left = now;
            lastProgress = frame;
        } else if (frame - lastProgress >= AutoPlayer::stallFrames) {
            stalled = true;
            break;
        }
    }
    // No frame has been drawn so far, so one more is run with drawing on. It stays outside the
    // report's frame count and game time, and gets no replayed touches.
    if (!options.screenshotPath.empty()) {
        drawsFrames = true;
        headlessClock.advance(director->getAnimationInterval());
        director->mainLoop();
    }
    enterBackground();
    AutoPlayReport report = player.makeReport();
    report.frames = frame;
    report.gameSeconds = gameSeconds;
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    std::string error;
    // Written for unfinished runs as well. A failure here does not stop the screenshot, but the
    // error text it leaves turns a finished run into a failed one below.
    if (!options.reportPath.empty() && !report.writeFile(options.reportPath, &error))
        fail(error);
    if (!options.screenshotPath.empty() && !writeScreenshotFile(offscreen->readPixels()))
        return startFailureExitCode;
    if (player.isFinished()) {
        engine::Log::format(logTag, "autoplay: every route and ending reached in %d frames", frame);
        return error.empty() ? EXIT_SUCCESS : startFailureExitCode;
    }
    fail("autoplay: " + describeUnfinished(player, frame, stalled));
    return startFailureExitCode;
}

// Builds text such as "could not reach route 4, 7 within 5000 frames": the first id brings the
// opening words, later ones only a comma. With no id to list, what keeps the player unfinished is
// the last stage.
std::string DesktopRuntime::describeUnfinished(const AutoPlayer& player, int frame, bool stalled) {
    std::string missed;
    for (int id : player.getUnreached())
        missed += (missed.empty() ? "could not reach route " : ", ") + std::to_string(id);
    if (missed.empty())
        missed = "every route and ending found, but the last stage not entered again after the dawn";
    if (stalled)
        return missed + ": nothing new reached in " + std::to_string(AutoPlayer::stallFrames) +
               " frames; stopped after " + std::to_string(frame);
    return missed + " within " + std::to_string(frame) + " frames";
}

int DesktopRuntime::runInWindow() {
    engine::SdlWindow::Settings settings;
    settings.width = options.window.width;
    settings.height = options.window.height;
    window = engine::SdlWindow::create(settings);
    if (!window) {
        fail("no window could be opened (no display?): run with --headless to draw off screen");
        return startFailureExitCode;
    }
    installDesktopServices();
    startNativeLibrary();

    engine::Director* director = engine::Director::getInstance();
    // Sized from the window's real output, which can differ from the size asked for, as on a
    // high-density display.
    engine::GLView* view = engine::GLView::createWithFrameSize(viewName, window->getOutputSize());
    window->attachView(view);
    director->setOpenGLView(view);
    director->setFrameRenderer([this](const engine::DrawList& list) { onWindowFrame(list); });

    engine::SdlEventRouter& router = window->getEventRouter();
    router.setBackgroundCallback([this] { enterBackground(); });
    router.setForegroundCallback([this] { enterForeground(); });
    // Only raises a flag, because the pixels have to be read inside onWindowFrame, between drawing
    // and showing.
    router.setScreenshotCallback([this] { screenshotRequested = true; });
    if (!options.playEvent.empty())
        router.setReloadCallback([this] { EventPreview::reload(options.playEvent); });
    startRecording(view);
    launchGame();

#ifdef __EMSCRIPTEN__
    // The browser calls the turns, one per animation frame, and the runtime outlives main.
    engine::SdlEventRouter* events = &router;
    // There is no loop here to hold the turn number, so the first callback keeps it; the increment
    // before the call makes the first turn 1, as in the loop below. The callbacks use this object
    // and the view, so both must outlive them.
    WebMainLoop::run(
        {[this, view, turn = 0]() mutable { return playWindowTurn(++turn, *view); },
         [events] { events->enterBackground(); }, [events] { events->enterForeground(); },
         [this] { showNotice(SystemMessageIds::SAVE_FAILED_TITLE, SystemMessageIds::SAVE_FAILED_MESSAGE); }});
#endif
    FramePacer pacer(director->getAnimationInterval());
    for (int turn = 1; playWindowTurn(turn, *view); ++turn)
        pacer.waitForNextFrame();
    enterBackground();
    if (!options.screenshotPath.empty()) {
        // onWindowFrame fills the capture during the last --frames turn; if that turn drew
        // nothing, the image is still empty.
        if (capturedFrame.rgba.empty()) {
            fail("no frame was drawn for " + options.screenshotPath + " (the window was in the background)");
            return startFailureExitCode;
        }
        if (!writeScreenshotFile(capturedFrame))
            return startFailureExitCode;
    }
    return EXIT_SUCCESS;
}

bool DesktopRuntime::playWindowTurn(int turn, engine::GLView& view) {
    // Frames are counted as loop turns, drawn or not, so a --frames run ends even in the background.
    // The mouse's touches of a turn are pumped in with that turn's number.
    if (recorder)
        recorder->setFrame(turn);
    if (!window->pumpEvents())
        return false;
    // With --frames 10, turns 1 to 9 return true, and turn 10 is played and returns false. Without
    // --frames no turn is the last. The capture flag must be set before mainLoop, because the
    // drawing happens inside it.
    bool lastTurn = options.frames && turn >= *options.frames;
    captureNextFrame = lastTurn && !options.screenshotPath.empty();
    beginFrame(turn, view);
    engine::Director::getInstance()->mainLoop();
    watchStore(turn);
    return !lastTurn;
}

// Two separate flags let each trouble be reported once, and stay set for run() to read. The
// failed-write count is looked at on each call until it reports; the file only at frames divisible
// by storeWatchFrames, such as 60 and 120, or when forced.
void DesktopRuntime::watchStore(int frame, bool forced) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (!writesRefused && store->getFailedWriteCount() > 0) {
        writesRefused = true;
        fail("the store cannot take writes (is the disk full?): what could not be saved stays as it was, "
             "and "
             "the run ends with exit status " +
             std::to_string(savingFailureExitCode));
        showNotice(SystemMessageIds::SAVE_FAILED_TITLE, SystemMessageIds::SAVE_FAILED_MESSAGE);
    }
    if (storeGone || (!forced && frame % storeWatchFrames != 0))
        return;
    const engine::UserDefault::FileFate fate = store->checkFileFate();
    if (fate == engine::UserDefault::FileFate::kept)
        return;
    storeGone = true;
    const bool replaced = fate == engine::UserDefault::FileFate::replaced;
    fail("the store " + store->getFilePath() +
         (replaced ? " was replaced by another file" : " is gone (was the data folder deleted?)") +
         ": nothing from now on is saved, and the run ends with exit status " +
         std::to_string(savingFailureExitCode));
    showNotice(SystemMessageIds::DATA_FOLDER_GONE_TITLE, replaced
                                                             ? SystemMessageIds::STORE_REPLACED_MESSAGE
                                                             : SystemMessageIds::DATA_FOLDER_GONE_MESSAGE);
}

// Without a RootScene the notice is dropped, so news that must not be lost needs its own log line,
// as in watchStore. A negative number means a message without an argument.
void DesktopRuntime::showNotice(int titleId, int messageId, int number) {
    auto* root = dynamic_cast<RootScene*>(VelmGlobalData::sharedManager()->getRootScene());
    if (!root)
        return;
    VariantList arguments;
    if (number >= 0)
        arguments.emplace_back(number);
    const std::string title = ExternalShareManager::getSystemMessageText(titleId);
    CommonDialogView* dialog = CommonDialogView::createNotice(
        noticeDialogId, title, ExternalShareManager::getSystemMessageText(messageId, &arguments), root);
    if (!dialog)
        return;
    root->addChild(dialog, CommonDialogView::tutorialZOrder);
    ViewHelper::setOrigin(dialog, 0, 0);
    // A player's report then says which notice they saw.
    engine::Log::write(logTag, "on screen: " + title);
}

void DesktopRuntime::onWindowFrame(const engine::DrawList& list) {
    window->renderFrame(list);
    // The drawing buffer is only defined until it is shown: pictures are read in between.
    if (screenshotRequested) {
        screenshotRequested = false;
        std::string path = window->saveScreenshot(dataFolder);
        if (!path.empty())
            engine::Log::write(logTag, "screenshot saved: " + path);
    }
    if (captureNextFrame) {
        capturedFrame = window->readPixels();
        captureNextFrame = false;
    }
    window->present();
    onFrameDrawn();
}

void DesktopRuntime::onFrameDrawn() {
    ++framesDrawn;
    if (frameObserver)
        frameObserver(framesDrawn);
}

// The flag pairs the calls: a window minimised and then closed tells the game once, not twice.
// After a start that failed early there is no application to tell.
void DesktopRuntime::enterBackground() {
    if (inBackground || !application)
        return;
    inBackground = true;
    engine::Log::write(logTag, "to the background");
    application->applicationDidEnterBackground();
    // A quiet moment: the store's journal goes into the database here, never on the frame path.
    engine::UserDefault::getInstance()->checkpoint();
}

void DesktopRuntime::enterForeground() {
    if (!inBackground || !application)
        return;
    inBackground = false;
    engine::Log::write(logTag, "back to the foreground");
    application->applicationWillEnterForeground();
}

bool DesktopRuntime::writeScreenshotFile(const engine::Image& image) {
    std::string error;
    if (engine::PngCodec::writeFile(image, options.screenshotPath, &error)) {
        engine::Log::write(logTag, "screenshot written: " + options.screenshotPath);
        return true;
    }
    fail("cannot write the screenshot " + options.screenshotPath + ": " + error);
    return false;
}

// Has to cope with a start that stopped half-way, since the destructor also calls it after early
// returns; resetting an empty pointer does nothing. The flag is set first, so a second call
// returns at once.
void DesktopRuntime::shutDown() {
    if (shutDownDone)
        return;
    shutDownDone = true;
    // The host activity first: it cancels its answers on the director's scheduler. Then the scenes, then
    // the game's state they used, the sound and the store (which checkpoints as it closes).
    Clipboard::setWriter({});
    // Before the view goes with the director.
    recorder.reset();
    HostActivity::setJavaActivity(nullptr);
    // Peeking avoids creating a director only to destroy it when the run never got that far.
    if (engine::Director::peekInstance())
        engine::Director::destroyInstance();
    VelmGlobalData::destroyInstance();
    VelmSoundManager::destroyInstance();
    engine::AudioEngine::setInstance(nullptr);
    AdModule::setInstance(nullptr);
    RootScene::setHooks({});
    engine::UserDefault::destroyInstance();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::BMFontConfiguration::removeCachedConfigurations();
    application.reset();
    window.reset();
    offscreen.reset();
    engine::DataFolder::setOverride("");
    // Released after the store has closed, so another program cannot take the folder while this
    // one still has its store open.
    dataFolderLock.reset();
    if (!temporaryDataFolder.empty()) {
        // With an error code, a folder that cannot be removed is left behind instead of raising an
        // exception, which would end the program if it left the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(temporaryDataFolder, ignored);
    }
}
