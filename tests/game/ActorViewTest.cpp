/*
 * Checks the dancing members and the crowd picture through what they show: picture number,
 * texture, colour and opacity. Each test stores its route id before it creates a view, because
 * pictures, rests and tints are expected to follow the stage that the fixture's two master rows
 * give that route. The tests then call onFrameCallBack themselves, so every frame number here is a
 * count of those calls.
 */
#include "GameViewSandbox.h"
#include "core/GameRandom.h"
#include "core/SavedKeyTable.h"
#include "engine/io/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "game/FanView.h"
#include "game/IdleView.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const engine::Color3B black{0, 0, 0};
const engine::Color3B white{255, 255, 255};
const engine::Color3B grey{128, 128, 128};
const engine::Color3B red{255, 0, 0};

// Route 0 on stage 4 and route 1 on stage 5: the two sides of the longer rest.
class ActorViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox.writeMaster("stage_master.csv", {"1,4,0,1,0-100,a,0", "2,5,1,2,0-100,b,0"});
    }

    // The map holds the address of the local id, so the parameters are good only until this
    // returns; the view has to read them while it is being created.
    IdleView* createMember(int memberId) {
        Variant id(memberId);
        ViewParamMap params{{"memberId", &id}};
        IdleView* member = IdleView::createWithParam(&params);
        sandbox.show(member);
        return member;
    }

    // Null both when no child carries the tag and when that child is no Sprite, so one null check
    // covers both.
    static engine::Sprite* getSprite(engine::Node* view, int tag) {
        return dynamic_cast<engine::Sprite*>(view->getChildByTag(tag));
    }

    // Tests compare the result by pointer, which holds only while the cache gives the view and the
    // test the same texture for one path.
    static engine::Texture2D* getPackagedTexture(const std::string& path) {
        return engine::TextureCache::getInstance()->addImage(path);
    }

    GameViewSandbox sandbox{{"Images/idles", "Images/fans", "Images/common"}};
};

// The frames, counted from creation, at which a member's pose changes in its first dance, and to what.
struct PoseChange {
    int frame;
    int pose;
};

// Notes the call after which the number first differs from the last one seen. The pose shown at
// the start is not recorded, and a pose that came and went within one call would go unseen.
std::vector<PoseChange> recordPoseChanges(IdleView* member, int frames) {
    std::vector<PoseChange> changes;
    int shown = member->getImageNumber();
    for (int frame = 1; frame <= frames; ++frame) {
        member->onFrameCallBack(0, 0);
        if (member->getImageNumber() != shown) {
            shown = member->getImageNumber();
            changes.push_back({frame, shown});
        }
    }
    return changes;
}

TEST_F(ActorViewTest, MembersDanceThroughTheirPosesAtTheirFrameCounts) {
    const struct {
        const char* name;
        int routeId;
        // Frames after the first rest of length L; the last change is the next dance's first pose,
        // after a rest of 40.
        std::vector<PoseChange> afterRest;
    } cases[] = {
        {"stage 4",
         0,
         {{0, 2}, {30, 4}, {50, 2}, {53, 6}, {93, 7}, {123, 1}, {153, 6}, {183, 3}, {204, 6}, {244, 2}}},
        {"stage 5 rests 30 frames longer in pose 3",
         1,
         {{0, 2}, {30, 4}, {50, 2}, {53, 6}, {93, 7}, {123, 1}, {153, 6}, {183, 3}, {234, 6}, {274, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameViewSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), c.routeId);
        IdleView* member = createMember(3);
        // The rest may be anything from 40 to 44 frames, so the expected frames are offsets from
        // the length the view reports. With a rest of 42 on stage 4 the changes fall at 42, 72, 92
        // and so on up to 286.
        int rest = member->getIdleLength();
        EXPECT_GE(rest, 40);
        EXPECT_LE(rest, 44);
        EXPECT_EQ(member->getImageNumber(), 6);

        // Ten frames more than the last expected change, so that a surplus change right after it
        // shows up as a wrong count.
        std::vector<PoseChange> changes = recordPoseChanges(member, rest + c.afterRest.back().frame + 10);
        // Has to stop the test on a mismatch, since the loop uses the index of one list in the
        // other.
        ASSERT_EQ(changes.size(), c.afterRest.size());
        for (size_t i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].frame, rest + c.afterRest[i].frame) << "change " << i;
            EXPECT_EQ(changes[i].pose, c.afterRest[i].pose) << "change " << i;
        }
        member->removeFromParent();
    }
}

TEST_F(ActorViewTest, EveryMemberShowsThePackagedPictureOfEachPose) {
    GameViewSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 0);
    // Pins one file name as a literal; the loop below takes its expected names from getImageFile
    // itself and would agree with any naming.
    EXPECT_EQ(IdleView::getImageFile(6, 6), "Images/idles/c_white_6.png");
    for (int memberId = 1; memberId <= 6; ++memberId) {
        IdleView* member = createMember(memberId);
        ASSERT_NE(getSprite(member, IdleView::shadowTag), nullptr);
        for (int pose = 1; pose <= 7; ++pose) {
            SCOPED_TRACE(IdleView::getImageFile(memberId, pose));
            member->changeImage(pose);
            engine::Texture2D* expected = getPackagedTexture(IdleView::getImageFile(memberId, pose));
            ASSERT_NE(expected, nullptr);
            EXPECT_EQ(getSprite(member, IdleView::bodyTag)->getTexture(), expected);
            EXPECT_EQ(getSprite(member, IdleView::bodyTag)->getColor(), white);
        }
    }
}

TEST_F(ActorViewTest, LastStageMembersStayBlackThroughEveryPose) {
    GameViewSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 1);
    IdleView* member = createMember(5);
    member->setLastStageMode();
    std::vector<int> posesSeen;
    // Long enough for the whole dance and too short for a second one: with a rest of 40 to 44 the
    // last pose comes at frame 314 to 318, and the pose after it is not due until 30 frames later,
    // at 344 or beyond.
    for (int frame = 0; frame < 340; ++frame) {
        member->onFrameCallBack(0, 0);
        if (posesSeen.empty() || posesSeen.back() != member->getImageNumber())
            posesSeen.push_back(member->getImageNumber());
        ASSERT_EQ(getSprite(member, IdleView::bodyTag)->getColor(), black) << "frame " << frame;
    }
    EXPECT_EQ(posesSeen, (std::vector<int>{6, 2, 4, 2, 6, 7, 1, 6, 3, 6, 2}));
}

TEST_F(ActorViewTest, TheCrowdChangesEveryTenthFrameNeverToTheSamePictureAndFreezesRedInABoost) {
    GameViewSandbox::storeInt(SavedKeyTable::getText(SavedKey::CURRENT_ROUTE_ID), 1);
    // Makes the run repeatable. The loop compares a picture only with the one before it, so no
    // sequence of pictures is written down here.
    GameRandom::seed(7);
    FanView* crowd = FanView::createWithParam(nullptr);
    sandbox.show(crowd);
    auto* sprite = getSprite(crowd, FanView::crowdTag);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), getPackagedTexture("Images/fans/fan_5_1.png"));
    EXPECT_EQ(sprite->getColor(), grey);
    EXPECT_EQ(sprite->getOpacity(), 180);

    // Frames 1–200 normal, 201–260 boosting, then normal again.
    int shown = crowd->getImageNumber();
    int frozen = 0;
    for (int frame = 1; frame <= 320; ++frame) {
        if (frame == 201) {
            crowd->execBoost(true);
            frozen = crowd->getImageNumber();
        }
        if (frame == 261)
            crowd->execBoost(false);
        crowd->onFrameCallBack(0, 0);
        SCOPED_TRACE("frame " + std::to_string(frame));
        // The boost lasts 60 frames, a multiple of ten, so the changes fall on 270, 280 and so on
        // whether the crowd's own count pauses or runs on meanwhile.
        bool boosting = frame > 200 && frame <= 260;
        if (boosting) {
            EXPECT_EQ(crowd->getImageNumber(), frozen);
            EXPECT_EQ(sprite->getColor(), red);
            // Leaves shown at the picture of frame 200, so frame 261 also proves that the end of
            // the boost swaps no picture by itself.
            continue;
        }
        EXPECT_EQ(sprite->getColor(), grey);
        bool changeFrame = frame % 10 == 0;
        EXPECT_EQ(crowd->getImageNumber() != shown, changeFrame);
        EXPECT_EQ(sprite->getTexture(),
                  getPackagedTexture(FanView::getImageFile(5, crowd->getImageNumber())));
        shown = crowd->getImageNumber();
    }
}

} // namespace
