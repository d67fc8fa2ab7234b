// A headless run of the engine layer, shown by ./run until the game's scenes exist: it builds a
// small scene, animates it for two seconds of frames on a manual clock, presses a button with an
// injected touch and prints what happened.
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/EventDispatcher.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"

#include <cstdio>

using namespace engine;

namespace {

// The content size is what an anchor point is measured against: for the 40 x 40 dancer, anchor
// (0.5, 0.5) falls at (20, 20), the middle of the rectangle drawn from (0, 0).
DrawNode* createBox(const Size& size, const Color4F& color) {
    DrawNode* box = DrawNode::create();
    box->drawSolidRect({0, 0}, {size.width, size.height}, color);
    box->setContentSize(size);
    return box;
}

} // namespace

int main() {
    // The director keeps a pointer to this clock, so the clock has to outlive it;
    // destroyInstance() at the end of main comes before the locals go.
    ManualClock clock;
    Director* director = Director::getInstance();
    director->setClock(&clock);
    GLView* view = GLView::createWithFrameSize("Orvanta engine demo", {1080, 1920});
    view->setDesignResolutionSize(320, 480, ResolutionPolicy::NO_BORDER);
    director->setOpenGLView(view);

    Scene* scene = Scene::create();
    director->runWithScene(scene);

    DrawNode* dancer = createBox({40, 40}, {0.9f, 0.4f, 0.6f, 1});
    dancer->setAnchorPoint({0.5f, 0.5f});
    dancer->setPosition(60, 240);
    scene->addChild(dancer);
    bool danced = false;
    // The move and the scaling share the first second, then the fade and the delay follow: 1 + 0.5
    // + 0.2 = 1.7 seconds before danced is set, which fits in the two seconds stepped below. The
    // callback holds danced by reference.
    dancer->runAction(Sequence::create({Spawn::create({MoveTo::create(1, {260, 240}), ScaleTo::create(1, 2)}),
                                        FadeTo::create(0.5f, 80), DelayTime::create(0.2f),
                                        CallFunc::create([&danced] { danced = true; })}));

    int presses = 0;
    auto* button = MenuItemSprite::create(createBox({100, 40}, {0.1f, 0.4f, 0.3f, 1}),
                                          createBox({100, 40}, {0.3f, 0.3f, 0.3f, 1}),
                                          [&presses](Ref*) { ++presses; });
    Menu* menu = Menu::createWithItem(button);
    menu->setPosition(160, 100);
    scene->addChild(menu);

    Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    std::printf("Orvanta engine demo (headless): frame 1080 x 1920, visible %g x %g at (%g, %g)\n",
                visible.width, visible.height, origin.x, origin.y);

    // Time moves only here, by one animation interval before each step, so the result doesn't
    // depend on the machine's speed.
    for (int frame = 0; frame < 120; ++frame) {
        clock.advance(director->getAnimationInterval());
        director->mainLoop();
    }
    // Both halves of the tap use touch id 0 and the menu's own position. No frame runs afterwards,
    // so presses counts only a callback made during the dispatch itself.
    director->getEventDispatcher()->dispatchTouchBegan(0, {160, 100});
    director->getEventDispatcher()->dispatchTouchEnded(0, {160, 100});

    std::printf("after %llu frames: dancer at (%g, %g), scale %g, opacity %d, sequence %s\n",
                static_cast<unsigned long long>(director->getTotalFrames()), dancer->getPositionX(),
                dancer->getPositionY(), dancer->getScale(), dancer->getOpacity(),
                danced ? "finished" : "still running");
    std::printf("button pressed %d time(s); last frame drew %zu commands\n", presses,
                director->getDrawList().getCommands().size());
    // Comes after the last use of dancer and the draw list, which the prints above still read.
    Director::destroyInstance();
    // The exit code lets a script check the run: 0 needs the finished sequence and exactly one
    // press.
    return danced && presses == 1 ? 0 : 1;
}
