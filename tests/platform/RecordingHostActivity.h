#pragma once

#include "platform/HostActivity.h"

#include <string>
#include <vector>

// The far side of the bridge for its tests: records every request as "method argument…" and can play a
// host that lacks every method (the phone's Java activity may), so that the bridge's own words show.
class RecordingHostActivity : public HostActivity {
public:
    explicit RecordingHostActivity(std::vector<std::string>* requests, bool offersMethods = true)
        : requests(requests), offersMethods(offersMethods) {}

    bool setCallBackObj(int64_t callbackObject) override {
        return record("setCallBackObj " + std::to_string(callbackObject));
    }
    bool getPurchaseItemInfoListAsync(const std::string& productIds) override {
        return record("getPurchaseItemInfoListAsync " + productIds);
    }
    bool execInAppPurchase(const std::string& productId) override {
        return record("execInAppPurchase " + productId);
    }
    bool execMovie() override { return record("execMovie"); }
    bool execOpenSpecialTweet(const std::string& message, const std::string& imagePath,
                              const std::string& url, int value) override {
        return record("execOpenSpecialTweet " + message + "|" + imagePath + "|" + url + "|" +
                      std::to_string(value));
    }

private:
    bool record(const std::string& request) {
        if (offersMethods)
            requests->push_back(request);
        return offersMethods;
    }

    std::vector<std::string>* requests;
    bool offersMethods;
};
