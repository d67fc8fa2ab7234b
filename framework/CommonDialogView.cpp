#include "framework/CommonDialogView.h"

#include "core/VelmCallBack.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/action/CallFunc.h"
#include "engine/action/FadeTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "framework/ButtonKeys.h"
#include "framework/ImageFiles.h"
#include "framework/RectPolygon.h"
#include "framework/ViewEvents.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "framework/ViewParam.h"
#include "framework/WhiteFrameWindowView.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* logTag = "CommonDialogView";

// Layout in design units, y upward. The window has the base height for up to three lines (the title
// counts as one) and grows by a step for each line beyond.
constexpr float centerX = 160;
constexpr float windowWidth = 320;
constexpr float windowCenterY = 280;
constexpr int baseWindowHeight = 150;
constexpr int linesWithoutGrowth = 3;
constexpr int extraLineHeight = 20;
constexpr float titleBelowTop = 25;
constexpr float firstLineBelowTitle = 30;
constexpr float lineSpacing = 25;
// The buttons' row sits this far above the window's middle less half its height: the single OK lower
// than the Cancel and OK pair.
constexpr float singleButtonRowY = 260;
constexpr float pairButtonRowY = 275;
// Texts keep this far from the window's sides; a longer one is drawn smaller.
constexpr float textSideMargin = 16;
const engine::Size buttonSize(80, 43);

constexpr int labelFontType = 1;
constexpr engine::Color3B titleColor{255, 128, 128};
constexpr float titleFontSize = 18;
constexpr engine::Color3B lineColor{100, 200, 110};
constexpr float lineFontSize = 16;

constexpr float dimAlpha = 0.6f;
constexpr engine::Color3B dimColor{0, 0, 0};
// The window opens and the dialog fades in over this long; the texts and buttons follow as long again.
constexpr float openDuration = 0.2f;

} // namespace

CommonDialogView* CommonDialogView::createWithParamParent(void* params, VelmCallBack* parent) {
    auto* view = new CommonDialogView();
    return ViewFactory::finishCreation(view, view->setUp(params, parent));
}

CommonDialogView* CommonDialogView::createConfirmation(int dialogId, int context, const std::string& title,
                                                       const std::string& msg, VelmCallBack* parent) {
    return createCommon(dialogId, context, 2, title, msg, parent);
}

CommonDialogView* CommonDialogView::createNotice(int dialogId, const std::string& title,
                                                 const std::string& msg, VelmCallBack* parent) {
    return createCommon(dialogId, 0, buttonTypeSingle, title, msg, parent);
}

CommonDialogView* CommonDialogView::createCommon(int dialogId, int context, int buttonType,
                                                 const std::string& title, const std::string& msg,
                                                 VelmCallBack* parent) {
    Variant id(dialogId);
    Variant type(dialogTypeCommon);
    Variant buttons(buttonType);
    Variant contextValue(context);
    Variant titleText(title);
    Variant msgText(msg);
    ViewParamMap params{{"dialogId", &id},          {"dialogType", &type}, {"buttonType", &buttons},
                        {"context", &contextValue}, {"title", &titleText}, {"msg", &msgText}};
    return createWithParamParent(&params, parent);
}

CommonDialogView::CommonDialogView() = default;

int CommonDialogView::getWindowHeightFor(int lineCount) {
    return baseWindowHeight + std::max(0, lineCount - linesWithoutGrowth) * extraLineHeight;
}

CommonDialogView::~CommonDialogView() = default;

bool CommonDialogView::setUp(void* params, VelmCallBack* answerTo) {
    if (!answerTo) {
        // Nobody could hear the answer, and a dialog that swallows every touch would lock the screen.
        engine::Log::write(logTag, "a dialog needs a parent to answer to; not created");
        return false;
    }
    parent = answerTo;
    dialogId = ViewParam::getInt(params, "dialogId");
    dialogType = ViewParam::getInt(params, "dialogType");
    buttonType = ViewParam::getInt(params, "buttonType");
    context = ViewParam::getInt(params, "context", 0);
    std::string title = ViewParam::getString(params, "title");
    // Each "+" piece is a label of its own; a "\n" inside one breaks the label's text.
    std::vector<std::string> lines = VelmUtil::splitString(ViewParam::getString(params, "msg"), "+");
    lineCount = int(lines.size()) + 1;
    windowHeight = getWindowHeightFor(lineCount);

    RectPolygon* dim = RectPolygon::create();
    dim->drawFullRect(dimAlpha, dimColor);
    addChild(dim);

    Variant sizeY(windowHeight);
    Variant opacity(1.0f);
    ViewParamMap windowParams{{"sizeY", &sizeY}, {"opacity", &opacity}};
    WhiteFrameWindowView* window = WhiteFrameWindowView::createWithParam(&windowParams);
    ViewHelper::setCenter(window, centerX, windowCenterY);
    addChild(window, 0, windowTag);
    // The window opens vertically from a line.
    float formerScaleY = window->getScaleY();
    window->setScaleY(0);
    window->runAction(engine::ScaleTo::create(openDuration, window->getScaleX(), formerScaleY));

    addMessageLabels(title, lines);
    addButtons();

    setOpacity(0);
    runAction(engine::Sequence::create({engine::FadeTo::create(openDuration, 255),
                                        engine::CallFunc::create([this] { onDialogFadeDone(); })}));

    // An open dialog takes every touch, so nothing under it is pressed.
    setTouchListener(ViewHelper::createSwallowingTouchListener());

    if (dialogType == dialogTypeTutorial)
        setLocalZOrder(tutorialZOrder);
    return true;
}

namespace {

void fitWindowWidth(engine::Label* label) {
    float room = (windowWidth - 2 * textSideMargin) * ViewHelper::getScale();
    float width = label->getContentSize().width * label->getScaleX();
    if (width > room)
        label->setScale(label->getScaleX() * room / width);
}

} // namespace

void CommonDialogView::addMessageLabels(const std::string& title, const std::vector<std::string>& lines) {
    int titleY = int(std::trunc(windowHeight * 0.5 + windowCenterY - titleBelowTop));

    engine::Label* titleLabel = ViewHelper::createTextLabel(title, labelFontType, titleColor, titleFontSize);
    titleLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    fitWindowWidth(titleLabel);
    ViewHelper::setOrigin(titleLabel, centerX, float(titleY), true);
    titleLabel->setVisible(false);
    addChild(titleLabel, 0, titleTag);

    for (size_t i = 0; i < lines.size(); ++i) {
        engine::Label* line = ViewHelper::createTextLabel(lines[i], labelFontType, lineColor, lineFontSize);
        line->setAnchorPoint(engine::Vec2(0.5f, 1));
        fitWindowWidth(line);
        ViewHelper::setOrigin(line, centerX, titleY - firstLineBelowTitle - lineSpacing * float(i), true);
        line->setVisible(false);
        addChild(line, 0, firstLineTag + int(i));
    }
}

void CommonDialogView::addButtons() {
    auto close = [this](engine::Ref*) { onCloseCommonDialogView(); };
    // A single-button menu draws its picture half a button left of and below the point it is centred
    // on, so the buttons hang from the window's lower edge.
    float halfHeight = float(windowHeight) * 0.5f;
    if (buttonType == buttonTypeSingle) {
        engine::Menu* ok = ViewHelper::createImageButtonAsSingle(ImageFiles::BUTTON_OK, close, buttonSize);
        ViewHelper::setCenter(ok, 205, singleButtonRowY - halfHeight);
        ok->setVisible(false);
        addChild(ok, 0, closeButtonTag);
        ButtonKeys::attachSingleButton(this, ok);
        return;
    }
    engine::Menu* cancel =
        ViewHelper::createImageButtonAsSingle(ImageFiles::BUTTON_CANCEL, close, buttonSize);
    ViewHelper::setCenter(cancel, 100, pairButtonRowY - halfHeight);
    cancel->setVisible(false);
    addChild(cancel, 0, closeButtonTag);
    ButtonKeys::attachCloseButton(this, cancel);

    engine::Menu* yes = ViewHelper::createImageButtonAsSingle(
        ImageFiles::BUTTON_OK, [this](engine::Ref*) { onYesCommonDialogView(); }, buttonSize);
    ViewHelper::setCenter(yes, 300, pairButtonRowY - halfHeight);
    yes->setVisible(false);
    addChild(yes, 0, yesButtonTag);
}

void CommonDialogView::onDialogFadeDone() {
    // The window and the dimming are in; the buttons and the texts follow.
    std::vector<int> tags = {closeButtonTag, yesButtonTag};
    for (int i = 0; i < lineCount; ++i)
        tags.push_back(titleTag + i);
    for (int tag : tags) {
        engine::Node* child = getChildByTag(tag);
        if (!child)
            continue;
        child->setVisible(true);
        child->setOpacity(0);
        ViewHelper::viewFade(child, openDuration, true);
    }
}

void CommonDialogView::onCloseCommonDialogView() {
    answer(false);
}

void CommonDialogView::onYesCommonDialogView() {
    answer(true);
}

void CommonDialogView::answer(bool yes) {
    if (answered)
        return;
    answered = true;
    VelmSoundManager::playCommandButtonSound();
    setTouchListener(nullptr);

    const char* name = nullptr;
    if (dialogType == dialogTypeTutorial)
        name = yes ? ViewEvents::TUTORIAL_DIALOG_DONE_WITH_YES : ViewEvents::TUTORIAL_DIALOG_DONE;
    else if (dialogType == dialogTypeCommon)
        name = yes ? ViewEvents::COMMON_DIALOG_DONE_WITH_YES : ViewEvents::COMMON_DIALOG_DONE;

    if (name) {
        VariantList answerList{Variant(dialogId), Variant(context)};
        parent->eventFromView(name, &answerList);
    } else {
        engine::Log::format(logTag, "dialog %d has no answer for its type %d", dialogId, dialogType);
    }
    // The parent may have removed the dialog already; this node stays alive until the press returns.
    removeFromParent();
}
