/*
 * Replaces the store and share requests of the desktop host with versions that sell nothing, and
 * leaves its movie as it is. Store answers still use the inherited postAnswer and delay, so they
 * arrive from the scheduler and not from inside the request; a share bypasses that timer and waits
 * for the sheet's own answer.
 */
#include "host/WebHostActivity.h"

#include "core/GameStore.h"
#include "engine/base/Log.h"

#include <utility>

namespace {

constexpr const char* logTag = "WebHostActivity";

} // namespace

WebHostActivity::WebHostActivity(ShareSheet shareSheet) : shareSheet(std::move(shareSheet)) {}

bool WebHostActivity::getPurchaseItemInfoListAsync(const std::string& productIds) {
    // Each pack the game asks about, with the price that says it cannot be bought here.
    std::string items;
    size_t start = 0;
    // Ids are not checked against a product table, and each one doubles as its title: "boost_5"
    // becomes "boost_5#boost_5#できません". Empty pieces are skipped, so "" or "@" ends as
    // GetInfoIsInvalid.
    while (start < productIds.size()) {
        size_t end = productIds.find('@', start);
        if (end == std::string::npos)
            end = productIds.size();
        if (end > start) {
            const std::string productId = productIds.substr(start, end - start);
            items += (items.empty() ? "" : "@") + productId + '#' + productId + '#' + unavailablePrice;
        }
        start = end + 1;
    }
    postAnswer(items.empty() ? "InAppPurchase_GetInfoIsInvalid" : "InAppPurchase_GetInfoSuccess", items,
               getAnswerDelay());
    return true;
}

bool WebHostActivity::execInAppPurchase(const std::string& productId) {
    engine::Log::format(logTag, "no store on the web: %s is not for sale", productId.c_str());
    postAnswer("InAppPurchase_PurchaseUnavailable", "", getAnswerDelay());
    return true;
}

bool WebHostActivity::execOpenSpecialTweet(const std::string& message, const std::string&,
                                           const std::string& url, int) {
    // Without a sheet the request is still accepted, but IS_BOOST_DONE stays untouched.
    if (!shareSheet) {
        engine::Log::write(logTag, "no share sheet: nothing shared");
        return true;
    }
    // The sheet may answer after this activity is gone: the grant needs only the store.
    shareSheet(message, url, [](bool sent) {
        engine::Log::write(logTag, sent ? "the share went out" : "the share was not sent");
        if (sent)
            GameStore::setInt(SavedKey::IS_BOOST_DONE, 1);
    });
    return true;
}
