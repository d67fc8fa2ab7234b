/*
 * Turns store, movie and share requests into timed callbacks, faked from two small tables, an
 * overlay and a saved list. Store and movie answers go through postAnswer, which wraps postLater;
 * the timers there have this object as their target, so the destructor can cancel what is still
 * waiting. A timed-out purchase takes a longer path: execInAppPurchase appends it to the saved
 * list, the next getPurchaseItemInfoListAsync queues a report for it, and reportTimedOutPurchase
 * takes it off the list and tells the game. recoveriesPosted ties these steps together by counting
 * the entries at the front of the list whose report is already queued.
 */
#include "host/DesktopHostActivity.h"

#include "core/GameStore.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"
#include "engine/scene/Scene.h"
#include "host/Clipboard.h"
#include "platform/NativeCallBacker.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr const char* logTag = "DesktopHostActivity";
constexpr const char* outcomeVariable = "ORVANTA_PURCHASE_OUTCOME";
// Above every view of the game, dialogs included.
constexpr int movieOverlayZOrder = 100000;

struct StoreItem {
    const char* productId;
    const char* title;
    const char* price;
};

constexpr StoreItem storeItems[] = {
    {"boost_5", "加速装置 5回分", "120円"},
    {"boost_11", "加速装置 11回分", "240円"},
    {"boost_18", "加速装置 18回分", "360円"},
};

const StoreItem* findStoreItem(const std::string& productId) {
    for (const StoreItem& item : storeItems)
        if (productId == item.productId)
            return &item;
    return nullptr;
}

struct OutcomeWord {
    const char* word;
    DesktopHostActivity::PurchaseOutcome outcome;
    const char* result;
};

// Read in both directions: readPurchaseOutcome goes from word to outcome, getPurchaseResult from
// outcome to the callback name. A new outcome needs a row here, or it is answered as a failed
// purchase.
constexpr OutcomeWord outcomeWords[] = {
    {"success", DesktopHostActivity::PurchaseOutcome::SUCCESS, "InAppPurchase_PurchaseSuccess"},
    {"failure", DesktopHostActivity::PurchaseOutcome::FAILURE, "InAppPurchase_FailedPurchase"},
    {"cancel", DesktopHostActivity::PurchaseOutcome::CANCEL, "InAppPurchase_CancelPurchase"},
    {"timeout", DesktopHostActivity::PurchaseOutcome::TIMEOUT, "InAppPurchase_PurchaseTimeOut"},
};

const char* getPurchaseResult(DesktopHostActivity::PurchaseOutcome outcome) {
    for (const OutcomeWord& word : outcomeWords)
        if (word.outcome == outcome)
            return word.result;
    return "InAppPurchase_FailedPurchase";
}

// Splits the saved text at "@" and drops empty pieces. "boost_5@boost_11" gives end 7, then start
// 8; no further "@" is found, so min() turns npos into the size, 16, and the last id is cut there.
// The order is kept, and an id that timed out twice appears twice.
std::vector<std::string> readTimedOutPurchases() {
    const std::string list = GameStore::getText(SavedKey::HOST_TIMED_OUT_PURCHASES);
    std::vector<std::string> ids;
    for (size_t start = 0; start < list.size();) {
        size_t end = std::min(list.find('@', start), list.size());
        if (end > start)
            ids.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return ids;
}

// Writes the form readTimedOutPurchases splits, with "@" only between ids. An empty list removes
// the key instead of storing an empty text.
void storeTimedOutPurchases(const std::vector<std::string>& ids) {
    std::string list;
    for (const std::string& id : ids)
        list += (list.empty() ? "" : "@") + id;
    if (list.empty())
        GameStore::remove(SavedKey::HOST_TIMED_OUT_PURCHASES);
    else
        GameStore::setText(SavedKey::HOST_TIMED_OUT_PURCHASES, list);
}

} // namespace

DesktopHostActivity::DesktopHostActivity() : purchaseOutcome(readPurchaseOutcome()) {}

DesktopHostActivity::~DesktopHostActivity() {
    // Queued answers capture this object, so they must not outlive it. There may be no director
    // left at this point, in which case there is nothing to unschedule.
    if (engine::Director* director = engine::Director::peekInstance())
        director->getScheduler()->unscheduleAllForTarget(this);
    if (movieOverlay) {
        // The overlay's callback captures this object too, so it is cleared before the overlay is
        // taken off the scene.
        movieOverlay->clearFinishCallback();
        movieOverlay->removeFromParent();
    }
}

DesktopHostActivity::PurchaseOutcome DesktopHostActivity::readPurchaseOutcome() {
    const char* value = std::getenv(outcomeVariable);
    // A variable set to an empty text counts as unset and logs nothing. The match below is exact,
    // so "Success" is refused with the log line.
    if (!value || !*value)
        return PurchaseOutcome::SUCCESS;
    for (const OutcomeWord& word : outcomeWords)
        if (std::strcmp(value, word.word) == 0)
            return word.outcome;
    engine::Log::format(logTag, "%s=%s is not success, failure, cancel or timeout: purchases succeed",
                        outcomeVariable, value);
    return PurchaseOutcome::SUCCESS;
}

bool DesktopHostActivity::setCallBackObj(int64_t object) {
    callbackObject = object;
    return true;
}

bool DesktopHostActivity::getPurchaseItemInfoListAsync(const std::string& productIds) {
    // Purchases the store finished after their time-out are handed back before anything else.
    const std::vector<std::string> timedOut = readTimedOutPurchases();
    // Starts after the entries already queued, so asking again before they are delivered does not
    // report a purchase twice. With two ids saved and a count of 0, both are queued and the count
    // becomes 2; a third time-out then makes the next request start at index 2.
    for (size_t i = recoveriesPosted; i < timedOut.size(); ++i)
        postLater([this, id = timedOut[i]] { reportTimedOutPurchase(id); }, answerDelay);
    recoveriesPosted = std::max(recoveriesPosted, timedOut.size());

    std::string items;
    size_t start = 0;
    // The <= lets an empty request run the loop once with an empty id, which is skipped without a
    // log line. A known id adds "id#title#price", with "@" between items, such as "boost_5#加速装置
    // 5回分#120円".
    while (start <= productIds.size()) {
        size_t end = productIds.find('@', start);
        if (end == std::string::npos)
            end = productIds.size();
        std::string productId = productIds.substr(start, end - start);
        if (const StoreItem* item = findStoreItem(productId)) {
            if (!items.empty())
                items += '@';
            items += std::string(item->productId) + '#' + item->title + '#' + item->price;
        } else if (!productId.empty()) {
            engine::Log::format(logTag, "the store has no product %s", productId.c_str());
        }
        start = end + 1;
    }
    if (items.empty())
        postAnswer("InAppPurchase_GetInfoIsInvalid", "", answerDelay);
    else
        postAnswer("InAppPurchase_GetInfoSuccess", items, answerDelay);
    return true;
}

bool DesktopHostActivity::execInAppPurchase(const std::string& productId) {
    if (!findStoreItem(productId)) {
        engine::Log::format(logTag, "purchase of unknown product %s fails", productId.c_str());
        postAnswer("InAppPurchase_FailedPurchase", "", answerDelay);
        return true;
    }
    // Saved before the answer is queued, so the purchase is on the list even if the program ends
    // during the delay.
    if (purchaseOutcome == PurchaseOutcome::TIMEOUT) {
        std::vector<std::string> timedOut = readTimedOutPurchases();
        timedOut.push_back(productId);
        storeTimedOutPurchases(timedOut);
    }
    postAnswer(getPurchaseResult(purchaseOutcome), "", answerDelay);
    return true;
}

bool DesktopHostActivity::execMovie() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || movieOverlay) {
        engine::Log::write(logTag, scene ? "a movie is already playing" : "no scene to show the movie on");
        postAnswer("AdMovie_AdCannotShow", "", 0);
        postAnswer("AdMovie_AdFailed", "", 0);
        return true;
    }
    movieOverlay = DesktopMovieOverlay::create(
        movieSeconds, [this](DesktopMovieOverlay::Result result) { onMovieFinished(result); });
    scene->addChild(movieOverlay.get(), movieOverlayZOrder);
    return true;
}

void DesktopHostActivity::onMovieFinished(DesktopMovieOverlay::Result result) {
    // Releasing the overlay first lets the next execMovie through, as it refuses while this
    // pointer is set.
    movieOverlay.reset();
    // Called from the overlay's own timer or button: the answers still go through the scheduler, so
    // the game hears of them on the next frame like every other answer.
    if (result == DesktopMovieOverlay::Result::WATCHED)
        postAnswer("AdMovie_AdWatched", "", 0);
    else if (result == DesktopMovieOverlay::Result::SKIPPED)
        postAnswer("AdMovie_AdSkipped", "", 0);
    postAnswer("AdMovie_AdClosed", "", 0);
}

bool DesktopHostActivity::execOpenSpecialTweet(const std::string& message, const std::string& imagePath,
                                               const std::string& url, int value) {
    // An empty link leaves the message alone, with no trailing line break. The picture and the
    // value only reach the log.
    bool copied = Clipboard::setText(url.empty() ? message : message + "\n" + url);
    engine::Log::format(logTag, "share (picture %s, value %d)%s", imagePath.c_str(), value,
                        copied ? " copied to the clipboard" : ": no clipboard");
    // The player "posts" the message a moment later; the game polls the key for it.
    postLater([] { GameStore::setInt(SavedKey::IS_BOOST_DONE, 1); }, answerDelay);
    return true;
}

void DesktopHostActivity::reportTimedOutPurchase(const std::string& productId) {
    // Open until the function returns, so it also covers what the game stores while handling the
    // callback below.
    engine::UserDefault::ScopedTransaction group;
    std::vector<std::string> timedOut = readTimedOutPurchases();
    // Erases one match only: of two "boost_5" entries, one stays for its own report.
    if (auto found = std::find(timedOut.begin(), timedOut.end(), productId); found != timedOut.end())
        timedOut.erase(found);
    storeTimedOutPurchases(timedOut);
    // The list and the count shrink together and before the game is called, so an item request
    // made from that callback continues at the right entry.
    recoveriesPosted = recoveriesPosted > 0 ? recoveriesPosted - 1 : 0;
    NativeCallBacker::onSingletonCallBack(callbackObject, "InAppPurchase_RecoverPurchase", productId.c_str(),
                                          0);
}

void DesktopHostActivity::postAnswer(const std::string& name, const std::string& data, float delay) {
    postLater(
        [this, name, data] {
            // callbackObject is read when the timer fires, so an answer goes to the object set
            // last, even if it was set after the request.
            NativeCallBacker::onSingletonCallBack(callbackObject, name.c_str(), data.c_str(), 0);
        },
        delay);
}

void DesktopHostActivity::postLater(const std::function<void()>& action, float delay) {
    // A fresh key per call keeps several waiting actions apart on the same target, as the store
    // queues recoveries and item information together.
    std::string key = "DesktopHostActivity.answer." + std::to_string(++answerSerial);
    engine::Director::getInstance()->getScheduler()->schedule([action](float) { action(); }, this, 0, 0,
                                                              delay, false, key);
}
