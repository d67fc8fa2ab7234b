/*
 * Checks how NativeCallBacker passes host answers to the one registered receiver. Registering
 * hands the host a number made from the receiver's address, and an answer is delivered just when
 * it carries the number registered at that moment. A mismatch is logged and dropped without
 * touching the address it names. The registration and the host are process-wide, so the fixture
 * sets them up and clears them around each test.
 */
#include "platform/NativeCallBacker.h"

#include "framework/VelmNativeCallBack.h"
#include "platform/HostActivity.h"
#include "platform/RecordingHostActivity.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

struct NativeEvent {
    std::string name;
    std::string data;
    int value;

    // Lets whole event lists be compared at once, covering order, count and contents.
    bool operator==(const NativeEvent&) const = default;
};

// Stands where the root scene stands, to see exactly what the bridge delivers.
class RecordingReceiver : public VelmNativeCallBack {
public:
    void eventFromNative(const char* name, const char* data, int value) override {
        // Copies both texts into strings, so the record stays valid after the call. A string
        // cannot be built from a null pointer, so the bridge has to replace null texts before it
        // calls a receiver.
        events.push_back({name, data, value});
    }

    std::vector<NativeEvent> events;
};

// Repeats the conversion from address to number, so that a test can forge the number of a receiver
// that was never registered.
int64_t getAddressNumber(VelmNativeCallBack* receiver) {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(receiver));
}

class NativeCallBackerTest : public ::testing::Test {
protected:
    NativeCallBackerTest() {
        HostActivity::setJavaActivity(std::make_unique<RecordingHostActivity>(&requests));
    }
    ~NativeCallBackerTest() override {
        // The receiver is a member of this fixture, so it has to be unregistered before it is
        // destroyed.
        NativeCallBacker::setCallBackObj(nullptr);
        HostActivity::setJavaActivity(nullptr);
    }

    // Counts the log lines that contain the word, so tests need not know the full wording of a
    // drop.
    size_t countDropped() const { return log.count("dropped"); }

    RecordingReceiver root;
    std::vector<std::string> requests;
    testing_support::LogCapture log;
};

TEST_F(NativeCallBackerTest, AnAnswerWithTheNumberTheHostWasGivenReachesTheReceiverUnchanged) {
    NativeCallBacker::setCallBackObj(&root);
    ASSERT_EQ(requests.size(), 1u);
    int64_t number = NativeCallBacker::getCallBackObjNumber();
    EXPECT_EQ(requests[0], "setCallBackObj " + std::to_string(number));
    // Leaves just the lines of the answer itself for the exact comparison below.
    log.clear();

    NativeCallBacker::onSingletonCallBack(number, "InAppPurchase_GetInfoSuccess",
                                          "boost_5#a#¥120@boost_18#b#¥360", 42);

    EXPECT_EQ(root.events, (std::vector<NativeEvent>{
                               {"InAppPurchase_GetInfoSuccess", "boost_5#a#¥120@boost_18#b#¥360", 42}}));
    // These lines appear in this order on a delivery; the last one doubles as the sign of success
    // that the drop test looks for.
    EXPECT_EQ(log.getLines(), (std::vector<std::string>{"NativeCallBacker: onSingletonCallBack_step1",
                                                        "NativeCallBacker: onSingletonCallBack_step2",
                                                        "NativeCallBacker: onSingletonCallBack"}));
}

TEST_F(NativeCallBackerTest, MissingTextsArriveAsEmptyTexts) {
    NativeCallBacker::setCallBackObj(&root);
    NativeCallBacker::onSingletonCallBack(NativeCallBacker::getCallBackObjNumber(), nullptr, nullptr, 3);
    EXPECT_EQ(root.events, (std::vector<NativeEvent>{{"", "", 3}}));
}

TEST_F(NativeCallBackerTest, AnAnswerWithAnyOtherNumberIsDroppedWithOneLogLine) {
    RecordingReceiver otherReceiver;
    RecordingReceiver previousRoot;
    NativeCallBacker::setCallBackObj(&previousRoot);
    int64_t previousNumber = NativeCallBacker::getCallBackObjNumber();
    // Replaces previousRoot while that object is still alive, so its old number names a valid
    // receiver that is no longer entitled to answers.
    NativeCallBacker::setCallBackObj(&root);
    int64_t number = NativeCallBacker::getCallBackObjNumber();

    struct Case {
        const char* label;
        int64_t number;
    };
    // A check for plausible addresses would let the last two rows through; just a comparison with
    // the current number rejects them all.
    const Case cases[] = {
        {"zero", 0},
        {"minus one", -1},
        {"next to the receiver", number + 1},
        // Live receivers that are not the registered one: calling through them would even work.
        {"another receiver's address", getAddressNumber(&otherReceiver)},
        {"the receiver registered before", previousNumber},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        // The log keeps growing across the rows, so the count is compared with its value before
        // the call and must rise by exactly one.
        size_t before = countDropped();
        NativeCallBacker::onSingletonCallBack(testCase.number, "AdMovie_AdWatched", "", 0);
        EXPECT_EQ(countDropped(), before + 1);
    }
    EXPECT_TRUE(root.events.empty());
    EXPECT_TRUE(otherReceiver.events.empty());
    EXPECT_TRUE(previousRoot.events.empty());
    const std::vector<std::string>& lines = log.getLines();
    // No row may have written the line that ends a successful delivery.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "NativeCallBacker: onSingletonCallBack"), 0);
}

TEST_F(NativeCallBackerTest, AReceiverThatWentAwayGetsNothingEvenUnderItsOwnNumber) {
    NativeCallBacker::setCallBackObj(&root);
    // Read before the removal, because afterwards the bridge reports 0, as the end of this test
    // checks.
    int64_t number = NativeCallBacker::getCallBackObjNumber();
    NativeCallBacker::removeCallBackObj(&root);

    NativeCallBacker::onSingletonCallBack(number, "AdMovie_AdClosed", "", 0);

    EXPECT_TRUE(root.events.empty());
    EXPECT_EQ(countDropped(), 1u);
    EXPECT_EQ(NativeCallBacker::getCallBackObjNumber(), 0);
}

TEST_F(NativeCallBackerTest, RemovingAnotherReceiverKeepsTheRegisteredOne) {
    RecordingReceiver stranger;
    NativeCallBacker::setCallBackObj(&root);
    // Removal compares the receiver: a view that leaves late must not unregister the one that
    // replaced it.
    NativeCallBacker::removeCallBackObj(&stranger);

    NativeCallBacker::onSingletonCallBack(NativeCallBacker::getCallBackObjNumber(), "AdMovie_AdClosed", "",
                                          0);
    EXPECT_EQ(root.events.size(), 1u);
}

} // namespace
