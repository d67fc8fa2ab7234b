#pragma once

#include "framework/AlphaLayer.h"

namespace engine {
class Ref;
}

class VelmCallBack;

// The window that presents a module just bought: the announcement, the product's name in large letters,
// its description zooming in, its world-line points and its putting cost, and a close button. While it
// is open it claims every touch, so nothing behind it reacts.
class ProductDetailView : public AlphaLayer {
public:
    static constexpr int zOrder = 900;
    static constexpr int drawTypePurchase = 0;
    static constexpr int announcementTag = 10000;

    // params: a ViewParamMap* of "objId" and "drawType" (integer Variants). parent, when not null, hears
    // "onCloseProductDetailView"; not owned, it must outlive the window.
    static ProductDetailView* createWithParamParent(void* params, VelmCallBack* parent);
    void onCloseProductDetailView(engine::Ref* sender);

protected:
    ProductDetailView();
    virtual bool setUp(void* params, VelmCallBack* parent);

private:
    void addAnnouncement();
    void addDescription(const std::string& text);

    VelmCallBack* parentCallBack = nullptr;
    int productId = 0;
    int drawType = 0;
};
