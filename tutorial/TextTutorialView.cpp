#include "tutorial/TextTutorialView.h"

#include "core/Masters.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/render/TextAlignment.h"
#include "engine/runtime/EventListenerInput.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "framework/ImageFiles.h"
#include "framework/RectPolygon.h"
#include "framework/ViewEventParam.h"
#include "framework/ViewEvents.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "framework/WhiteFrameWindowView.h"

#include <algorithm>

namespace {

constexpr const char* logTag = "TextTutorialView";

constexpr const char* pageSeparator = "-";
constexpr const char* lineSeparator = "+";

constexpr float washAlpha = 0.2f;
constexpr engine::Color3B white{255, 255, 255};
constexpr int labelFontType = 1;
constexpr float framedFontSize = 16;
constexpr float pictureFontSize = 14;

// The framed window: lower windows are taller, so that their text has room above the bottom tab.
constexpr float framedWindowOpacity = 0.9f;
constexpr int tallWindowBelowTop = 239;
constexpr int shortWindowHeight = 100;
constexpr int tallWindowHeight = 160;
constexpr float framedTextX = 15;
constexpr float framedTextBelowTop = 10;

// The fixed picture window and its text.
const engine::Size pictureWindowSize(240, 70);
constexpr float pictureWindowLeft = 75;
constexpr float pictureWindowTop = 200;
constexpr float pictureTextX = 90;
constexpr float pictureTextY = 188;

// The bust-up stands on the window's bottom edge; its right fifth hangs past the screen's edge.
const engine::Size bustUpSize(100, 100);
constexpr float bustUpRight = 340;
constexpr float bustUpBelowWindow = 4;

constexpr float fadeDuration = 0.2f;

} // namespace

TextTutorialView* TextTutorialView::createWithParamParent(void* param, VelmCallBack* parent) {
    auto* view = new TextTutorialView();
    return ViewFactory::finishCreation(view, view->setUp(param, parent));
}

TextTutorialView::TextTutorialView() = default;

TextTutorialView::~TextTutorialView() = default;

void TextTutorialView::eventFromView(const char*, void*) {}

bool TextTutorialView::setUp(void* param, VelmCallBack* eventReceiver) {
    if (!eventReceiver || !ViewEventParam::readInt(logTag, param, &tutorialId)) {
        engine::Log::write(logTag, "a text tutorial needs its id and a parent; not created");
        return false;
    }
    parent = eventReceiver;
    if (!readRow(tutorialId))
        return false;
    setLocalZOrder(tutorialZOrder);

    RectPolygon* wash = RectPolygon::create();
    wash->drawFullRect(washAlpha, white);
    addChild(wash);
    if (layoutKind == framedLayoutKind)
        addFramedWindow();
    else
        addPictureWindow();

    // Every tap turns a page, except while the old page is fading out; nothing under the view is pressed.
    setTouchListener(ViewHelper::createSwallowingTouchListener([this](engine::Touch*) {
        if (!busy)
            onPageButton();
    }));
    // Space, Enter and Right turn pages as a tap does; no key reaches what lies beneath.
    engine::EventListenerInput* keys = engine::EventListenerInput::create();
    keys->onKeyPressed = [this](const engine::KeyEvent& event) {
        using Key = engine::KeyEvent::Key;
        if (!busy && (event.key == Key::SPACE || event.key == Key::ENTER || event.key == Key::RIGHT))
            onPageButton();
        return true;
    };
    setInputListener(keys);

    onMessageFadeOutDone();
    return true;
}

bool TextTutorialView::readRow(int id) {
    const Tutorial& tutorial = Masters::shared().getTutorial(id);
    // A row that would show an empty window is refused whole: the player would only see a wash that
    // vanishes at the first tap, and the tutorial stays unmarked so a fixed row is shown next time.
    if (tutorial.title.empty()) {
        engine::Log::format(logTag, "tutorial %d has no layout or no pages; not shown", id);
        return false;
    }
    pages = VelmUtil::splitString(tutorial.message, pageSeparator);
    if (pages.empty()) {
        engine::Log::format(logTag, "tutorial %d has no pages; not shown", id);
        return false;
    }
    layoutKind = tutorial.presentation;
    windowTop = VelmUtil::getIntFromText(VelmUtil::splitString(tutorial.title, lineSeparator).front());
    // The master places windows for a tall screen; on a short one a window above the top edge stands on it.
    windowTop = std::min(windowTop, int(ViewHelper::getVisibleHeight()));
    pageCount = int(pages.size());
    currentPage = 0;
    return true;
}

void TextTutorialView::addFramedWindow() {
    int windowHeight = windowTop > tallWindowBelowTop ? shortWindowHeight : tallWindowHeight;
    Variant sizeY(windowHeight);
    Variant opacity(framedWindowOpacity);
    ViewParamMap windowParams{{"sizeY", &sizeY}, {"opacity", &opacity}};
    WhiteFrameWindowView* window = WhiteFrameWindowView::createWithParam(&windowParams);
    if (window) {
        window->setAnchorPoint(engine::Vec2(0.5f, 1));
        ViewHelper::setOrigin(window, 160, float(windowTop), true);
        addChild(window, 0, windowTag);
    }
    textOriginX = framedTextX;
    textOriginY = float(windowTop) - framedTextBelowTop;
    addText(framedFontSize);
    addBustUp(float(windowTop - windowHeight) - bustUpBelowWindow);
}

void TextTutorialView::addPictureWindow() {
    engine::Sprite* window =
        ViewHelper::createSimpleSprite(ImageFiles::TUTORIAL_PICTURE_WINDOW, pictureWindowSize,
                                       engine::Vec2(pictureWindowLeft, pictureWindowTop), false);
    if (window)
        addChild(window, 0, windowTag);
    textOriginX = pictureTextX;
    textOriginY = pictureTextY;
    addText(pictureFontSize);
    addBustUp(-bustUpBelowWindow);
}

void TextTutorialView::addText(float fontSize) {
    busy = true;
    textLabel = ViewHelper::createTextLabel(" ", labelFontType, white, fontSize);
    textLabel->setHorizontalAlignment(engine::TextHAlignment::LEFT);
    ViewHelper::setOrigin(textLabel, textOriginX, textOriginY);
    textLabel->setOpacity(0);
    addChild(textLabel, 0, textTag);
}

void TextTutorialView::addBustUp(float bottomY) {
    engine::Sprite* bustUp =
        ViewHelper::createSimpleSprite(ImageFiles::TUTORIAL_BUST_UP, bustUpSize, engine::Vec2(), false);
    if (!bustUp)
        return;
    bustUp->setAnchorPoint(engine::Vec2(1, 0));
    ViewHelper::setOrigin(bustUp, bustUpRight, bottomY, true);
    bustUp->setOpacity(0);
    addChild(bustUp, 0, bustUpTag);
    ViewHelper::viewFade(bustUp, fadeDuration, true);
}

void TextTutorialView::onPageButton() {
    ++currentPage;
    Variant page(currentPage);
    parent->eventFromView(ViewEvents::TEXT_TUTORIAL_PAGED, &page);
    VelmSoundManager::playCommandButtonSound();
    reDrawMessage();
}

void TextTutorialView::reDrawMessage() {
    busy = true;
    // A page turned during its fade-in: the fade-in must not end later and clear busy mid fade-out,
    // or the next tap would skip the page that is about to show.
    textLabel->stopAllActions();
    ViewHelper::viewFadeWithCallBack(textLabel, fadeDuration, false, [this] { onMessageFadeOutDone(); });
    if (currentPage < pageCount)
        return;
    // The last page is leaving: the window and the bust-up go with it, only the wash stays to the end.
    ViewHelper::viewFade(getChildByTag(windowTag), fadeDuration, false);
    ViewHelper::viewFade(getChildByTag(bustUpTag), fadeDuration, false);
}

void TextTutorialView::onMessageFadeOutDone() {
    if (currentPage >= pageCount) {
        onTextTutorialDone();
        return;
    }
    textLabel->setString(
        VelmUtil::joinArray(VelmUtil::splitString(pages[size_t(currentPage)], lineSeparator), "\n"));
    ViewHelper::setOrigin(textLabel, textOriginX, textOriginY);
    textLabel->setOpacity(0);
    ViewHelper::viewFadeWithCallBack(textLabel, fadeDuration, true, [this] { onMessageFadeInDone(); });
    // A tap during the fade-in already turns the page.
    busy = false;
}

void TextTutorialView::onMessageFadeInDone() {
    busy = false;
}

void TextTutorialView::onTextTutorialDone() {
    if (done)
        return;
    done = true;
    parent->eventFromView(ViewEvents::TEXT_TUTORIAL_DONE_PREPARE, nullptr);
    Variant id(tutorialId);
    parent->eventFromView(ViewEvents::TEXT_TUTORIAL_DONE, &id);
    setTouchListener(nullptr);
    setInputListener(nullptr);
    // This node stays alive until the running action that called here returns.
    removeFromParent();
}
