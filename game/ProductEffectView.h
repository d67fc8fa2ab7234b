#pragma once

#include "framework/AlphaLayer.h"

#include <string>

class VelmCallBack;

// The banner over the stage when a product is put (its description) or a boost starts: it zooms in,
// stays half a second, fades and removes itself, 0.9 s in all. It reports nothing.
class ProductEffectView : public AlphaLayer {
public:
    // The product id of the boost banner.
    static constexpr int boostBanner = 0;

    // param: an integer Variant*, a product id or boostBanner. parent: the scene, not owned.
    static ProductEffectView* createWithParamParent(void* param, VelmCallBack* parent);

    // The banner's text: the product's description, broken where its master row says, or the boost text.
    static std::string createBannerText(int productId);
    void onDisappear();

    int getProductId() const { return productId; }

protected:
    ProductEffectView() = default;
    virtual bool setUp(void* param, VelmCallBack* parent);

private:
    void runEntranceAndExit();

    VelmCallBack* parentCallBack = nullptr;
    int productId = 0;
};
