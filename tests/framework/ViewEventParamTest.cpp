/*
 * Checks that each ViewEventParam reader takes a pointer only when it holds the kind asked for. A
 * refusal leaves the output as it was and logs one line.
 */
#include "framework/ViewEventParam.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(ViewEventParamTest, ReadsOnlyTheKindTheReceiverExpects) {
    const Variant number(7), text("seven"), nothing;
    const VariantList answer{Variant(3), Variant(1)}, emptyList;
    struct Case {
        const void* param;
        bool isInt, isText;
    } cases[] = {
        {nullptr, false, false},
        {&number, true, false},
        {&text, false, true},
        {&nothing, false, false},
    };
    testing_support::LogCapture log;
    for (const Case& c : cases) {
        int value = -1;
        std::string words = "untouched";
        EXPECT_EQ(ViewEventParam::readInt("onTest", c.param, &value), c.isInt);
        EXPECT_EQ(value, c.isInt ? 7 : -1);
        EXPECT_EQ(ViewEventParam::readText("onTest", c.param, &words), c.isText);
        EXPECT_EQ(words, c.isText ? "seven" : "untouched");
    }
    EXPECT_EQ(ViewEventParam::readList("onTest", &answer), &answer);
    EXPECT_EQ(ViewEventParam::readList("onTest", &emptyList), nullptr);
    EXPECT_EQ(ViewEventParam::readList("onTest", nullptr), nullptr);
    // Six refusals come from the loop, two each for null and the empty Variant and one each for
    // the number and the text. The empty list and the null list add two.
    EXPECT_EQ(log.count("onTest without"), 8u);
}

} // namespace
