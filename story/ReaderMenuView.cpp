/*
 * Lays a dimmed menu window over the event and passes each press on to the functions in Reader.
 * setUp refuses an incomplete Reader, builds the window and its rows from the top down, and sets
 * the touch listener last. The action buttons go through pressAndClose, which closes the menu
 * before it runs the action, while the close button and a tap beside the buttons only call close.
 * The closing flag makes the first press or tap the only one that counts.
 */
#include "story/ReaderMenuView.h"

#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "engine/base/Log.h"
#include "engine/runtime/EventListenerTouchOneByOne.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "framework/ButtonKeys.h"
#include "framework/ImageFiles.h"
#include "framework/RectPolygon.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "framework/ViewParam.h"
#include "framework/WhiteFrameWindowView.h"

namespace {

const char* const logTag = "ReaderMenuView";

// Layout in design units, y upward; the window is centred on the visible screen, drawn as the
// settings panel is.
constexpr int windowHeight = 372;
constexpr float titleBelowTop = 28;
// Six rows start 76 below the window's top and step by 50, so the last is centred 326 below it, 46
// above the bottom edge of the 372 high window. A seventh would fall outside unless windowHeight
// grows too.
constexpr float firstRowBelowTop = 76;
constexpr float rowSpacing = 50;
constexpr float labelX = 34;
constexpr float toggleX = 226;
constexpr float toggleWidth = 120;
constexpr float actionWidth = 252;
constexpr float closeWidth = 160;

constexpr int fontType = 1;
constexpr engine::Color3B titleColor{255, 128, 128};
constexpr engine::Color3B labelColor{235, 245, 235};
constexpr engine::Color3B buttonTextColor{255, 255, 255};
constexpr engine::Color3B onTextColor{140, 235, 150};
constexpr float dimAlpha = 0.5f;

bool isComplete(const ReaderMenuView::Reader& reader) {
    // Calling an empty std::function throws, so all seven are checked once here and later presses
    // need no check.
    return reader.isAutoAdvancing && reader.isSkipping && reader.toggleAutoAdvance && reader.toggleSkip &&
           reader.hideWindow && reader.openBacklog && reader.openSettings;
}

} // namespace

ReaderMenuView* ReaderMenuView::createForReader(Reader reader) {
    auto* view = new ReaderMenuView();
    return ViewFactory::finishCreation(view, view->setUp(std::move(reader)));
}

bool ReaderMenuView::setUp(Reader forReader) {
    if (!isComplete(forReader)) {
        engine::Log::write(logTag, "a reader menu needs every action of its event; not created");
        return false;
    }
    // Must come before the rows are built, which ask it for the toggle states.
    reader = std::move(forReader);
    RectPolygon* dim = RectPolygon::create();
    dim->drawFullRect(dimAlpha, engine::Color3B{0, 0, 0});
    addChild(dim);

    const float centreY = ViewHelper::getVisibleHeight() / 2;
    const float windowTop = centreY + windowHeight / 2.0f;
    Variant sizeY(windowHeight);
    Variant opacity(1.0f);
    // The map holds pointers to the two local values, so they have to live until the window is
    // created.
    ViewParamMap windowParams{{"sizeY", &sizeY}, {"opacity", &opacity}};
    WhiteFrameWindowView* window = WhiteFrameWindowView::createWithParam(&windowParams);
    ViewHelper::setCenter(window, 160, centreY);
    addChild(window);

    engine::Label* title = ViewHelper::createCentredTextLabel("メニュー", fontType, titleColor, 18);
    ViewHelper::setOrigin(title, 160, windowTop - titleBelowTop, true);
    addChild(title);

    float y = windowTop - firstRowBelowTop;
    // The state is read once, at opening. A press closes the menu, so the shown word never has to
    // change in place.
    addToggleRow("自動で進む", reader.isAutoAdvancing(), autoButtonTag, y,
                 [this] { pressAndClose(reader.toggleAutoAdvance); });
    // Each later row lowers y as it is added, so the order of these calls is the order on screen.
    // With the window's top at 426 the rows stand at 350, 300, 250, 200, 150 and 100.
    addToggleRow("既読を飛ばす", reader.isSkipping(), skipButtonTag, y -= rowSpacing,
                 [this] { pressAndClose(reader.toggleSkip); });
    addButton("ウィンドウを隠す", hideButtonTag, 160, y -= rowSpacing, actionWidth,
              [this] { pressAndClose(reader.hideWindow); });
    addButton("これまでの会話", backlogButtonTag, 160, y -= rowSpacing, actionWidth,
              [this] { pressAndClose(reader.openBacklog); });
    addButton("設定", settingsButtonTag, 160, y -= rowSpacing, actionWidth,
              [this] { pressAndClose(reader.openSettings); });
    addButton("閉じる", closeButtonTag, 160, y -= rowSpacing, closeWidth, [this] { close(); });
    // Finds the button by the tag addButton gave it, so it has to follow the line that adds it.
    ButtonKeys::attachCloseButton(this, static_cast<engine::Menu*>(getChildByTag(closeButtonTag)));

    // A tap beside the buttons closes the menu; the buttons take their own touches first.
    engine::EventListenerTouchOneByOne* touches = ViewHelper::createSwallowingTouchListener();
    touches->onTouchEnded = [this](engine::Touch*) { close(); };
    setTouchListener(touches);
    setLocalZOrder(viewZOrder);
    return true;
}

void ReaderMenuView::addToggleRow(const std::string& text, bool on, int tag, float y,
                                  const std::function<void()>& toggle) {
    engine::Label* label = ViewHelper::createTextLabel(text, fontType, labelColor, 15);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    ViewHelper::setOrigin(label, labelX, y, true);
    addChild(label);
    addButton(on ? "オン" : "オフ", tag, toggleX, y, toggleWidth, toggle);
    // The text is a separate node under the button's tag plus 1000, and exists only once addButton
    // has run.
    if (on)
        getChildByTag(tag + 1000)->setColor(onTextColor);
}

// An empty button picture with its text on it, centred on (x, y).
void ReaderMenuView::addButton(const std::string& text, int tag, float x, float y, float width,
                               const std::function<void()>& pressed) {
    const engine::Size size(width, buttonHeight);
    engine::Menu* button = ViewHelper::createImageButtonAsSingleWithTag(
        ImageFiles::BUTTON_EMPTY, [pressed](engine::Ref*) { pressed(); }, tag, size);
    // A single-button menu draws its picture centred on its position less half the size.
    ViewHelper::setCenter(button, x + width / 2, y + buttonHeight / 2);
    // The button is at order 0 and its text at 1, so the text is drawn over the picture.
    addChild(button, 0, tag);
    engine::Label* label = ViewHelper::createCentredTextLabel(text, fontType, buttonTextColor, 15);
    ViewHelper::setOrigin(label, x, y, true);
    addChild(label, 1, tag + 1000);
}

// The action refers to a function inside this menu's own reader.
void ReaderMenuView::pressAndClose(const std::function<void()>& action) {
    // A second press arriving while the menu closes is dropped, so a toggle can't be flipped
    // twice.
    if (closing)
        return;
    // The menu may be gone once closed: the action is kept aside first.
    std::function<void()> kept = action;
    close();
    // Runs with the menu already closed, so the action may open another view. Only the local copy
    // is used here, no member.
    kept();
}

void ReaderMenuView::close() {
    if (closing)
        return;
    closing = true;
    VelmSoundManager::playCommandButtonSound();
    // Both listeners are cleared before the menu leaves its parent, which may free it, so removal
    // comes last.
    setTouchListener(nullptr);
    setInputListener(nullptr);
    removeFromParent();
}
