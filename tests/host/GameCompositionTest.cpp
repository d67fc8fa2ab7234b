/*
 * Asks the hooks built by GameComposition for a child scene by id and checks the concrete type of
 * the result, including that unknown ids match neither scene.
 */
#include "host/GameComposition.h"

#include "engine/base/Ref.h"
#include "game/GameMainScene.h"
#include "story/EventScene.h"

#include <gtest/gtest.h>

namespace {

// The root's factory makes the game's two scenes for their ids and nothing for any other.
TEST(GameCompositionTest, TheRootGetsTheMainAndEventScenesByIdAndNothingElse) {
    const struct {
        int id;
        bool mainScene;
        bool eventScene;
    } cases[] = {
        {RootScene::mainGameSceneId, true, false},
        {RootScene::eventSceneId, false, true},
        {0, false, false},
        {3, false, false},
        {-1, false, false},
    };
    RootScene::Hooks hooks = GameComposition::createRootHooks();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        BaseScene* made = hooks.createChildScene(c.id);
        // A dynamic_cast of null gives null, so ids without a scene pass both checks.
        EXPECT_EQ(dynamic_cast<GameMainScene*>(made) != nullptr, c.mainScene);
        EXPECT_EQ(dynamic_cast<EventScene*>(made) != nullptr, c.eventScene);
        // The factory hands over a reference, which is given back here.
        if (made)
            made->release();
    }
}

} // namespace
