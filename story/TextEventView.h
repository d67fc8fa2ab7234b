#pragma once

#include "core/VelmCallBack.h"
#include "engine/runtime/KeyEvent.h"
#include "framework/AlphaLayer.h"
#include "story/BacklogView.h"
#include "story/EventScript.h"
#include "story/EventTagParser.h"
#include "story/MessageLayout.h"
#include "story/ReadPages.h"
#include "story/ReaderMenuView.h"
#include "story/ReaderSettings.h"
#include "story/TextReveal.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Label;
class Node;
} // namespace engine

// Plays one event script full screen: a backdrop, the stage layers the tags draw on, the message window
// with the page's dialogue and the speaker's name plate. Taps turn the pages; after the last page the
// view tells its parent ("onTextEventFinish", or "onTextEventFinishForEnding" for an ending). A
// per-frame loop animates the cheering comments and the future-message monitor once a script starts
// them. The player's reading settings (ReaderSettings) may show the text character by character, turn
// pages by themselves or skip pages read before; the backlog button shows the lines read since the game
// started (SessionBacklog). The menu button, Escape or a right click open the reader's menu
// (ReaderMenuView): auto and skip for this reading, the hidden window, the backlog and the settings. A
// replay starts at its first page whatever the skip setting: it skips only from the menu.
// Created by the main game scene, the event scene and the information view. Main thread only.
class TextEventView : public AlphaLayer, public VelmCallBack {
public:
    // Tags of the view's own children.
    static constexpr int backgroundLayerTag = 10000;
    static constexpr int pictureLayerTag = 10001;
    static constexpr int overlayLayerTag = 10002;
    static constexpr int messageWindowTag = 10003;
    static constexpr int messageLabelTag = 10004;
    static constexpr int speakerLabelTag = 10005;
    // Route window i (0 to 2) and its label carry these plus i.
    static constexpr int firstRouteWindowTag = 10006;
    static constexpr int firstRouteLabelTag = 10010;
    static constexpr int curtainTag = 10020;
    static constexpr int backlogButtonTag = 10021;
    static constexpr int backlogTag = 10022;
    static constexpr int backlogLabelTag = 10023;
    static constexpr int menuButtonTag = 10024;
    static constexpr int menuLabelTag = 10025;
    static constexpr int readerMenuTag = 10026;
    static constexpr int settingsTag = 10027;
    // The monitor's silhouette inside the overlay layer.
    static constexpr int silhouetteTag = 100;
    static constexpr int viewZOrder = 1000;
    static constexpr int maxRouteWindows = 3;

    // Overlay modes of the per-frame loop.
    static constexpr int overlayIdle = 0;
    static constexpr int overlayCheering = 1;
    static constexpr int overlayClearing = 2;
    static constexpr int overlayMonitorOpening = 3;
    static constexpr int overlayMonitorShown = 4;

    // params: a ViewParamMap with "eventType" (integer), "eventFileName" (string), "touchWaitTime"
    // (seconds), "isRemoveByParent" (boolean) and "keepsPlace" (boolean: the event is the queued one, whose
    // page the store keeps as it turns, so a start after the game was left mid-event resumes at that page).
    // parent hears the finish events and must not be null (then null comes back, with one log line); it is
    // not owned and must outlive the view.
    static TextEventView* createWithParamParent(void* params, VelmCallBack* parent);

    // Events from the view's own children carry nothing it acts on (the backlog removes itself).
    void eventFromView(const char* eventName, void* param) override;

    // What a tap does: stops auto-advance or skip, else shows the rest of a page still appearing, else
    // turns the page (each when nothing blocks taps).
    void onTap();
    // Space, Enter and Right tap, Up opens the backlog, Escape the menu; with the window hidden any key
    // brings it back. True for every key, which the view covers.
    bool onKey(const engine::KeyEvent& event);
    // A right click: opens the menu, or brings the hidden window back.
    void onSecondaryClick();
    // Opens the backlog over the event; nothing when it is open already or the event has ended.
    void openBacklog();
    BacklogView* getBacklog() const;
    // Opens the reader's menu over the event; nothing when something lies over the page already.
    void openReaderMenu();
    ReaderMenuView* getReaderMenu() const;
    // The menu's actions, for this reading only: nothing is stored.
    void toggleAutoAdvance();
    void toggleSkip();
    // Hides the message window, its name plate and buttons until the next tap or key.
    void hideWindow();
    bool isWindowHidden() const { return windowHidden; }
    void openSettings();

    // The event preview: reads the script from disk again, clears the stage and draws the current page
    // (the last page when the script got shorter).
    void reloadScript();

    int getCurrentPage() const { return currentPage; }
    int getEventType() const { return eventType; }
    const std::string& getEventFileName() const { return eventFileName; }
    const EventScript& getScript() const { return script; }
    int getOverlayMode() const { return overlayMode; }
    bool isAutoAdvancing() const { return autoAdvancing; }
    bool isSkipping() const { return skipping; }

protected:
    TextEventView();

    bool setUp(void* params, VelmCallBack* parent);

private:
    void addBackdrop();
    void addStageLayers();
    void addMessageWindow();
    void addBacklogButton();
    void addMenuButton();
    void placeWindow();
    void placePageButton(int buttonTag, int labelTag, const engine::Vec2& topRight, const engine::Size& size);
    void onSettingsClosed();
    void addPageButton(const std::string& text, int buttonTag, int labelTag, const engine::Vec2& topRight,
                       const engine::Size& size, const std::function<void()>& pressed);
    // The nodes the hidden window hides.
    std::vector<engine::Node*> getWindowNodes() const;
    void showWindow();
    // True while a panel lies over the page (the menu, the backlog, the settings): the page waits.
    bool isCovered() const;
    void startReaderLoop();

    // Pages and taps.
    void drawOnePage();
    // Dispatches the current page's tags and gives its text.
    std::string dispatchPage();
    SessionBacklog::Line addToBacklog(const std::string& text);
    // Sets the stage as reading up to the page would have; nothing when the script has no such page.
    void fastForwardTo(int page);
    void playSound(const char* file) const;
    void dispatchLine(const std::string& line, std::string* pageText);
    void turnPage(bool withSound);
    void showPageText(const std::string& text);
    // Shows the page's next part when it has one, else turns the page.
    void advance();
    void showPart(size_t part);
    void readerStep(float dt);
    void onPageWaitDone();
    void onTouchWaitFinish();
    void endEvent();
    void onEventFinish();

    // The tags; each acts on what one tag line asks for.
    void parseBG(const EventTagParser::Arguments& arguments);
    void parseImage(const EventTagParser::Arguments& arguments);
    void parseRefresh(const EventTagParser::Arguments& arguments);
    void parseRemove(const EventTagParser::Arguments& arguments);
    void parseSpeaker(const EventTagParser::Arguments& arguments);
    void parseMoveImage(const EventTagParser::Arguments& arguments);
    void parseTerm(const EventTagParser::Arguments& arguments);
    void parseColorImage(const EventTagParser::Arguments& arguments);
    void parseGetItem(const EventTagParser::Arguments& arguments);
    void parseNikoNiko(const EventTagParser::Arguments& arguments);
    void parseFutureMessage(const EventTagParser::Arguments& arguments);
    void parseEndFutureMessage(const EventTagParser::Arguments& arguments);
    void parseEndNiko(const EventTagParser::Arguments& arguments);
    void parseChangeScene(const EventTagParser::Arguments& arguments);
    void parseChangeBGM(const EventTagParser::Arguments& arguments);
    void parsePlaySE(const EventTagParser::Arguments& arguments);
    void onChangeSceneFadeOut();
    void onChangeSceneFadeDone();
    // The name on the plate; without a name the window shows no plate.
    void showSpeaker(const std::string& name);
    // The page in words for the player's screen reader: the speaker and what they say.
    static void announcePage(const SessionBacklog::Line& page);

    // The stage.
    engine::Node* getLayer(int tag) const;
    // The first picture tagged number in the layer; numbers 0 and −1 (the untagged default) name none.
    engine::Node* findPicture(int layerTag, int number) const;
    void fadeOutAndRemove(engine::Node* node);
    void removeRouteWindows();
    void startMainLoop();
    void mainLoop(float dt);
    void openMonitor();
    void blinkSilhouette();

    VelmCallBack* parent = nullptr;
    int eventType = 0;
    int overlayCounter = 0;
    int overlayMode = overlayIdle;
    bool pageWait = false;
    bool sceneChangeRunning = false;
    bool touchWait = false;
    bool removeByParent = false;
    bool mainLoopStarted = false;
    bool keepsPlace = false;
    bool fastForwarding = false;
    EventScript script;
    int currentPage = 0;
    // The <IMAGE> tags of the current page so far (PlayerLimits::MAX_PICTURES_PER_PAGE are shown).
    int picturesOnPage = 0;
    int nextBackgroundNumber = 1;
    std::string currentBackgroundPath;
    std::string eventFileName;

    // Reading: the settings read at set-up, the script's read pages, the page text as it appears.
    ReaderSettings reader;
    ReadPages readPages;
    TextReveal reveal;
    // The page's text as the window shows it in turn (one part unless larger text outruns the window).
    const MessageLayout* layout = &MessageLayout::forTextSize(false);
    std::string pageText;
    std::vector<std::string> pageParts;
    size_t pagePart = 0;
    double autoWaitTime = 0;
    bool autoAdvancing = false;
    bool skipping = false;
    bool skipPending = false;
    bool eventEnded = false;
    bool readerLoopStarted = false;
    bool windowHidden = false;
    // Children of this view, so owned through the scene graph.
    engine::Label* messageLabel = nullptr;
    engine::Label* speakerLabel = nullptr;
};
