#include "timetravel/TimeLineView.h"

#include "core/GameIds.h"
#include "core/PlayerProgress.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmUtil.h"
#include "engine/render/TextAlignment.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "framework/ImageFiles.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "timetravel/TimeTravelEvents.h"
#include "timetravel/TimeTravelFiles.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr engine::Color3B white{255, 255, 255};
// Routes from here up have no note: they are reached in other ways than a choice.
constexpr int lastRouteWithNote = 49;
constexpr int firstRouteId = 0;
constexpr float scrollDuration = 0.3f;
constexpr float fadeDuration = 0.3f;

// A tm_font label: top-left at (x, y), or centred there when centred.
engine::Label* addText(engine::Node* parent, const std::string& text, float size, float x, float y,
                       bool centred, bool centredText) {
    engine::Label* label = ViewHelper::createBMLabel(text, TimeTravelFiles::TM_FONT, white, size);
    if (!label)
        return nullptr;
    if (centredText)
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
    if (centred)
        ViewHelper::setCenter(label, x, y);
    else
        ViewHelper::setOrigin(label, x, y);
    parent->addChild(label);
    return label;
}

void addPicture(engine::Node* parent, const char* path, const engine::Size& size, float x, float y,
                bool centred) {
    if (engine::Sprite* sprite = ViewHelper::createSimpleSprite(path, size, engine::Vec2(x, y), centred))
        parent->addChild(sprite);
}

} // namespace

TimeLineView* TimeLineView::createWithParamParent(void* param, VelmCallBack* parent) {
    auto* view = new TimeLineView();
    return ViewFactory::finishCreation(view, view->setUp(param, parent));
}

TimeLineView::TimeLineView() = default;

void TimeLineView::eventFromView(const char*, void*) {}

void TimeLineView::scrollViewDidScroll(engine::ScrollView* view) {
    showColumnsInView(view);
}

void TimeLineView::showColumnsInView(engine::ScrollView* view) {
    // The scroll view clips to its window, so a column wholly outside it would draw nothing anyway.
    const float left = -view->getContentOffset().x;
    const float right = left + view->getViewSize().width;
    for (const Column& column : columns)
        column.node->setVisible(column.right >= left && column.left <= right);
}

bool TimeLineView::setUp(void*, VelmCallBack* parent) {
    parentCallBack = parent;
    currentRouteId = PlayerProgress::getRouteId();
    const std::vector<const Route*> routes = Masters::shared().getOrdinaryRoutes();
    // Room for every ordinary route: the found ones are packed from the left, and the room of those still
    // to find stays empty at the right end.
    const float contentWidth = columnWidth * float(routes.size()) + 100;
    axisY = float(int(VelmUtil::convert480HeightToScreenHeight(260)));

    AlphaLayer* container = AlphaLayer::create();
    container->setAnchorPoint(engine::Vec2(0, 0));
    container->setPosition(engine::Vec2(0, 0));
    ViewHelper::setContentSize(container, contentWidth, VelmUtil::convert480HeightToScreenHeight(320));
    engine::ScrollView* scrollView = createScrollView(container);
    addChild(scrollView, 0, scrollViewTag);
    addPicture(container, ImageFiles::COMMON_WINDOW_LINE, engine::Size(contentWidth, 5), 0, axisY, false);

    int column = 0;
    for (const Route* route : routes)
        if (isFound(route->id))
            addColumn(container, *route, columnWidth * column++ + firstColumnX);
    // The store may change: what it said is not kept past the opening.
    foundRoutes.clear();

    scrollView->setDelegate(this);
    showColumnsInView(scrollView);

    // Kept within the content, so a current route near the far end does not open past it.
    const engine::Vec2 low = scrollView->getMinContainerOffset();
    const engine::Vec2 high = scrollView->getMaxContainerOffset();
    scrollTarget =
        engine::Vec2(std::clamp(scrollTarget.x, low.x, high.x), std::clamp(scrollTarget.y, low.y, high.y));
    container->setOpacity(0);
    ViewHelper::viewFade(container, fadeDuration, true);
    scrollView->setContentOffsetInDuration(scrollTarget, scrollDuration);
    return true;
}

engine::ScrollView* TimeLineView::createScrollView(engine::Node* container) {
    const float s = ViewHelper::getScale();
    const float viewHeight = VelmUtil::convert480HeightToScreenHeight(320);
    engine::ScrollView* scrollView =
        engine::ScrollView::create(engine::Size(320 * s, viewHeight * s), container);
    container->setTag(containerTag);
    scrollView->setContentOffset(engine::Vec2(-30 * s, 0));
    scrollView->setDirection(engine::ScrollView::Direction::Horizontal);
    scrollView->setBounceable(true);
    // Centred on the screen by its anchor: a scroll view ignores its anchor unless told otherwise.
    scrollView->setIgnoreAnchorPointForPosition(false);
    ViewHelper::setCenter(scrollView, 160, 240);
    return scrollView;
}

bool TimeLineView::isFound(int routeId) {
    auto [entry, added] = foundRoutes.try_emplace(routeId, false);
    if (added)
        entry->second = VelmGlobalData::checkRoute(routeId);
    return entry->second;
}

std::string TimeLineView::createNote(int routeId) {
    if (routeId > lastRouteWithNote)
        return "";
    if (routeId == firstRouteId)
        return "※初めての選択";
    // The last choice in file order that leads here names the way.
    const std::vector<const Stage*>& leadingHere = Masters::shared().getBranchesInto(routeId);
    if (leadingHere.empty())
        return "";
    const Stage& branch = *leadingHere.back();
    char year[32];
    std::snprintf(year, sizeof year, "%d", VelmGlobalData::getGameDateYearFromRouteId(branch.routeId));
    return std::string("※") + year + "年に\n 　「" + branch.choice.text + "」選択";
}

void TimeLineView::addColumn(engine::Node* container, const Route& route, float x) {
    engine::Node* column = engine::Node::create();
    column->setCascadeOpacityEnabled(true);
    container->addChild(column);
    fillColumn(column, route, x);
    // Its own width at least, and whatever of its texts reaches beyond it, with one point of slack
    // each side for the rounding of the pieces' corners.
    float left = ViewHelper::getScalePos(x, 0).x;
    float right = ViewHelper::getScalePos(x + columnWidth, 0).x;
    for (engine::Node* piece : column->getChildren()) {
        const engine::Rect bounds = piece->getBoundingBox();
        left = std::min(left, bounds.getMinX());
        right = std::max(right, bounds.getMaxX());
    }
    columns.push_back(Column{column, left - 1, right + 1});
}

void TimeLineView::fillColumn(engine::Node* container, const Route& route, float x) {
    const int routeId = route.id;
    addText(container, createNote(routeId), 0.6f, x + 10, axisY - 10, false, false);
    addBranches(container, Masters::shared().getBranches(routeId), x);
    addText(container, route.title.getShown(), 0.9f, x + 10, axisY - 85, false, true);
    addPicture(container, TimeTravelFiles::WINDOW_LINE_VERTICAL, engine::Size(5, 260), x, axisY + 20, false);
    addYear(container, route, x);

    engine::Menu* travel = ViewHelper::createImageButtonAsSingleWithTag(
        TimeTravelFiles::BUTTON_TRAVEL, [this](engine::Ref* sender) { execTravel(sender); }, routeId,
        engine::Size(106, 40));
    ViewHelper::setOrigin(travel, x + 100, axisY - 160);
    container->addChild(travel);
}

void TimeLineView::addBranches(engine::Node* container, std::vector<const Stage*> branches, float x) {
    const bool two = branches.size() == 2;
    // The fork's picture points its ends towards these heights.
    const float heights[maxBranches] = {two ? axisY - 60 : axisY - 50, two ? axisY - 150 : axisY - 100,
                                        axisY - 160};
    addPicture(container, two ? TimeTravelFiles::ROUTE_LINE_2 : TimeTravelFiles::ROUTE_LINE_3,
               engine::Size(30, 80), x + 105, axisY - 100, true);
    // The figure has room for three; rows beyond them are not drawn.
    branches.resize(std::min<size_t>(branches.size(), maxBranches));
    for (size_t j = 0; j < branches.size(); ++j) {
        const float h = heights[j];
        addText(container, branches[j]->choice.getShown(), 0.8f, x + 150, h, true, true);
        const int destination = branches[j]->destination;
        if (!isFound(destination))
            continue;
        if (destination < RouteIds::FIRST_ENDING) {
            addPicture(container, TimeTravelFiles::ROUTE_DONE_ICON, engine::Size(31.5f, 24.5f), x + 100,
                       h + 5, true);
            continue;
        }
        addPicture(container, TimeTravelFiles::ROUTE_END_ICON, engine::Size(36, 28), x + 100, h + 5, true);
        addText(container, Masters::shared().getRoute(destination).shortName, 0.65f, x + 100, h, true, false);
    }
}

void TimeLineView::addYear(engine::Node* container, const Route& route, float x) {
    const bool isCurrent = route.id == currentRouteId;
    char year[64];
    std::snprintf(year, sizeof year, isCurrent ? "%d年 (現在)" : "%d年", route.year);
    addText(container, year, 1.0f, x + 10, axisY + 24, false, false);
    // The current route's year opens 20 units from the view's left edge.
    if (isCurrent)
        scrollTarget = engine::Vec2(20 * ViewHelper::getScale() - ViewHelper::getScalePos(x + 10, 0).x, 0);
}

void TimeLineView::execTravel(engine::Ref* sender) {
    VelmSoundManager::playCommandButtonSound();
    Variant routeId(static_cast<engine::Node*>(sender)->getTag());
    if (parentCallBack)
        parentCallBack->eventFromView(TimeTravelEvents::TRAVEL_BUTTON, &routeId);
}
