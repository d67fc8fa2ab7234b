#pragma once

#include "engine/base/Ref.h"
#include "host/DesktopMovieOverlay.h"
#include "platform/HostActivity.h"

#include <cstdint>
#include <functional>
#include <string>

// The host activity of the desktop program: a store, a rewarded movie and a share sheet that work on a
// desktop, behind the same calls as the phone's activity. Every request returns at once and is answered
// later through NativeCallBacker::onSingletonCallBack, from one-shot timers on the director's scheduler,
// so always on the main thread and never from inside the request. Main thread only.
//
// - Store: item information for boost_5, boost_11 and boost_18 with their prices ("GetInfoSuccess").
//   A purchase ends as the purchase outcome says: PurchaseSuccess, FailedPurchase, CancelPurchase or
//   PurchaseTimeOut. A timed-out purchase has gone through after all, as a store's can: the next item
//   information request reports it first as "RecoverPurchase" with its product id. Every timed-out
//   purchase is kept in the host's own saved state (SavedKey::HOST_TIMED_OUT_PURCHASES, the product ids
//   "@" apart) until it is reported, so neither a second time-out nor a restart loses one. An unknown product
//   fails.
// - Movie: an overlay on the running scene (DesktopMovieOverlay) that plays for the movie time.
//   Watched to the end: AdWatched, AdClosed. Skipped: AdSkipped, AdClosed. Closed: AdClosed. With no
//   running scene, or while another movie plays: AdCannotShow, AdFailed.
// - Share: the share text and the link go on the clipboard (Clipboard), and a moment later the post
//   counts as made: 1 is stored under "SAVED_KEY_IS_BOOST_DONE", as the phone's activity does.
//
// The purchase outcome comes from ORVANTA_PURCHASE_OUTCOME=success|failure|cancel|timeout (default
// success; another value is refused with a log line), read when the activity is created.
class DesktopHostActivity : public HostActivity {
public:
    enum class PurchaseOutcome { SUCCESS, FAILURE, CANCEL, TIMEOUT };
    DesktopHostActivity();
    ~DesktopHostActivity() override;

    bool setCallBackObj(int64_t callbackObject) override;
    bool getPurchaseItemInfoListAsync(const std::string& productIds) override;
    bool execInAppPurchase(const std::string& productId) override;
    bool execMovie() override;
    bool execOpenSpecialTweet(const std::string& message, const std::string& imagePath,
                              const std::string& url, int value) override;

    // The outcome named by ORVANTA_PURCHASE_OUTCOME; success when unset or not one of the four words.
    static PurchaseOutcome readPurchaseOutcome();
    void setPurchaseOutcome(PurchaseOutcome outcome) { purchaseOutcome = outcome; }
    PurchaseOutcome getPurchaseOutcome() const { return purchaseOutcome; }
    // How long the store and the share take to answer, seconds (0.5 by default).
    void setAnswerDelay(float seconds) { answerDelay = seconds; }
    // How long the movie plays, seconds (3 by default).
    void setMovieSeconds(float seconds) { movieSeconds = seconds; }
    // The overlay on screen while a movie plays, else null.
    DesktopMovieOverlay* getMovieOverlay() const { return movieOverlay.get(); }

protected:
    // Queues one callback "category_result" for `delay` seconds from now; answers due together arrive
    // in the order they were queued.
    void postAnswer(const std::string& name, const std::string& data, float delay);
    // Runs `action` on the main thread `delay` seconds from now.
    void postLater(const std::function<void()>& action, float delay);
    float getAnswerDelay() const { return answerDelay; }

private:
    void onMovieFinished(DesktopMovieOverlay::Result result);
    // Reports the oldest kept purchase and forgets it, in one store group with what the game grants.
    void reportTimedOutPurchase(const std::string& productId);

    int64_t callbackObject = 0;
    PurchaseOutcome purchaseOutcome;
    float answerDelay = 0.5f;
    float movieSeconds = 3;
    // How many of the kept purchases are already on their way to the game.
    size_t recoveriesPosted = 0;
    engine::RefPtr<DesktopMovieOverlay> movieOverlay;
    unsigned answerSerial = 0;
};
