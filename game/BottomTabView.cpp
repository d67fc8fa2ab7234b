#include "game/BottomTabView.h"

#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "framework/ButtonKeys.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "game/GameViewEvents.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr const char* backgroundImage = "Images/bottom_tab/bottom_tab_bg.png";
constexpr const char* labelFont = "app_fonts/tm_font.fnt";
constexpr float viewWidth = 320;
constexpr float viewHeight = 170;
// The open panels' top, and how far down from the screen's top the gauge and the date row reach.
constexpr float panelTop = 410;
constexpr float upperRowsDepth = 110;
constexpr float fadeDuration = 0.2f;
const engine::Vec2 boostLabelCenter(53, 130);
const engine::Color3B white{255, 255, 255};
// A running boost is told in red; the button's dark well under the label keeps it readable.
const engine::Color3B runningRed{255, 0, 0};

// Where a button's picture is drawn: its centre and size in the view's design units.
struct ButtonSpec {
    const char* image;
    engine::Vec2 center;
    engine::Size size;
};

// Button n is buttons[n − 1]: power-up, product strip, information, boost, boost shop.
const ButtonSpec buttons[BottomTabView::buttonCount] = {
    {"Images/bottom_tab/func_powerup.png", {115, 110}, {115, 43}},
    {"Images/bottom_tab/feed_button.png", {200, 150}, {80, 80}},
    {"Images/bottom_tab/func_history.png", {320, 110}, {115, 43}},
    {"Images/bottom_tab/boost_button.png", {80, 155}, {55, 40}},
    {"Images/bottom_tab/boost_purchase_button.png", {300, 155}, {55, 40}},
};

} // namespace

BottomTabView* BottomTabView::createWithParamParent(void* param, VelmCallBack* parent) {
    auto* view = new BottomTabView();
    return ViewFactory::finishCreation(view, view->setUp(param, parent));
}

bool BottomTabView::setUp(void*, VelmCallBack* parent) {
    parentCallBack = parent;
    ViewHelper::setContentSize(this, viewWidth, viewHeight);
    addBackground();
    addButtons();
    addBoostLabel();
    // The label is created empty, so this first draw must come after addBoostLabel.
    reDrawBoostInfo();
    return true;
}

// The picture's height takes the same growth as the open information panel's top, so its lower
// edge is at 410 − 400 = 10 under that panel on every screen. At rest its top is at 170, the
// view's own height.
void BottomTabView::addBackground() {
    addChild(ViewHelper::createSimpleSprite(
                 backgroundImage, engine::Size(viewWidth, 400 + getInfoPanelGrowth()),
                 engine::Vec2(0, getBackgroundTop(BottomTabButton::none, false)), false),
             0, backgroundTag);
}

void BottomTabView::addButtons() {
    // Counts from 1 because the number is also what a press reports: number 3 takes buttons[2],
    // gives its item the tag 3 and its menu the tag 10003.
    for (int number = 1; number <= buttonCount; ++number) {
        const ButtonSpec& spec = buttons[number - 1];
        engine::Menu* menu = ViewHelper::createImageButtonAsSingleWithTag(
            spec.image, [this](engine::Ref* sender) { onFuncButton(sender); }, number, spec.size);
        ViewHelper::setCenter(menu, spec.center.x, spec.center.y);
        addChild(menu, 0, firstButtonTag + number - 1);
    }
}

void BottomTabView::addBoostLabel() {
    engine::Label* label = ViewHelper::createBMLabel("", labelFont, white, 0.7f);
    if (label)
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    ViewHelper::setCenter(label, boostLabelCenter.x, boostLabelCenter.y);
    addChild(label, 0, boostLabelTag);
}

bool BottomTabView::pressButton(BottomTabButton button) {
    return ButtonKeys::press(dynamic_cast<engine::Menu*>(getChildByTag(firstButtonTag + int(button) - 1)));
}

void BottomTabView::onFuncButton(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item || !parentCallBack)
        return;
    // The event carries a pointer to this local, so the parent has to read the number before it
    // returns.
    Variant number(item->getTag());
    parentCallBack->eventFromView(GameViewEvents::BOTTOM_BUTTON_PRESSED, &number);
}

void BottomTabView::eventFromView(const char* eventName, void* param) {
    if (parentCallBack && eventName && std::strcmp(eventName, GameViewEvents::BOTTOM_BUTTON_PRESSED) == 0)
        parentCallBack->eventFromView(eventName, param);
}

void BottomTabView::setBoostLabel(const char* text, const engine::Color3B& color) {
    auto* label = dynamic_cast<engine::Label*>(getChildByTag(boostLabelTag));
    if (!label)
        return;
    // The label is centred again after the text is set, because the new text may have another
    // width.
    label->setString(text);
    label->setColor(color);
    ViewHelper::setCenter(label, boostLabelCenter.x, boostLabelCenter.y);
}

void BottomTabView::reDrawBoostInfo() {
    // The count is read at the moment of the call and not followed afterwards, so whoever changes
    // the number of items has to call this again.
    std::string text = "残" + std::to_string(VelmGlobalData::getCurrentPurchaseItemValue()) + "回";
    setBoostLabel(text.c_str(), white);
}

void BottomTabView::execBoost() {
    setBoostLabel("起動中", runningRed);
}

float BottomTabView::getBackgroundTop(BottomTabButton mode, bool open) {
    if (!open)
        return viewHeight;
    if (mode == BottomTabButton::products)
        return 240;
    if (mode == BottomTabButton::info)
        return panelTop + getInfoPanelGrowth();
    // On a screen shorter than 9:16 (a tablet's 3:4) the shop would reach over the date and settings
    // row, which stay in use beside it: it stops below them.
    if (mode == BottomTabButton::shop)
        return std::min(panelTop, VelmUtil::convert480HeightToScreenHeight(480) - upperRowsDepth);
    return panelTop;
}

float BottomTabView::getInfoPanelGrowth() {
    // The time line is laid out in proportion to the screen's height; on a screen taller than 9:16 its
    // panel grows with it, so the year over each column stays on the panel.
    constexpr float nineBySixteenHeight = 320.0f * 16 / 9;
    constexpr float panelShare = panelTop / nineBySixteenHeight;
    const float height = VelmUtil::convert480HeightToScreenHeight(480);
    return std::max(0.0f, (height - nineBySixteenHeight) * panelShare);
}

void BottomTabView::onChangeMode(BottomTabButton mode, bool open) {
    // viewMove is given scaled coordinates, so the top in design units goes through getScalePos
    // first.
    engine::Vec2 target = ViewHelper::getScalePos(0, getBackgroundTop(mode, open));
    ViewHelper::viewMove(getChildByTag(backgroundTag), fadeDuration, target.x, target.y);
}

void BottomTabView::changeTouchableState(bool touchable, bool fadeWhole) {
    // The menus are switched at once, ahead of the 0.2 s fade, so a button that is still fading
    // out no longer takes a press.
    for (int tag = firstButtonTag; tag < firstButtonTag + buttonCount; ++tag)
        if (auto* menu = dynamic_cast<engine::Menu*>(getChildByTag(tag)))
            menu->setEnabled(touchable);
    if (fadeWhole) {
        ViewHelper::viewFade(this, fadeDuration, touchable);
        return;
    }
    // The background stays, so the tab keeps its place under an open panel.
    for (engine::Node* child : getChildren())
        if (child->getTag() != backgroundTag)
            ViewHelper::viewFade(child, fadeDuration, touchable);
}
