/*
 * Checks that the desktop ad module turns its calls into records and log lines. A registration
 * keeps the spot with its kind, and a later show notes whether that spot was registered for the
 * same kind. A show without a match is recorded and logged like the others, with a mark, so a
 * caller sees no failure.
 */
#include "host/DesktopAdModule.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class DesktopAdModuleTest : public ::testing::Test {
protected:
    DesktopAdModule module;
    // Made after the module, so lines from the module's own construction are not among those
    // compared.
    testing_support::LogCapture log;
};

TEST_F(DesktopAdModuleTest, RecordsAndLogsTheRootScenesCallsInOrder) {
    module.setTestMode(false);
    module.registerSpotInline("31210", "222010", "560010");
    module.registerSpotFullScreen("31210", "222010", "560011");
    module.registerSpotFullScreen("31210", "222010", "560012");
    // The call with five arguments shows an inline spot, the one with the id alone a full-screen
    // spot. The numbers are type, horizontal and vertical alignment, and the flag appears as 1 in
    // the log.
    module.show("560010", 1, 1, 0, true);
    module.show("560012");

    EXPECT_FALSE(module.isTestMode());
    ASSERT_EQ(module.getRegistrations().size(), 3u);
    const DesktopAdModule::Registration& banner = module.getRegistrations()[0];
    EXPECT_EQ(banner.kind, DesktopAdModule::SpotKind::INLINE);
    EXPECT_EQ(banner.publisherId, "31210");
    EXPECT_EQ(banner.mediaId, "222010");
    EXPECT_EQ(banner.spotId, "560010");
    EXPECT_EQ(module.getRegistrations()[2].kind, DesktopAdModule::SpotKind::FULL_SCREEN);

    ASSERT_EQ(module.getShows().size(), 2u);
    const DesktopAdModule::Show& bannerShow = module.getShows()[0];
    EXPECT_TRUE(bannerShow.isInline);
    EXPECT_EQ(
        (std::vector<int>{bannerShow.type, bannerShow.horizontalAlignment, bannerShow.verticalAlignment}),
        (std::vector<int>{1, 1, 0}));
    EXPECT_TRUE(bannerShow.flag);
    EXPECT_TRUE(bannerShow.isRegistered);
    EXPECT_FALSE(module.getShows()[1].isInline);
    EXPECT_TRUE(module.getShows()[1].isRegistered);

    // Compares the whole list, so a line too many or out of order fails as well.
    EXPECT_EQ(log.getLines(),
              (std::vector<std::string>{
                  "AdModule: test mode off",
                  "AdModule: registered inline spot 560010 (publisher 31210, media 222010)",
                  "AdModule: registered full-screen spot 560011 (publisher 31210, media 222010)",
                  "AdModule: registered full-screen spot 560012 (publisher 31210, media 222010)",
                  "AdModule: show inline spot 560010 (type 1, horizontal 1, vertical 0, flag 1)",
                  "AdModule: show full-screen spot 560012",
              }));
}

TEST_F(DesktopAdModuleTest, ShowingASpotNotRegisteredForThatKindIsRecordedAndSaidNeverFails) {
    module.registerSpotInline("31210", "222010", "560010");
    // 560010 is registered, but as an inline spot, so showing it full-screen counts as not
    // registered. 999999 has no registration of either kind.
    module.show("560010");
    module.show("999999", 1, 1, 0, true);

    ASSERT_EQ(module.getShows().size(), 2u);
    EXPECT_FALSE(module.getShows()[0].isRegistered);
    EXPECT_FALSE(module.getShows()[1].isRegistered);
    EXPECT_EQ(
        log.getLines().back(),
        "AdModule: show inline spot 999999 (type 1, horizontal 1, vertical 0, flag 1) (not registered)");
    // Index 0 holds the registration's line, so the first show is at 1.
    EXPECT_EQ(log.getLines()[1], "AdModule: show full-screen spot 560010 (not registered)");
}

} // namespace
