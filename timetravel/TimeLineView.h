#pragma once

#include "core/VelmCallBack.h"
#include "core/VelmTypes.h"
#include "engine/base/Geometry.h"
#include "framework/AlphaLayer.h"

namespace engine {
class Node;
class Ref;
class ScrollView;
} // namespace engine

// The world line inside the information window: a horizontally scrolling strip with one column per
// ordinary route the player has found, in master order, each with its year, title, how it was first
// reached, its branches (marked when their destination is found) and a travel button. It opens scrolled
// to the current route. A pressed travel button goes to the window as "onTravelButton".
class TimeLineView : public AlphaLayer, public VelmCallBack {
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

    // The note under a route's year: how the player first reached it ("" for none).
    static std::string createNote(int routeId);

protected:
    TimeLineView();
    virtual bool setUp(void* param, VelmCallBack* parent);

private:
    engine::ScrollView* createScrollView(engine::Node* container);
    void addColumn(engine::Node* container, const MasterRow& route, float x);
    void addBranches(engine::Node* container, int routeId, float x);
    void addYear(engine::Node* container, const MasterRow& route, float x);
    void execTravel(engine::Ref* sender);

    VelmCallBack* parentCallBack = nullptr;
    int currentRouteId = 0;
    // The time axis, in design units.
    float axisY = 0;
    // Where the time line scrolls to when it opens, in points: the current route's column, kept within
    // the content.
    engine::Vec2 scrollTarget;
};
