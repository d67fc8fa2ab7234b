#pragma once

#include "framework/AlphaLayer.h"

class VelmCallBack;

// The waiting overlay of the boost shop while the host works on a purchase or a movie: a loading
// picture that fades in and a touch listener that claims every touch, so nothing under it is pressed.
// It has no time-out of its own: the shop removes it when the matching result arrives, or at once
// when the request could not go out.
class PurchaseConnectionLoadingView : public AlphaLayer {
public:
    static constexpr int pictureTag = 10000;

    // Both arguments are ignored (null).
    static PurchaseConnectionLoadingView* createWithParamParent(void* params, VelmCallBack* parent);

    // Stops taking touches and leaves its parent at once.
    void onClosePurchaseConnectionLoadingView();

protected:
    PurchaseConnectionLoadingView() = default;
    virtual bool setUp(void* params, VelmCallBack* parent);
};
