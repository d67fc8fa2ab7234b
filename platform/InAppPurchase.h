#pragma once

// The store requests of the game, passed to the host activity. Each returns at once; the answer comes
// back later as an "InAppPurchase" native callback through NativeCallBacker. Main thread only.
class InAppPurchase {
public:
    // Asks for the item information of the "@"-joined store product ids. Logs
    // "getPurchaseItemInfoListAsync" once asked, "getPurchaseItemInfoList_fail" when the host cannot
    // be asked (then no answer will come).
    static void getPurchaseItemInfoListAsync(const char* ids);
    // Buys one consumable product ("boost_5", "boost_11" or "boost_18"). Logs "InAppPurchase" once
    // asked, "execInAppPurchase_fail" when the host cannot be asked; false then: no answer will come.
    static bool execInAppPurchase(const char* productId);
};
