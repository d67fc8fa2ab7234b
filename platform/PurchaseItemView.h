#pragma once

#include "core/VelmCallBack.h"
#include "framework/AlphaLayer.h"

#include <cstdint>

namespace engine {
class Ref;
} // namespace engine

// The boost shop: the three purchase packs with their store prices, the rewarded-movie and share
// buttons, the boost items in stock and, once the shop's tutorial has been seen, the advertisement
// strip. It drives purchases and movies with the host activity and tells the player how they ended
// through messages ("onDialogMsg" to its parent). While it is open the root scene forwards the purchase
// and movie results to it; it takes itself off the root scene whenever it leaves the tree.
//
// A result only counts for the request it answers: a purchase grants while one is pending, once; a
// movie rewards while one is running, once. Duplicates and strays change nothing.
class PurchaseItemView : public AlphaLayer, public VelmCallBack {
public:
    static constexpr int stockLabelTag = 10000;
    // The buy button of pack row i has the tag firstBuyButtonTag + i.
    static constexpr int firstBuyButtonTag = 10001;
    static constexpr int movieButtonTag = 10010;
    static constexpr int shareButtonTag = 10011;
    static constexpr int purchaseOverlayTag = 10012;
    static constexpr int webStripTag = 10013;
    static constexpr int movieOverlayTag = 10014;

    // params is ignored. parent (the main game scene) hears the messages, "onStartAdMovieEvent" and
    // "onClosePurchaseItemView": not owned, must outlive the shop.
    static PurchaseItemView* createWithParamParent(void* params, VelmCallBack* parent);

    // Purchase and movie results from the root scene (with a [data, value] list the shop does not read)
    // and the events of its two boost buttons.
    void eventFromView(const char* eventName, void* param) override;
    void onExit() override;

    // The stock label from the stored item count.
    void updateCurrentStock();
    int getPendingPurchaseCount() const { return pendingPurchaseCount; }

protected:
    PurchaseItemView() = default;
    ~PurchaseItemView() override;
    virtual bool setUp(void* params, VelmCallBack* parent);

private:
    void addPackRows();
    void addFreeBoostButtons();
    void giveFirstOpeningGift();
    void onPurchaseButton(engine::Ref* sender);
    void onClose();
    void startAdMovie();
    void mainLoop(float dt);
    void hideWebStrip();
    void sendMessage(int id);
    void addOverlay(int tag);
    void closeOverlay(int tag);
    // Runs the handler 0.01 s later, once, on the shop's own scheduler.
    void runSoon(void (PurchaseItemView::*handler)(), const char* key);

    void onAdWatched();
    void onAdSkipped();
    void onAdFailed();
    void onMoveWathEventDone();
    void onActualPurchaseDone();
    void onFailedPurchase();
    void onCancelPurchase();
    void onPurchaseUnavailable();

    VelmCallBack* parentCallBack = nullptr;
    // 0 none, 1 reward earned, 2 skipped, 3 failed.
    int32_t movieResult = 0;
    // The pack size of the purchase in progress; 0 when none is.
    int32_t pendingPurchaseCount = 0;
    // From the movie's request until AdFailed or AdClosed ends it.
    bool movieRunning = false;
};
