#include "OffscreenSceneTest.h"
#include "core/SavedKeyTable.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/scene/Scene.h"
#include "support/ScreenshotComparison.h"
#include "timetravel/InfoView.h"

#include <gtest/gtest.h>
#include <string>

// The information window over the packaged story as a player far into it sees it: every route and
// ending of the masters found, one route current, so the header lists its bands and the time line shows the
// routes around it with their notes, both branch figures and the ending marks. A choice text too long for
// its column or a title that runs into the next one shows here. To remake the reference, run with
// ORVANTA_UPDATE_SCREENSHOTS=1 and look at the picture before committing it.

namespace {

using namespace engine;

const std::string referenceFolder = ORVANTA_TEST_FIXTURES "/app";

class StoryTimeLineScreenshotTest : public OffscreenSceneTest, public ::testing::WithParamInterface<int> {
protected:
    StoryTimeLineScreenshotTest() : OffscreenSceneTest(Size(540, 960)) {}
};

// Route 5 branches three ways (one to an ending), routes 9 and 11 two ways (11 to an ending and to the last
// stage), the last stage to two endings.
TEST_P(StoryTimeLineScreenshotTest, EveryRouteFoundWithTheCurrentOneInView) {
    for (const MasterRow& row : VelmUtil::loadSomeCSV("csv/route_master.csv"))
        VelmGlobalData::setRoute(VelmUtil::getColumnInt(row, 0));
    Variant route(GetParam());
    VelmUtil::setValueToUserDefault(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), &route,
                                    VelmUtil::KIND_INTEGER);
    SilentParent* parent = SilentParent::create();
    // Where every scene of the game stands: on the visible area's origin.
    parent->setPosition(Director::getInstance()->getVisibleOrigin());
    harness->getScene()->addChild(parent);
    InfoView* view = InfoView::createWithParamParent(nullptr, parent);
    ASSERT_NE(view, nullptr);
    parent->addChild(view);
    harness->stepSeconds(0.5);
    testing_support::expectMatchesScreenshot(target->readPixels(),
                                             "story_time_line_route" + std::to_string(GetParam()),
                                             referenceFolder, ORVANTA_APP_TEST_OUTPUT);
}

INSTANTIATE_TEST_SUITE_P(PackagedStory, StoryTimeLineScreenshotTest, ::testing::Values(5, 9, 11, 60));

} // namespace
