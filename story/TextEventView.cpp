#include "story/TextEventView.h"

#include "core/GameIds.h"
#include "core/GameRandom.h"
#include "core/Masters.h"
#include "core/PlayerProgress.h"
#include "core/PlayerRecords.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/FontFace.h"
#include "engine/runtime/EventListenerInput.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/runtime/ScreenReader.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "framework/AutoFadeLabelView.h"
#include "framework/AutoFadeSpriteView.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "framework/ViewParam.h"
#include "game/SettingsView.h"
#include "story/CheeringComment.h"
#include "story/EventTagParser.h"
#include "story/SessionBacklog.h"
#include "story/StoryEvents.h"
#include "story/StoryFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr const char* logTag = "TextEventView";
using Tag = EventTagParser::Tag;

// Layout in design units, y upward.
constexpr engine::Color3B white{255, 255, 255};
constexpr engine::Color3B eventBackdropTint{0, 90, 60};
constexpr engine::Color3B endingCurtainTint{0, 40, 10};
constexpr uint8_t halfOpacity = 128;
constexpr float speakerFontSize = 14;
// The high-contrast window: its picture darkened under the white text.
constexpr engine::Color3B highContrastWindowTint{70, 70, 70};
constexpr int systemFontType = 1;
// The message label waits far above the screen until the first text arrives.
const engine::Vec2 messageHiddenTopLeft(15, 9983);
const engine::Vec2 messageTopLeft(15, 135);
const engine::Vec2 messageWindowTopLeft(0, 200);
const engine::Vec2 speakerCentre(76, 180);

constexpr float tagFade = 0.2f;
// A new page ignores taps for this long, and auto-advance never waits less.
constexpr float pageWaitTime = 0.1f;
constexpr float endCurtainFade = 0.4f;
constexpr float sceneCurtainFade = 0.5f;
constexpr float sceneCurtainHold = 1.0f;

// The backlog button, right of the name plate: its picture's top-right corner and size.
const engine::Vec2 backlogButtonTopRight(310, 196);
const engine::Size backlogButtonSize(60, 22);
constexpr float pageButtonFontSize = 12;
// The menu button, in the screen's top-right corner clear of the window: a fingertip high.
constexpr float menuButtonMargin = 6;
const engine::Size menuButtonSize(72, 42);
// Slack far below a frame, so a time that lands on a frame is not lost to the rounding of its steps.
constexpr double timeSlack = 1e-4;

constexpr float routeWindowX = 160;
constexpr float routeLabelX = 60;
const engine::Size routeWindowSize(320, 64);
// TERMS with this number shows two fixed choices instead of rows from the route table.
constexpr int routeGroupOfTheChange = 100;

// Counted in steps of mainLoop, not in seconds.
constexpr int monitorBlinkFrames = 100;

// Scripts place pictures on a screen 480 high. Up to 9:16 the places stretch with the screen; a taller
// screen keeps the 9:16 places, as the message window and its name plate keep theirs above the bottom,
// so a bust-up stands on the name plate on every phone instead of floating above it.
float toScreenHeight(float y480) {
    constexpr float nineBySixteenHeight = ViewHelper::screenWidth * 16 / 9;
    return y480 * std::min(ViewHelper::getVisibleHeight(), nineBySixteenHeight) / 480;
}

using Arguments = EventTagParser::Arguments;
using TagHandler = void (TextEventView::*)(const Arguments&);

} // namespace

TextEventView* TextEventView::createWithParamParent(void* params, VelmCallBack* parent) {
    auto* view = new TextEventView();
    return ViewFactory::finishCreation(view, view->setUp(params, parent));
}

TextEventView::TextEventView() {
    engine::EventListenerTouchOneByOne* listener = ViewHelper::createSwallowingTouchListener();
    listener->onTouchEnded = [this](engine::Touch*) { onTap(); };
    setTouchListener(listener);
    engine::EventListenerInput* input = engine::EventListenerInput::create();
    input->onKeyPressed = [this](const engine::KeyEvent& event) { return onKey(event); };
    input->onWheel = [this](const engine::Vec2&, float lines) {
        if (lines > 0)
            openBacklog();
        return true;
    };
    input->onSecondaryClick = [this](const engine::Vec2&) {
        onSecondaryClick();
        return true;
    };
    setInputListener(input);
    setLocalZOrder(viewZOrder);
}

bool TextEventView::setUp(void* params, VelmCallBack* finishTo) {
    if (!finishTo) {
        // Nobody would hear the end, and a view that swallows every touch would lock the screen.
        engine::Log::write(logTag, "an event view needs a parent; not created");
        return false;
    }
    eventType = ViewParam::getInt(params, "eventType");
    eventFileName = ViewParam::getString(params, "eventFileName");
    float touchWaitTime = ViewParam::getFloat(params, "touchWaitTime");
    const Variant* removeValue = ViewParam::find(params, "isRemoveByParent");
    removeByParent = removeValue && removeValue->asBool();
    const Variant* keepsPlaceValue = ViewParam::find(params, "keepsPlace");
    keepsPlace = keepsPlaceValue && keepsPlaceValue->asBool();
    parent = finishTo;
    reader = ReaderSettings::load();
    autoAdvancing = reader.autoAdvance;
    // A replay is watched from its start: it skips only when the player asks from the menu.
    skipping = reader.skipReadPages && eventType != EventTypes::REPLAY;
    readPages = ReadPages::load(eventFileName);
    SessionBacklog::startEvent(eventFileName);

    addBackdrop();
    addStageLayers();
    pageWait = true;
    script = EventScript::createFromFile(eventFileName);
    currentPage = 1;
    addMessageWindow();
    addBacklogButton();
    addMenuButton();
    placeWindow();
    if (keepsPlace)
        fastForwardTo(PlayerProgress::getEventPage(eventFileName));
    drawOnePage();
    // Only a player who changed the reading settings needs the loop: the defaults read as always.
    if (!reader.isPlain())
        startReaderLoop();

    if (int(touchWaitTime * 100) > 0) {
        touchWait = true;
        scheduleOnce([this](float) { onTouchWaitFinish(); }, touchWaitTime, "touchWait");
    }
    return true;
}

// The backlog is created with this view as its parent, but nothing it reports needs an answer
// here.
void TextEventView::eventFromView(const char*, void*) {}

void TextEventView::addBackdrop() {
    // These three types get a green fill at its own opacity; every other type gets the alpha
    // picture at half opacity.
    bool tinted = eventType == 2 || eventType == 3 || eventType == 4;
    engine::Sprite* backdrop =
        ViewHelper::createScreenFill(tinted ? StoryFiles::WHITE_POLY : StoryFiles::WHITE_ALPHA_POLY);
    if (!backdrop)
        return;
    if (tinted)
        backdrop->setColor(eventBackdropTint);
    else
        backdrop->setOpacity(halfOpacity);
    addChild(backdrop);
}

void TextEventView::addStageLayers() {
    // Each kind of content has its own layer, so REFRESH or an overlay's end can empty one without
    // touching the backgrounds or the message window.
    for (int tag : {backgroundLayerTag, pictureLayerTag, overlayLayerTag}) {
        engine::Layer* layer = engine::Layer::create();
        layer->setCascadeOpacityEnabled(true);
        addChild(layer, 0, tag);
    }
}

void TextEventView::addMessageWindow() {
    if (engine::Sprite* window = ViewHelper::createSimpleSprite(
            StoryFiles::MESSAGE_WINDOW_NO_NAME, engine::Size(320, 240), messageWindowTopLeft, false))
        addChild(window, 0, messageWindowTag);
    messageLabel = ViewHelper::createTextLabel(" ", systemFontType, white, layout->fontSize);
    messageLabel->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    ViewHelper::setOrigin(messageLabel, messageHiddenTopLeft.x, messageHiddenTopLeft.y);
    addChild(messageLabel, 0, messageLabelTag);
    speakerLabel = ViewHelper::createTextLabel(" ", systemFontType, white, speakerFontSize);
    addChild(speakerLabel, 0, speakerLabelTag);
}

void TextEventView::addBacklogButton() {
    addPageButton("ログ", backlogButtonTag, backlogLabelTag, backlogButtonTopRight, backlogButtonSize,
                  [this] { openBacklog(); });
}

// The text size's place and the contrast for the window, its plate, its text and the backlog button.
void TextEventView::placeWindow() {
    layout = &MessageLayout::forTextSize(reader.largeText);
    const float lift = layout->lift;
    if (engine::Node* window = getChildByTag(messageWindowTag)) {
        ViewHelper::setOrigin(window, messageWindowTopLeft.x, messageWindowTopLeft.y + lift, false);
        window->setColor(reader.highContrastWindow ? highContrastWindowTint : white);
    }
    messageLabel->setSystemFontSize(layout->fontSize * ViewHelper::getScale());
    ViewHelper::setCenter(speakerLabel, speakerCentre.x, speakerCentre.y + lift);
    placePageButton(backlogButtonTag, backlogLabelTag,
                    engine::Vec2(backlogButtonTopRight.x, backlogButtonTopRight.y + lift), backlogButtonSize);
}

void TextEventView::placePageButton(int buttonTag, int labelTag, const engine::Vec2& topRight,
                                    const engine::Size& size) {
    ViewHelper::setCenter(getChildByTag(buttonTag), topRight.x, topRight.y);
    ViewHelper::setCenter(getChildByTag(labelTag), topRight.x - size.width / 2, topRight.y - size.height / 2);
}

void TextEventView::addMenuButton() {
    const engine::Vec2 topRight(ViewHelper::screenWidth - menuButtonMargin,
                                ViewHelper::getVisibleHeight() - menuButtonMargin);
    addPageButton("メニュー", menuButtonTag, menuLabelTag, topRight, menuButtonSize,
                  [this] { openReaderMenu(); });
}

void TextEventView::addPageButton(const std::string& text, int buttonTag, int labelTag,
                                  const engine::Vec2& topRight, const engine::Size& size,
                                  const std::function<void()>& pressed) {
    engine::Menu* button = ViewHelper::createImageButtonAsSingle(
        StoryFiles::BUTTON_EMPTY_LONG, [pressed](engine::Ref*) { pressed(); }, size);
    // The picture stays small; a fingertip's touch reaches it all the same.
    ViewHelper::extendTouchArea(button);
    addChild(button, 0, buttonTag);
    addChild(ViewHelper::createTextLabel(text, systemFontType, white, pageButtonFontSize), 0, labelTag);
    placePageButton(buttonTag, labelTag, topRight, size);
}

std::string TextEventView::dispatchPage() {
    std::string text;
    picturesOnPage = 0;
    for (const EventScript::Line& line : script.getPage(currentPage).lines)
        dispatchLine(line.text, &text);
    return text;
}

SessionBacklog::Line TextEventView::addToBacklog(const std::string& text) {
    // The plate starts as one blank, which names nobody.
    std::string speaker = speakerLabel->getString();
    const SessionBacklog::Line line{speaker == " " ? "" : speaker, text.substr(0, text.size() - 1)};
    SessionBacklog::addLine(line);
    return line;
}

void TextEventView::fastForwardTo(int page) {
    if (page <= currentPage)
        return;
    if (page > script.getPageCount()) {
        engine::Log::format(logTag, "%s was left on page %d of %d; started at page 1", eventFileName.c_str(),
                            page, script.getPageCount());
        return;
    }
    // The pages before it set the stage as they did when read, without their sounds and curtains.
    fastForwarding = true;
    for (; currentPage < page; ++currentPage)
        if (std::string text = dispatchPage(); !text.empty())
            addToBacklog(text);
    fastForwarding = false;
}

void TextEventView::playSound(const char* file) const {
    if (!fastForwarding)
        VelmSoundManager::playGlobalSoundDirectly(file);
}

void TextEventView::drawOnePage() {
    pageParts.clear();
    pagePart = 0;
    // Page 1 is where a start begins anyway.
    if (keepsPlace && currentPage > 1)
        PlayerProgress::setEventPage(eventFileName, currentPage);
    std::string text = dispatchPage();
    // A skip runs until the first page not read before.
    if (skipping && !readPages.contains(currentPage))
        skipping = false;
    skipPending = skipping;
    if (!text.empty()) {
        pageText = text;
        showPageText(text);
        announcePage(addToBacklog(text));
    }
    autoWaitTime = 0;
    scheduleOnce([this](float) { onPageWaitDone(); }, pageWaitTime, "pageWait");
}

void TextEventView::announcePage(const SessionBacklog::Line& page) {
    engine::ScreenReader::announce(page.speaker.empty() ? page.text : page.speaker + "「" + page.text + "」");
}

void TextEventView::showPageText(const std::string& text) {
    std::string fontPath = layout->wraps ? engine::FontFace::resolveSystemFontPath() : std::string();
    pageParts = layout->splitIntoParts(
        text, fontPath.empty() ? nullptr : engine::FontFace::get(fontPath, layout->fontSize));
    showPart(0);
}

void TextEventView::showPart(size_t part) {
    pagePart = part;
    reveal.start(pageParts[part], skipping ? 0 : reader.textSpeed);
    messageLabel->setString(reveal.getShownText());
    ViewHelper::setOrigin(messageLabel, messageTopLeft.x, messageTopLeft.y + layout->lift);
}

void TextEventView::advance() {
    if (pagePart + 1 >= pageParts.size()) {
        turnPage(true);
        return;
    }
    VelmSoundManager::playGlobalSoundDirectly(StoryFiles::SE_KEYBOARD);
    autoWaitTime = 0;
    showPart(pagePart + 1);
}

void TextEventView::readerStep(float dt) {
    if (reveal.isAppearing()) {
        reveal.step(dt);
        messageLabel->setString(reveal.getShownText());
        return;
    }
    if (eventEnded || touchWait || sceneChangeRunning || isCovered() || windowHidden)
        return;
    // Skipping turns on the frame after a read page is drawn. Auto-advance counts its delay from the
    // frame the text is whole, and waits at least as long as the guard against double taps.
    if (skipPending) {
        turnPage(false);
        return;
    }
    if (!autoAdvancing)
        return;
    autoWaitTime += dt;
    if (autoWaitTime + timeSlack >= std::max(reader.autoAdvanceDelay, double(pageWaitTime)))
        advance();
}

void TextEventView::dispatchLine(const std::string& line, std::string* pageText) {
    struct HandlerRow {
        Tag tag;
        TagHandler handler;
    };
    static constexpr std::array<HandlerRow, EventTagParser::tagCount> handlers = {{
        {Tag::BG, &TextEventView::parseBG},
        {Tag::IMAGE, &TextEventView::parseImage},
        {Tag::REFRESH, &TextEventView::parseRefresh},
        {Tag::REMOVE, &TextEventView::parseRemove},
        {Tag::SPEAKER, &TextEventView::parseSpeaker},
        {Tag::MOVE_IMAGE, &TextEventView::parseMoveImage},
        {Tag::TERMS, &TextEventView::parseTerm},
        {Tag::COLOR_IMAGE, &TextEventView::parseColorImage},
        {Tag::GET_ITEM, &TextEventView::parseGetItem},
        {Tag::NIKO, &TextEventView::parseNikoNiko},
        {Tag::FUTURE_MESSAGE, &TextEventView::parseFutureMessage},
        {Tag::END_FUTURE_MESSAGE, &TextEventView::parseEndFutureMessage},
        {Tag::END_NIKO, &TextEventView::parseEndNiko},
        {Tag::CHANGE_SCENE, &TextEventView::parseChangeScene},
        {Tag::CHANGE_BGM, &TextEventView::parseChangeBGM},
        {Tag::PLAY_SE, &TextEventView::parsePlaySE},
    }};
    // Handlers are found by their tag: a tag without one, or one out of place, does not compile.
    static_assert(
        [] {
            for (size_t i = 0; i < handlers.size(); ++i)
                if (handlers[i].tag != static_cast<Tag>(i))
                    return false;
            return true;
        }(),
        "every tag but TEXT needs its handler, in the order of Tag");

    // A line that holds a tag goes to its handler alone, so other words on that line do not reach
    // the page's text.
    Tag tag = EventTagParser::findTag(line);
    if (tag == Tag::TEXT) {
        *pageText += line + "\n";
        return;
    }
    (this->*handlers[static_cast<size_t>(tag)].handler)(
        EventTagParser::decode(tag, EventTagParser::parseTokens(line)));
}

void TextEventView::onTap() {
    if (windowHidden) {
        showWindow();
        return;
    }
    if (autoAdvancing || skipping) {
        autoAdvancing = false;
        skipping = skipPending = false;
        return;
    }
    if (touchWait || sceneChangeRunning || pageWait)
        return;
    if (reveal.isAppearing()) {
        reveal.showAll();
        messageLabel->setString(reveal.getShownText());
    } else
        advance();
}

bool TextEventView::onKey(const engine::KeyEvent& event) {
    using Key = engine::KeyEvent::Key;
    if (windowHidden)
        showWindow();
    else if (event.key == Key::SPACE || event.key == Key::ENTER || event.key == Key::RIGHT)
        onTap();
    else if (event.key == Key::UP)
        openBacklog();
    else if (event.key == Key::ESCAPE)
        openReaderMenu();
    // The event covers the screen: no key reaches what lies beneath it.
    return true;
}

void TextEventView::onSecondaryClick() {
    if (windowHidden)
        showWindow();
    else if (ReaderMenuView* menu = getReaderMenu())
        menu->close();
    else
        openReaderMenu();
}

void TextEventView::turnPage(bool withSound) {
    // A page counts as read once the player has gone past it.
    readPages.add(currentPage);
    // Set before the new page is drawn; the timer in drawOnePage clears it.
    pageWait = true;
    if (withSound)
        VelmSoundManager::playGlobalSoundDirectly(StoryFiles::SE_KEYBOARD);
    ++currentPage;
    // A page past the last one comes back without lines, and that is how the end is found. An
    // empty page inside the script would end the event as well.
    if (!script.getPage(currentPage).lines.empty()) {
        drawOnePage();
    } else {
        // Set before endEvent, because a closing curtain may take time, during which the reader
        // loop must not turn pages and the backlog must not open.
        eventEnded = true;
        endEvent();
    }
}

void TextEventView::openBacklog() {
    if (eventEnded || isCovered())
        return;
    if (BacklogView* view = BacklogView::createWithEvents(SessionBacklog::getEvents(), this))
        addChild(view, BacklogView::viewZOrder, backlogTag);
}

// The child's tag is the only record that the backlog is open, so no flag has to be reset when it
// goes. Null means closed.
BacklogView* TextEventView::getBacklog() const {
    return static_cast<BacklogView*>(getChildByTag(backlogTag));
}

bool TextEventView::isCovered() const {
    return getBacklog() || getReaderMenu() || getChildByTag(settingsTag);
}

void TextEventView::openReaderMenu() {
    if (eventEnded || isCovered() || windowHidden)
        return;
    ReaderMenuView::Reader actions{
        .isAutoAdvancing = [this] { return autoAdvancing; },
        .isSkipping = [this] { return skipping; },
        .toggleAutoAdvance = [this] { toggleAutoAdvance(); },
        .toggleSkip = [this] { toggleSkip(); },
        .hideWindow = [this] { hideWindow(); },
        .openBacklog = [this] { openBacklog(); },
        .openSettings = [this] { openSettings(); },
    };
    if (ReaderMenuView* menu = ReaderMenuView::createForReader(std::move(actions)))
        addChild(menu, ReaderMenuView::viewZOrder, readerMenuTag);
}

ReaderMenuView* TextEventView::getReaderMenu() const {
    return static_cast<ReaderMenuView*>(getChildByTag(readerMenuTag));
}

void TextEventView::startReaderLoop() {
    if (readerLoopStarted)
        return;
    readerLoopStarted = true;
    schedule([this](float dt) { readerStep(dt); }, "reader");
}

void TextEventView::toggleAutoAdvance() {
    autoAdvancing = !autoAdvancing;
    autoWaitTime = 0;
    startReaderLoop();
}

void TextEventView::toggleSkip() {
    skipping = !skipping;
    // As at the start: a skip runs from the page shown when it is read, else it has nothing to do.
    if (skipping && !readPages.contains(currentPage))
        skipping = false;
    skipPending = skipping;
    startReaderLoop();
}

std::vector<engine::Node*> TextEventView::getWindowNodes() const {
    std::vector<engine::Node*> nodes;
    for (int tag : {messageWindowTag, messageLabelTag, speakerLabelTag, backlogButtonTag, backlogLabelTag,
                    menuButtonTag, menuLabelTag})
        if (engine::Node* node = getChildByTag(tag))
            nodes.push_back(node);
    return nodes;
}

void TextEventView::hideWindow() {
    windowHidden = true;
    for (engine::Node* node : getWindowNodes())
        node->setVisible(false);
}

void TextEventView::showWindow() {
    windowHidden = false;
    for (engine::Node* node : getWindowNodes())
        node->setVisible(true);
    // The wait before the next turn starts again, as if the page had just been shown.
    autoWaitTime = 0;
}

void TextEventView::openSettings() {
    if (eventEnded || isCovered())
        return;
    SettingsView* view = SettingsView::create();
    if (!view)
        return;
    view->setClosedCallback([this] { onSettingsClosed(); });
    addChild(view, ReaderMenuView::viewZOrder, settingsTag);
}

// What the panel changed reads from the page on: the text's size and speed, the window's contrast,
// and auto-advance when its setting was switched.
void TextEventView::onSettingsClosed() {
    ReaderSettings changed = ReaderSettings::load();
    if (changed.autoAdvance != reader.autoAdvance)
        autoAdvancing = changed.autoAdvance;
    reader = changed;
    placeWindow();
    if (!pageText.empty())
        showPageText(pageText);
    if (!reader.isPlain())
        startReaderLoop();
}

void TextEventView::onPageWaitDone() {
    pageWait = false;
}

void TextEventView::onTouchWaitFinish() {
    touchWait = false;
}

void TextEventView::endEvent() {
    // Types 2 and 3 close with a curtain and report the end when it has covered the screen; every
    // other type reports at once.
    if (eventType != 2 && eventType != 3) {
        onEventFinish();
        return;
    }
    engine::Node* curtain = ViewHelper::createScreenFill(StoryFiles::WHITE_POLY, ViewHelper::curtainHeight);
    if (!curtain)
        curtain = engine::Node::create(); // keeps the timing when the picture is missing
    // White for type 2, dark green for type 3.
    if (eventType == 3)
        curtain->setColor(endingCurtainTint);
    curtain->setOpacity(0);
    addChild(curtain);
    ViewHelper::viewFadeWithCallBack(curtain, endCurtainFade, true, [this] { onEventFinish(); });
}

void TextEventView::onEventFinish() {
    if (keepsPlace)
        PlayerProgress::clearEventPage(eventFileName);
    setTouchListener(nullptr);
    setInputListener(nullptr);
    Variant type(eventType);
    parent->eventFromView(
        eventType == 3 ? StoryEvents::TEXT_EVENT_FINISH_FOR_ENDING : StoryEvents::TEXT_EVENT_FINISH, &type);
    if (!removeByParent)
        removeFromParent();
}

// Reads the script file again and redraws the current page on an empty stage. Only that page's
// lines run, so pictures placed by earlier pages do not return.
void TextEventView::reloadScript() {
    script = EventScript::createFromFile(eventFileName);
    for (int tag : {backgroundLayerTag, pictureLayerTag, overlayLayerTag})
        getLayer(tag)->removeAllChildren();
    removeRouteWindows();
    // Without this, a BG line naming the picture shown before would be passed over as already
    // shown, though the layer is now empty.
    currentBackgroundPath.clear();
    nextBackgroundNumber = 1;
    overlayMode = overlayIdle;
    // The new script may be shorter: on page 7 of a script that now has 5 pages, the view goes to
    // page 5. A script without pages gives page 1, not 0.
    if (script.getPage(currentPage).lines.empty())
        currentPage = std::max(1, script.getPageCount());
    drawOnePage();
}

// --- Tags ---

void TextEventView::parseBG(const Arguments& arguments) {
    engine::Node* layer = getLayer(backgroundLayerTag);
    for (const std::string& value : arguments.backgrounds) {
        std::string path = EventTagParser::createBackgroundPath(value);
        if (path == currentBackgroundPath)
            continue;
        // A background that cannot be shown leaves the stage as it was.
        engine::Sprite* sprite = path.empty() ? nullptr : ViewHelper::createScreenPicture(path);
        if (!sprite) {
            engine::Log::format(logTag, "background \"%s\" cannot be shown; skipped", value.c_str());
            continue;
        }
        if (nextBackgroundNumber == 3) {
            layer->removeChildByTag(1);
            nextBackgroundNumber = 1;
        }
        currentBackgroundPath = path;
        PlayerRecords::markPictureSeen(path);
        layer->addChild(sprite, 0, nextBackgroundNumber++);
        sprite->setOpacity(0);
        ViewHelper::viewFade(sprite, tagFade, true);
    }
    if (arguments.clearsBackgrounds)
        layer->removeAllChildren();
}

void TextEventView::parseImage(const Arguments& arguments) {
    const std::string& path = arguments.text;
    if (++picturesOnPage > PlayerLimits::MAX_PICTURES_PER_PAGE) {
        if (picturesOnPage == PlayerLimits::MAX_PICTURES_PER_PAGE + 1)
            engine::Log::format(logTag, "page %d: more than %d pictures; the rest of the page's are skipped",
                                currentPage, PlayerLimits::MAX_PICTURES_PER_PAGE);
        return;
    }
    if (!EventTagParser::isPicturePath(path) || !engine::FileUtils::getInstance()->isFileExist(path)) {
        engine::Log::format(logTag, "picture \"%s\" cannot be shown; skipped", path.c_str());
        return;
    }
    int width = std::clamp(arguments.size[0], 0, PlayerLimits::MAX_PICTURE_SIDE);
    int height = std::clamp(arguments.size[1], 0, PlayerLimits::MAX_PICTURE_SIDE);
    if (width != arguments.size[0] || height != arguments.size[1])
        engine::Log::format(logTag, "page %d: picture \"%s\" SIZE=%d,%d is outside 0 to %d; drawn at %d x %d",
                            currentPage, path.c_str(), arguments.size[0], arguments.size[1],
                            PlayerLimits::MAX_PICTURE_SIDE, width, height);
    AutoFadeSpriteView* picture = AutoFadeSpriteView::createWithFilePath(path);
    PlayerRecords::markPictureSeen(path);
    ViewHelper::setScale(picture, float(width), float(height));
    ViewHelper::setCenter(picture, float(arguments.position[0]),
                          toScreenHeight(float(arguments.position[1])));
    getLayer(pictureLayerTag)->addChild(picture);
    if (arguments.number != 0)
        picture->setTag(arguments.number);
    if (arguments.fade) {
        picture->setOpacity(0);
        ViewHelper::viewFade(picture, tagFade, true);
    }
}

void TextEventView::parseRefresh(const Arguments& arguments) {
    // The key must be there, but its value is not used.
    if (!arguments.given)
        return;
    for (int tag : {pictureLayerTag, overlayLayerTag}) {
        // A copy of the list, so the loop does not depend on the layer's own list while the
        // children are being changed. Backgrounds are not touched.
        std::vector<engine::Node*> children = getLayer(tag)->getChildren();
        for (engine::Node* child : children)
            fadeOutAndRemove(child);
    }
}

void TextEventView::parseRemove(const Arguments& arguments) {
    // Both layers are searched, so one number can take a picture and an overlay child together.
    // Number 0 finds nothing.
    for (int tag : {pictureLayerTag, overlayLayerTag})
        fadeOutAndRemove(findPicture(tag, arguments.number));
}

void TextEventView::parseSpeaker(const Arguments& arguments) {
    // Without the key the speaker stays; with an empty value the name and its plate go.
    if (!arguments.given)
        return;
    showSpeaker(arguments.text);
}

void TextEventView::showSpeaker(const std::string& name) {
    speakerLabel->setString(name);
    ViewHelper::setCenter(speakerLabel, speakerCentre.x, speakerCentre.y + layout->lift);
    if (auto* window = dynamic_cast<engine::Sprite*>(getChildByTag(messageWindowTag)))
        window->setTexture(name.empty() ? StoryFiles::MESSAGE_WINDOW_NO_NAME : StoryFiles::MESSAGE_WINDOW);
}

void TextEventView::parseMoveImage(const Arguments& arguments) {
    const std::vector<int>& pos = arguments.position;
    // The picture slides to its new place in 0.2 s; an unknown number moves nothing.
    if (engine::Node* picture = findPicture(pictureLayerTag, arguments.number))
        picture->runAction(engine::MoveTo::create(
            tagFade, ViewHelper::getScalePos(float(pos[0]), toScreenHeight(float(pos[1])))));
}

void TextEventView::parseTerm(const Arguments& arguments) {
    int group = arguments.number;
    std::vector<std::string> entries;
    if (group == routeGroupOfTheChange) {
        entries = {"変動を起こす", "変動を起こさない"};
    } else {
        for (const Stage* branch : Masters::shared().getBranches(group))
            if (!branch->choice.text.empty())
                entries.push_back(branch->choice.text);
    }
    // A fourth window would take the curtain's tag range and outlive CHANGE_SCENE: three at most.
    if (entries.size() > size_t(maxRouteWindows)) {
        engine::Log::format(logTag, "route group %d has %zu rows; the first %d shown", group, entries.size(),
                            maxRouteWindows);
        entries.resize(maxRouteWindows);
    }
    removeRouteWindows();
    float y = entries.size() == 2 ? 360 : 400;
    for (size_t i = 0; i < entries.size(); ++i, y -= 80) {
        char path[64];
        std::snprintf(path, sizeof path, StoryFiles::ROUTE_WINDOW_FORMAT, int(i) + 1);
        engine::Node* window =
            ViewHelper::createSimpleSprite(path, routeWindowSize, engine::Vec2(routeWindowX, y), true);
        engine::Node* label = ViewHelper::createBMLabel(entries[i], StoryFiles::TM_FONT, white, 1.0f);
        if (label) {
            label->setAnchorPoint(engine::Vec2(0, 0.5f));
            ViewHelper::setOrigin(label, routeLabelX, y, true);
        }
        for (auto [node, tag] :
             {std::pair{window, firstRouteWindowTag}, std::pair{label, firstRouteLabelTag}}) {
            if (!node)
                continue;
            addChild(node, 0, tag + int(i));
            node->setOpacity(0);
            ViewHelper::viewFade(node, tagFade, true);
        }
    }
    playSound(StoryFiles::SE_BELL);
}

void TextEventView::parseColorImage(const Arguments& arguments) {
    const std::vector<int>& color = arguments.color;
    // Only the low eight bits of each part are kept: 255 stays 255, while 300 becomes 44.
    if (engine::Node* picture = findPicture(pictureLayerTag, arguments.number))
        picture->setColor(
            engine::Color3B{uint8_t(color[0] & 0xff), uint8_t(color[1] & 0xff), uint8_t(color[2] & 0xff)});
}

void TextEventView::parseGetItem(const Arguments& arguments) {
    int productId = arguments.number;
    if (PlayerProgress::isProductFound(productId))
        return;
    const Product* product = Masters::shared().findProduct(productId);
    if (!product) {
        engine::Log::format(logTag, "GET_ITEM %d is not a product; nothing found", productId);
        return;
    }
    float y = std::trunc(toScreenHeight(300));
    AutoFadeSpriteView* window = AutoFadeSpriteView::createWithFilePath(StoryFiles::NEW_PRODUCT_WINDOW);
    ViewHelper::setScale(window, 320, 100);
    ViewHelper::setCenter(window, 160, y);
    addChild(window);
    window->initForDraw(nullptr, 0, 0, 1.5f, tagFade, tagFade);
    AutoFadeLabelView* name = AutoFadeLabelView::createWithText(product->name.text, StoryFiles::PRODUCT_FONT,
                                                                engine::Color3B{90, 200, 100}, 1.0f);
    ViewHelper::setCenter(name, 160, y - 18);
    addChild(name);
    name->initForDraw(0, 0, 1.6f, tagFade, tagFade);
    PlayerProgress::markProductFound(productId);
    playSound(StoryFiles::SE_BELL);
}

void TextEventView::parseNikoNiko(const Arguments&) {
    startMainLoop();
    overlayMode = overlayCheering;
    // At 0 the next step of mainLoop sends a comment at once.
    overlayCounter = 0;
}

void TextEventView::parseFutureMessage(const Arguments&) {
    startMainLoop();
    overlayCounter = 0;
    overlayMode = overlayMonitorOpening;
}

void TextEventView::parseEndFutureMessage(const Arguments&) {
    overlayCounter = 0;
    // The overlay is not emptied here but by the next step of mainLoop, which then goes idle.
    overlayMode = overlayClearing;
}

void TextEventView::parseEndNiko(const Arguments&) {
    overlayMode = overlayClearing;
}

void TextEventView::parseChangeScene(const Arguments&) {
    if (fastForwarding) {
        onChangeSceneFadeOut();
        return;
    }
    sceneChangeRunning = true;
    engine::Node* curtain = ViewHelper::createScreenFill(StoryFiles::WHITE_POLY);
    if (!curtain)
        curtain = engine::Node::create(); // keeps the timing when the picture is missing
    curtain->setOpacity(0);
    addChild(curtain, 0, curtainTag);
    curtain->runAction(engine::Sequence::create({
        engine::FadeTo::create(sceneCurtainFade, 255),
        engine::CallFunc::create([this] { onChangeSceneFadeOut(); }),
        engine::DelayTime::create(sceneCurtainHold),
        engine::FadeTo::create(sceneCurtainFade, 0),
        engine::CallFunc::create([this] { onChangeSceneFadeDone(); }),
    }));
}

void TextEventView::onChangeSceneFadeOut() {
    messageLabel->setString("");
    showSpeaker("");
    removeRouteWindows();
}

void TextEventView::onChangeSceneFadeDone() {
    removeChildByTag(curtainTag);
    sceneChangeRunning = false;
}

void TextEventView::parseChangeBGM(const Arguments& arguments) {
    // A line without the key sends a null Variant, which the parent can tell from an empty text.
    // The music itself is the parent's work.
    Variant kind = arguments.given ? Variant(arguments.text) : Variant();
    parent->eventFromView(StoryEvents::CHANGE_BGM, &kind);
}

void TextEventView::parsePlaySE(const Arguments& arguments) {
    static const std::array<const char*, 4> sounds = {StoryFiles::SE_TM_ALERT, StoryFiles::SE_MOTHER,
                                                      StoryFiles::SE_SHOT1, StoryFiles::SE_RING_2};
    int number = arguments.number;
    if (number >= 1 && number <= int(sounds.size()))
        playSound(sounds[size_t(number - 1)]);
}

// --- Stage ---

engine::Node* TextEventView::getLayer(int tag) const {
    return getChildByTag(tag);
}

engine::Node* TextEventView::findPicture(int layerTag, int number) const {
    // 0 is what a missing TAG reads as, and INVALID_TAG is what fadeOutAndRemove gives to leaving
    // pictures. Looking up either could catch a picture the script did not name.
    if (number == 0 || number == engine::Node::INVALID_TAG)
        return nullptr;
    return getLayer(layerTag)->getChildByTag(number);
}

void TextEventView::fadeOutAndRemove(engine::Node* node) {
    // Null is accepted, so callers can pass on what findPicture returns.
    if (!node)
        return;
    // A leaving picture is no longer the script's: a new picture may take its number at once.
    node->setTag(engine::Node::INVALID_TAG);
    // Stops a move or fade that is still running, which would otherwise work against the fade-out.
    node->stopAllActions();
    node->setOpacity(255);
    node->runAction(ViewHelper::createAutoFadeAction(0, 0, 0, tagFade, [node] { node->removeFromParent(); }));
}

void TextEventView::removeRouteWindows() {
    // Clears every place a window can take, because the number of windows shown is not kept.
    for (int i = 0; i < maxRouteWindows; ++i) {
        removeChildByTag(firstRouteLabelTag + i);
        removeChildByTag(firstRouteWindowTag + i);
    }
}

void TextEventView::startMainLoop() {
    // One loop serves every overlay for the rest of the view's life. A second NIKO or
    // FUTURE_MESSAGE only changes the mode.
    if (mainLoopStarted)
        return;
    mainLoopStarted = true;
    schedule([this](float dt) { mainLoop(dt); }, "mainLoop");
}

void TextEventView::mainLoop(float) {
    switch (overlayMode) {
    case overlayCheering:
        if (overlayCounter == 0) {
            CheeringComment::sendTo(getLayer(overlayLayerTag));
            overlayCounter = GameRandom::nextBelow(20) + 10;
        }
        --overlayCounter;
        break;
    case overlayClearing:
        getLayer(overlayLayerTag)->removeAllChildren();
        overlayMode = overlayIdle;
        break;
    case overlayMonitorOpening:
        openMonitor();
        break;
    case overlayMonitorShown:
        if (++overlayCounter >= monitorBlinkFrames) {
            blinkSilhouette();
            overlayCounter = 0;
        }
        break;
    default:
        break;
    }
}

void TextEventView::openMonitor() {
    float y = toScreenHeight(320);
    engine::Node* overlay = getLayer(overlayLayerTag);
    if (engine::Sprite* monitor = ViewHelper::createSimpleSprite(
            StoryFiles::FUTURE_MONITOR, engine::Size(320, 320), engine::Vec2(160, y), true)) {
        float scaleY = monitor->getScaleY();
        monitor->setScaleY(0);
        monitor->runAction(engine::ScaleTo::create(0.3f, monitor->getScaleX(), scaleY));
        overlay->addChild(monitor);
    }
    if (engine::Sprite* silhouette = ViewHelper::createSimpleSprite(
            StoryFiles::FUTURE_SILHOUETTE, engine::Size(150, 250), engine::Vec2(160, y), true)) {
        silhouette->setOpacity(0);
        ViewHelper::viewFadeWithDelay(silhouette, 0.25f, tagFade, true);
        overlay->addChild(silhouette, 0, silhouetteTag);
    }
    playSound(StoryFiles::SE_BUTTON);
    overlayMode = overlayMonitorShown;
    overlayCounter = 0;
}

void TextEventView::blinkSilhouette() {
    // REFRESH or REMOVE may have taken the silhouette: then there is nothing to dim.
    engine::Node* silhouette = getLayer(overlayLayerTag)->getChildByTag(silhouetteTag);
    if (!silhouette)
        return;
    // Dims to about half and comes back, 0.4 s in all.
    silhouette->runAction(engine::Sequence::create(
        {engine::FadeTo::create(tagFade, 128), engine::FadeTo::create(tagFade, 255)}));
}
