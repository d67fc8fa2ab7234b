/*
 * Lists the prologue and the stage masters as rows, shows them page by page and reports the picked
 * row's destination to the parent. Setup fills the rows and counts the pages once, then draws;
 * after that only the current page changes. A page turn empties and refills one tagged layer,
 * leaving the backdrop and page buttons alone. Each row button carries its index in the row list
 * as its tag, which is how a tap finds its stage again, so the row list must not change while
 * buttons exist.
 */
#include "story/EventSelectView.h"

#include "core/GameIds.h"
#include "core/Masters.h"
#include "core/VelmCallBack.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "framework/ButtonKeys.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "story/ExtrasMenuView.h"
#include "story/StoryEvents.h"
#include "story/StoryFiles.h"

#include <cstdio>
#include <vector>

namespace {

constexpr const char* logTag = "EventSelectView";
constexpr engine::Color3B white{255, 255, 255};
constexpr engine::Color3B grey{128, 128, 128};
constexpr engine::Color3B backdropTint{0, 40, 10};
constexpr engine::Color3B endingMarkTint{255, 40, 40};
constexpr int previousTag = 1;
constexpr int nextTag = 2;
// A full page runs from y 420 down to 155 (420 - 5 * 53), which keeps its six rows above the page
// buttons centred at 110.
constexpr float firstRowY = 420;
constexpr float rowStep = 53;
const char* const hiddenRow = "？？？？？";

} // namespace

EventSelectView* EventSelectView::createWithParamParent(void* intVariant, VelmCallBack* parent) {
    auto* view = new EventSelectView();
    return ViewFactory::finishCreation(view, view->setUp(intVariant, parent));
}

EventSelectView::EventSelectView() {
    setLocalZOrder(viewZOrder);
}

bool EventSelectView::setUp(void*, VelmCallBack* answerTo) {
    if (!answerTo) {
        // A chosen row would have nobody to replay it, and the list would swallow every touch.
        engine::Log::write(logTag, "a replay list needs a parent; not created");
        return false;
    }
    parent = answerTo;
    currentPage = 0;

    if (engine::Sprite* backdrop = ViewHelper::createScreenFill(StoryFiles::WHITE_POLY)) {
        backdrop->setColor(backdropTint);
        addChild(backdrop);
    }
    // The prologue heads the list as the branch from route 0 to route 0.
    rows = {Stage{.choice = {"Prologue", 0}}};
    // The stages are copied behind the prologue, so stage n of the masters is row n + 1 here. Code
    // that needs the master's own index must subtract that one.
    const std::vector<Stage>& stages = Masters::shared().getStages();
    rows.insert(rows.end(), stages.begin(), stages.end());
    // Rounds up so a partly filled last page counts: 12 rows make 2 pages, 13 make 3. The prologue
    // is there even when the masters are empty, so the count is at least 1 and onPage can use it
    // as a divisor.
    pageCount = int(rows.size()) / rowsPerPage + (rows.size() % rowsPerPage ? 1 : 0);

    // The layer has to exist before drawList, which looks it up by tag and uses it without a null
    // check.
    addChild(engine::Layer::create(), 0, rowLayerTag);
    drawList();
    addButtons();

    setTouchListener(ViewHelper::createSwallowingTouchListener());
    return true;
}

void EventSelectView::addButtons() {
    auto page = [this](engine::Ref* sender) { onPage(sender); };
    const engine::Size pageButtonSize(60, 43);
    engine::Menu* previous = ViewHelper::createImageButtonAsSingleWithTag(StoryFiles::BUTTON_PREV, page,
                                                                          previousTag, pageButtonSize);
    ViewHelper::setCenter(previous, 60, 110);
    addChild(previous);
    engine::Menu* next =
        ViewHelper::createImageButtonAsSingleWithTag(StoryFiles::BUTTON_NEXT, page, nextTag, pageButtonSize);
    ViewHelper::setCenter(next, 313, 110);
    addChild(next);

    if (engine::Label* pageLabel = ViewHelper::createBMLabel("", StoryFiles::TM_FONT, white, 1.0f)) {
        ViewHelper::setCenter(pageLabel, 160, VelmUtil::convert480HeightToScreenHeight(450));
        addChild(pageLabel, 0, pageLabelTag);
    }
    // Fills in the label created empty above; when no label could be made it returns and the list
    // works without a page number.
    reDrawPage();
    // Before the close button, which stays the list's last.
    addExtrasButton();

    engine::Menu* close = ViewHelper::createImageButtonAsSingle(
        StoryFiles::BUTTON_CLOSE, [this](engine::Ref*) { onCloseEventSelectView(); }, engine::Size(80, 43));
    ViewHelper::setCenter(close, 205, 110);
    addChild(close);
    ButtonKeys::attachCloseButton(this, close);
}

void EventSelectView::addExtrasButton() {
    // In the gap between the previous page and the close buttons.
    ExtrasPageView::addTextButton(
        this, "おまけ",
        [this] {
            VelmSoundManager::playCommandButtonSound();
            openExtras();
        },
        58, 93, ExtrasPageView::buttonY, 11, extrasButtonTag);
}

ExtrasMenuView* EventSelectView::openExtras() {
    // The extras get the list's parent, not the list itself, so a script chosen there is reported
    // without passing through this view.
    ExtrasMenuView* view = ExtrasMenuView::create(parent);
    if (view)
        addChild(view, ExtrasPageView::viewZOrder);
    return view;
}

void EventSelectView::drawList() {
    getChildByTag(rowLayerTag)->removeAllChildren();
    float y = firstRowY;
    int first = currentPage * rowsPerPage;
    // The second bound ends a short last page: with 14 rows, page index 2 starts at 12 and draws
    // rows 12 and 13 only.
    for (int i = first; i < first + rowsPerPage && i < int(rows.size()); ++i, y -= rowStep)
        drawRow(i, y);
}

// Two visits decide how a row looks. The route it leaves decides whether its text is readable, and
// the route it leads to decides whether it is grey; the button works only when both were visited.
// A row whose start was visited but whose destination was not therefore shows its text in grey and
// cannot be picked.
void EventSelectView::drawRow(int index, float y) {
    const Stage& row = rows[size_t(index)];
    const int from = row.routeId;
    const int to = row.destination;
    bool visited = VelmGlobalData::checkRoute(from);
    engine::Node* layer = getChildByTag(rowLayerTag);

    engine::Menu* button = ViewHelper::createImageButtonAsSingleWithTag(
        StoryFiles::BUTTON_EMPTY_LONG, [this](engine::Ref* sender) { onButton(sender); }, index,
        engine::Size(320, 43));
    ViewHelper::setOrigin(button, 160, y + 40);
    layer->addChild(button);

    std::string text = visited ? describeRow(index) : hiddenRow;
    engine::Label* label = ViewHelper::createBMLabel(text, StoryFiles::TM_FONT, white, 0.9f);
    ViewHelper::setCenter(label, 160, y);
    if (label)
        layer->addChild(label);

    bool enabled = visited;
    if (!VelmGlobalData::checkRoute(to)) {
        if (label)
            label->setColor(grey);
        enabled = false;
    } else {
        const Route& destination = Masters::shared().getRoute(to);
        // Reached endings get a red bar and the ending's title below the row text; the last stage
        // is left out even if it counts as an ending. This stays inside the visited branch so that
        // an unseen ending is not given away.
        if (destination.isEnding() && to != RouteIds::LAST_STAGE) {
            if (engine::Sprite* mark = ViewHelper::createSimpleSprite(
                    StoryFiles::WHITE_RECT, engine::Size(200, 20), engine::Vec2(100, y - 12), false)) {
                mark->setColor(endingMarkTint);
                mark->setOpacity(200);
                layer->addChild(mark);
            }
            engine::Label* title =
                ViewHelper::createBMLabel(destination.title.text, StoryFiles::TM_FONT, white, 0.8f);
            ViewHelper::setCenter(title, 200, y - 22);
            if (title)
                layer->addChild(title);
        }
    }
    button->setEnabled(enabled);
}

std::string EventSelectView::describeRow(int index) const {
    const Stage& row = rows[size_t(index)];
    int fromYear = Masters::shared().getRoute(row.routeId).year;
    // The prologue has no choice before it; every other row names the year it leaves, the year whose
    // scene it plays and the choice between them, so two ways into one year stay apart.
    if (index == 0)
        return std::to_string(fromYear) + "年 " + row.choice.text;
    int toYear = Masters::shared().getRoute(row.destination).year;
    // A destination year of 0 leaves out the arrow part: years 3 and 4 read "3年→4年", while 3 and 0
    // read just "3年", each followed by the choice in brackets.
    std::string years = std::to_string(fromYear) + "年" + (toYear ? "→" + std::to_string(toYear) + "年" : "");
    return years + "「" + row.choice.text + "」";
}

void EventSelectView::reDrawPage() {
    auto* label = static_cast<engine::Label*>(getChildByTag(pageLabelTag));
    if (!label)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "%d/%d頁", currentPage + 1, pageCount);
    label->setString(text);
    ViewHelper::setCenter(label, 160, VelmUtil::convert480HeightToScreenHeight(460));
}

void EventSelectView::onPage(engine::Ref* sender) {
    VelmSoundManager::playCommandButtonSound();
    bool back = static_cast<engine::Node*>(sender)->getTag() == previousTag;
    // Wraps at both ends. Going back adds pageCount - 1 instead of subtracting 1, so the value
    // never turns negative: with 3 pages, back from 0 gives 2 and forward from 2 gives 0.
    currentPage = (currentPage + (back ? pageCount - 1 : 1)) % pageCount;
    drawList();
    reDrawPage();
}

void EventSelectView::onButton(engine::Ref* sender) {
    VelmSoundManager::playCommandButtonSound();
    const Stage& row = rows[size_t(static_cast<engine::Node*>(sender)->getTag())];
    std::vector<int> choice{1, row.destination};
    // The parent gets a pointer to a local vector, valid only during this call; it must copy the
    // numbers if it needs them later.
    parent->eventFromView(StoryEvents::VIEW_EVENT_SELECTED, &choice);
}

void EventSelectView::onCloseEventSelectView() {
    VelmSoundManager::playCommandButtonSound();
    setTouchListener(nullptr);
    if (parent)
        parent->eventFromView(StoryEvents::CLOSE_EVENT_SELECT_VIEW, nullptr);
    // Comes last because removal may free the view; the parent is told while the list is still
    // attached.
    removeFromParent();
}
