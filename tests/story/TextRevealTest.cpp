/*
 * Feeds time by hand to a reveal and checks what is shown: a table runs three speeds, then a
 * second test cuts a reveal short.
 */
#include "story/TextReveal.h"

#include <gtest/gtest.h>

namespace {

TEST(TextRevealTest, ShowsTheTextAtItsSpeedOrAtOnce) {
    const std::string text = "春。\n駅裏";
    struct Step {
        // Time since the previous step, not a total: at speed 2, steps 0, 0.5, 0.5 and 1 add up to
        // 2 seconds, so four characters show, line feed included.
        double seconds;
        const char* shown;
    };
    const struct {
        const char* name;
        double speed;
        std::vector<Step> steps;
    } cases[] = {
        {"instant", 0, {{0, "春。\n駅裏"}}},
        {"two characters a second, the line feed counted",
         2,
         {{0, ""}, {0.5, "春"}, {0.5, "春。"}, {1, "春。\n駅"}, {10, "春。\n駅裏"}}},
        // A character due exactly at a frame shows on that frame, not the next.
        {"sixty a second on a 60 Hz clock", 60, {{1.0 / 60, "春"}, {1.0 / 60, "春。"}}},
    };
    for (const auto& c : cases) {
        TextReveal reveal;
        reveal.start(text, c.speed);
        for (const Step& step : c.steps) {
            reveal.step(step.seconds);
            EXPECT_EQ(reveal.getShownText(), step.shown) << c.name << " after " << step.seconds;
        }
        // Checked once, after the last step; the 60 Hz case stops at two of five characters, so it
        // must still be appearing.
        EXPECT_EQ(reveal.isAppearing(), c.speed > 0 && reveal.getShownText() != text) << c.name;
    }
}

TEST(TextRevealTest, ShowAllEndsTheAppearing) {
    TextReveal reveal;
    reveal.start("三十分前", 1);
    reveal.step(1);
    EXPECT_TRUE(reveal.isAppearing());
    reveal.showAll();
    EXPECT_FALSE(reveal.isAppearing());
    EXPECT_EQ(reveal.getShownText(), "三十分前");
}

} // namespace
