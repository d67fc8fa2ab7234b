#pragma once

#include "core/Masters.h"
#include "core/VelmCallBack.h"
#include "core/VelmTypes.h"
#include "engine/base/Geometry.h"
#include "engine/scene/ScrollView.h"
#include "framework/AlphaLayer.h"

#include <unordered_map>
#include <vector>

namespace engine {
class Node;
class Ref;
} // namespace engine

// The world line inside the information window: a horizontally scrolling strip with one column per
// ordinary route the player has found, in master order, each with its year, title, how it was first
// reached, its branches (marked when their destination is found) and a travel button. It opens scrolled
// to the current route. A pressed travel button goes to the window as "onTravelButton". Only the
// columns inside the scroll view's window are shown, so a frame costs the same however many routes the
// player has found; the others stay in the tree, hidden.
class TimeLineView : public AlphaLayer, public VelmCallBack, public engine::ScrollViewDelegate {
public:
    static constexpr int scrollViewTag = 10100;
    static constexpr int containerTag = 10101;
    // Design units between the left edges of two columns, and the room left before the first.
    static constexpr float columnWidth = 200;
    static constexpr float firstColumnX = 50;
    // At most this many branches of a route are drawn.
    static constexpr int maxBranches = 3;

    // param is ignored. parent hears "onTravelButton"; not owned, it must outlive the view.
    static TimeLineView* createWithParamParent(void* param, VelmCallBack* parent);
    void eventFromView(const char* eventName, void* param) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;

    // The note under a route's year: how the player first reached it ("" for none).
    static std::string createNote(int routeId);

protected:
    TimeLineView();
    virtual bool setUp(void* param, VelmCallBack* parent);

private:
    // A route's column and the span its pieces cover along the strip, in the container's points.
    struct Column {
        engine::Node* node = nullptr;
        float left = 0;
        float right = 0;
    };

    // Whether the store has the route, read once per route while the time line opens.
    bool isFound(int routeId);
    engine::ScrollView* createScrollView(engine::Node* container);
    void addColumn(engine::Node* container, const Route& route, float x);
    void fillColumn(engine::Node* column, const Route& route, float x);
    void addBranches(engine::Node* container, std::vector<const Stage*> branches, float x);
    void addYear(engine::Node* container, const Route& route, float x);
    void execTravel(engine::Ref* sender);
    void showColumnsInView(engine::ScrollView* view);

    VelmCallBack* parentCallBack = nullptr;
    int currentRouteId = 0;
    // The time axis, in design units.
    float axisY = 0;
    // Where the time line scrolls to when it opens, in points: the current route's column, kept within
    // the content.
    engine::Vec2 scrollTarget;
    // Owned by the container, in master order.
    std::vector<Column> columns;
    // What the opening reads, for its length only.
    std::unordered_map<int, bool> foundRoutes;
};
