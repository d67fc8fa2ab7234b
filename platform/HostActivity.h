#pragma once

#include <cstdint>
#include <memory>
#include <string>

// What the core requires of the host activity, the app's platform-side part that owns the store, the
// rewarded-movie service and the share sheet. The bridge classes call it; the desktop host and the
// phone's JNI glue implement it.
//
// Requests return at once; results come back later, exactly once per request, as a native callback
// (callback object, name "Category_Result", data, value). The host must deliver every callback on the
// engine's main thread, never from inside the request. Categories and results:
//   InAppPurchase: GetInfoSuccess (data: entries joined by "@", each "productId#any#price"),
//                  GetInfoTimeOut, GetInfoIsInvalid, FailedGetInfo, RecoverPurchase (data: product id),
//                  PurchaseSuccess, FailedPurchase, PurchaseTimeOut, CancelPurchase,
//                  PurchaseUnavailable (a host with no store to buy from)
//   AdMovie:       AdWatched, AdSkipped, AdCannotShow, and AdFailed or AdClosed to end every attempt
//
// Each request returns false when the activity does not offer that method (the phone's Java activity
// may lack one): nothing was requested, no answer will come, and the bridge logs its failure word.
class HostActivity {
public:
    // The running activity, or null when there is none (the bridge then logs its failure word).
    static HostActivity* getJavaActivity();
    // Installs the running activity, owned here from now on; null removes it.
    static void setJavaActivity(std::unique_ptr<HostActivity> activity);

    virtual ~HostActivity() = default;

    // Keeps the value and passes it back unchanged as the callback object of every callback.
    virtual bool setCallBackObj(int64_t callbackObject) = 0;
    // Looks the "@"-joined store product ids up; answers once in the InAppPurchase category.
    virtual bool getPurchaseItemInfoListAsync(const std::string& productIds) = 0;
    // Buys one consumable product; answers once with a purchase result.
    virtual bool execInAppPurchase(const std::string& productId) = 0;
    // Plays a rewarded movie; answers in the AdMovie category.
    virtual bool execMovie() = 0;
    // Offers the share text with a packaged picture and the link. Once the message is posted the host
    // stores the integer 1 under "SAVED_KEY_IS_BOOST_DONE" in the game's settings store; no callback
    // follows, the core polls that key.
    virtual bool execOpenSpecialTweet(const std::string& message, const std::string& imagePath,
                                      const std::string& url, int value) = 0;
};
