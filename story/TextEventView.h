#pragma once

#include "core/VelmCallBack.h"
#include "engine/runtime/KeyEvent.h"
#include "framework/AlphaLayer.h"
#include "story/BacklogView.h"
#include "story/EventScript.h"
#include "story/EventTagParser.h"
#include "story/ReadPages.h"
#include "story/ReaderSettings.h"
#include "story/TextReveal.h"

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
// pages by themselves or skip pages read before; the backlog button shows the event's lines so far.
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
    // (seconds) and "isRemoveByParent" (boolean). parent hears the finish events and must not be null
    // (then null comes back, with one log line); it is not owned and must outlive the view.
    static TextEventView* createWithParamParent(void* params, VelmCallBack* parent);

    // Events from the view's own children carry nothing it acts on (the backlog removes itself).
    void eventFromView(const char* eventName, void* param) override;

    // What a tap does: stops auto-advance or skip, else shows the rest of a page still appearing, else
    // turns the page (each when nothing blocks taps).
    void onTap();
    // Space, Enter and Right tap, Up opens the backlog; true for every key, which the view covers.
    bool onKey(const engine::KeyEvent& event);
    // Opens the backlog over the event; nothing when it is open already or the event has ended.
    void openBacklog();
    BacklogView* getBacklog() const;

    // The event preview: reads the script from disk again, clears the stage and draws the current page
    // (the last page when the script got shorter).
    void reloadScript();

    int getCurrentPage() const { return currentPage; }
    int getEventType() const { return eventType; }
    const std::string& getEventFileName() const { return eventFileName; }
    const EventScript& getScript() const { return script; }
    int getOverlayMode() const { return overlayMode; }
    const std::vector<BacklogView::Entry>& getBacklogEntries() const { return backlog; }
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

    // Pages and taps.
    void drawOnePage();
    void dispatchLine(const std::string& line, std::string* pageText);
    void turnPage(bool withSound);
    void showPageText(const std::string& text);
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
    static void announcePage(const BacklogView::Entry& page);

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
    double autoWaitTime = 0;
    bool autoAdvancing = false;
    bool skipping = false;
    bool skipPending = false;
    bool eventEnded = false;
    std::vector<BacklogView::Entry> backlog;
    // Children of this view, so owned through the scene graph.
    engine::Label* messageLabel = nullptr;
    engine::Label* speakerLabel = nullptr;
};
