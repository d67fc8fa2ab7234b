#pragma once

#include "host/DesktopHostActivity.h"

#include <functional>
#include <string>

// The host activity of the web page. A browser is no store: the packs' prices read as not for sale and
// every purchase is answered PurchaseUnavailable, so nothing is bought and nothing is granted for free. A
// share goes to the page's share sheet (the browser's own, or a copied text), and counts as posted only
// when the sheet says it went out: then 1 is stored under "SAVED_KEY_IS_BOOST_DONE", as the phone's
// activity does. The rewarded movie is the desktop host's. Main thread only.
class WebHostActivity : public DesktopHostActivity {
public:
    // The price shown on every pack, under its row's "・5回分を購入".
    static constexpr const char* unavailablePrice = "できません";

    // Offers the text and the link to the player; calls `sent` once, later, on the main thread: true
    // when the message went out (shared, or copied for the player to post), false when it did not.
    using ShareSheet = std::function<void(const std::string& text, const std::string& url,
                                          std::function<void(bool sent)> sent)>;

    explicit WebHostActivity(ShareSheet shareSheet);

    bool getPurchaseItemInfoListAsync(const std::string& productIds) override;
    bool execInAppPurchase(const std::string& productId) override;
    bool execOpenSpecialTweet(const std::string& message, const std::string& imagePath,
                              const std::string& url, int value) override;

private:
    ShareSheet shareSheet;
};
