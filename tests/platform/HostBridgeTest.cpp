/*
 * Sends five requests through the platform classes and checks what arrives at the host and what
 * the bridge logs, with a full host, a host without the methods and no host. The request table
 * holds both expectations, and the fixture installs the host that its parameter names. A
 * RecordingHostActivity writes accepted requests into the fixture's list, while LogCapture keeps
 * the log lines. The host and the registered receiver are global state, so they are taken out
 * again after use.
 */
#include "framework/VelmNativeCallBack.h"
#include "platform/HostActivity.h"
#include "platform/ImobileMaioBridge.h"
#include "platform/InAppPurchase.h"
#include "platform/NativeCallBacker.h"
#include "platform/RecordingHostActivity.h"
#include "platform/VelmTweet.h"
#include "support/LogCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// A receiver to register; it keeps what comes back.
class RecordingReceiver : public VelmNativeCallBack {
public:
    void eventFromNative(const char* eventName, const char*, int) override { heard.push_back(eventName); }
    std::vector<std::string> heard;
};

// Lives at namespace scope because the request table holds its address and the tests share it; a
// test that reads what it heard must clear it first.
RecordingReceiver receiver;

// The lines the bridge that logged first wrote: the answers a call causes log under other names.
std::vector<std::string> getBridgeLines(const std::vector<std::string>& lines) {
    if (lines.empty())
        return lines;
    // The tag runs up to and including the first colon: "InAppPurchase: execInAppPurchase_fail"
    // gives "InAppPurchase:". Without a colon, npos + 1 wraps to 0 and the empty tag matches any
    // line.
    const std::string tag = lines.front().substr(0, lines.front().find(':') + 1);
    std::vector<std::string> own;
    for (const std::string& line : lines)
        if (line.compare(0, tag.size(), tag) == 0 && line.find("onSingletonCallBack") == std::string::npos)
            own.push_back(line);
    return own;
}

struct Request {
    const char* label;
    std::function<void()> call;
    // What the host receives, and the bridge's words when it was asked or could not be.
    std::string received;
    // Null means that no bridge line is expected in that case, so the captured log must come out
    // empty; a null failureWord works the same way.
    const char* calledWord;
    const char* failureWord;
};

// The expected texts must match RecordingHostActivity's format exactly: method, space, arguments
// joined by "|". The receiver is expected as the decimal number of its VelmNativeCallBack address,
// hence the cast to the base before the conversion.
const Request requests[] = {
    {"item information", [] { InAppPurchase::getPurchaseItemInfoListAsync("boost_5@boost_11@boost_18"); },
     "getPurchaseItemInfoListAsync boost_5@boost_11@boost_18", "InAppPurchase: getPurchaseItemInfoListAsync",
     "InAppPurchase: getPurchaseItemInfoList_fail"},
    {"purchase", [] { InAppPurchase::execInAppPurchase("boost_11"); }, "execInAppPurchase boost_11",
     "InAppPurchase: InAppPurchase", "InAppPurchase: execInAppPurchase_fail"},
    {"movie", [] { ImobileMaioBridge::exec(); }, "execMovie", "ImobileMaioBridge: execMovie",
     "ImobileMaioBridge: execMovie_fail"},
    {"share",
     [] {
         VelmTweet::execSpecialTweet("頼む…アプリをやって俺達の解散を防いでくれ！ #オルヴァンタ",
                                     "Images/common/game_icon.png", "https://orvanta.example/store", 0);
     },
     "execOpenSpecialTweet 頼む…アプリをやって俺達の解散を防いでくれ！ "
     "#オルヴァンタ|Images/common/game_icon.png|"
     "https://orvanta.example/store|0",
     nullptr, nullptr},
    {"receiver registration", [] { NativeCallBacker::setCallBackObj(&receiver); },
     "setCallBackObj " +
         std::to_string(reinterpret_cast<intptr_t>(static_cast<VelmNativeCallBack*>(&receiver))),
     nullptr, "NativeCallBacker: setCallBackObj_fail"},
};

// Which host the bridge finds: a full one, one without the methods, or none at all.
enum class Host { FULL, WITHOUT_METHODS, NONE };

class HostBridgeTest : public ::testing::TestWithParam<Host> {
protected:
    HostBridgeTest() {
        if (GetParam() != Host::NONE)
            HostActivity::setJavaActivity(
                std::make_unique<RecordingHostActivity>(&received, GetParam() == Host::FULL));
    }
    // The host holds a plain pointer to the received list, so it is dropped here, before the
    // members are destroyed.
    ~HostBridgeTest() override {
        HostActivity::setJavaActivity(nullptr);
        NativeCallBacker::removeCallBackObj(&receiver);
    }

    std::vector<std::string> received;
    testing_support::LogCapture log;
};

TEST_P(HostBridgeTest, EachRequestReachesTheHostOnceOrWritesItsFailureWord) {
    for (const Request& request : requests) {
        SCOPED_TRACE(request.label);
        received.clear();
        log.clear();
        request.call();

        std::vector<std::string> expectedLog;
        if (GetParam() == Host::FULL) {
            // Comparing the whole list also catches a request that is passed on twice.
            EXPECT_EQ(received, std::vector<std::string>{request.received});
            if (request.calledWord)
                expectedLog.push_back(request.calledWord);
        } else {
            EXPECT_TRUE(received.empty());
            if (request.failureWord)
                expectedLog.push_back(request.failureWord);
        }
        EXPECT_EQ(getBridgeLines(log.getLines()), expectedLog);
    }
}

// Nobody waits for ever on a movie that cannot be asked for: the bridge answers as a host without one.
TEST(MovieBridgeTest, AMovieNoHostCanPlayIsAnsweredAtOnce) {
    testing_support::LogCapture log;
    receiver.heard.clear();
    NativeCallBacker::setCallBackObj(&receiver);
    // There is no frame step between this call and the check below, so both answers must reach the
    // receiver before exec returns.
    EXPECT_FALSE(ImobileMaioBridge::exec());
    EXPECT_EQ(receiver.heard, (std::vector<std::string>{"AdMovie_AdCannotShow", "AdMovie_AdFailed"}));
    NativeCallBacker::removeCallBackObj(&receiver);
}

// The text becomes part of the test's name, where GoogleTest accepts only letters and digits and
// needs a different name for each parameter.
std::string getHostName(const ::testing::TestParamInfo<Host>& info) {
    switch (info.param) {
    case Host::FULL:
        return "FullHost";
    case Host::WITHOUT_METHODS:
        return "HostWithoutTheMethods";
    case Host::NONE:
        break;
    }
    return "NoHost";
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostBridgeTest,
                         ::testing::Values(Host::FULL, Host::WITHOUT_METHODS, Host::NONE), getHostName);

} // namespace
