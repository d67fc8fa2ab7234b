#include "core/GameApplication.h"

#include "core/GameStore.h"
#include "core/VelmGlobalData.h"
#include "core/VelmUtil.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/GLView.h"
#include "engine/scene/Scene.h"

namespace {

constexpr const char* viewName = "Orvanta";
// The frame of a view this launch has to create itself (a desktop run without a window of its own).
constexpr engine::Size defaultFrameSize(540, 960);

constexpr engine::Size designResolution(320, 480);
constexpr engine::Size smallResourceSize(320, 480);
constexpr engine::Size mediumResourceSize(768, 1024);
constexpr engine::Size largeResourceSize(1536, 2048);

// How much finer the pictures of a resource size are than the design: the smaller of the two ratios.
float getResourceScale(const engine::Size& resource) {
    float widthRatio = resource.width / designResolution.width;
    float heightRatio = resource.height / designResolution.height;
    return widthRatio > heightRatio ? heightRatio : widthRatio;
}

// Chosen by the frame width alone: a tall narrow frame takes the pictures of its width class.
float getContentScaleFactor(float frameWidth) {
    if (frameWidth > mediumResourceSize.width)
        return getResourceScale(largeResourceSize);
    if (frameWidth > smallResourceSize.width)
        return getResourceScale(mediumResourceSize);
    return getResourceScale(smallResourceSize);
}

} // namespace

void GameApplication::initGLContextAttrs() {
    engine::GLContextAttrs attributes;
    attributes.redBits = 8;
    attributes.greenBits = 8;
    attributes.blueBits = 8;
    attributes.alphaBits = 8;
    attributes.depthBits = 24;
    attributes.stencilBits = 8;
    engine::GLView::setGLContextAttrs(attributes);
}

bool GameApplication::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    if (!view) {
        view = engine::GLView::createWithFrameSize(viewName, defaultFrameSize);
        director->setOpenGLView(view);
    }

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60);
    if (hooks.startAdvertisements)
        hooks.startAdvertisements();

    view->setDesignResolutionSize(designResolution.width, designResolution.height,
                                  engine::ResolutionPolicy::NO_BORDER);
    director->setContentScaleFactor(getContentScaleFactor(view->getFrameSize().width));

    writeFirstRunDefaults();

    // Creating the root scene is what first builds the global game state and loads the masters.
    director->runWithScene(hooks.createFirstScene ? hooks.createFirstScene() : engine::Scene::create());
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    // The welcome back at the next start measures the absence from here.
    GameStore::setTime(SavedKey::LAST_SEEN_DATE, VelmUtil::getCurrentTime32());
    if (hooks.onEnterBackground)
        hooks.onEnterBackground();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->startAnimation();
    if (hooks.onEnterForeground)
        hooks.onEnterForeground();
}

void GameApplication::writeFirstRunDefaults() {
    // A missing, zero or negative flag is a first run. The flag goes first and every write is flushed
    // on its own, so a launch cut short in here keeps what it wrote and does not start over.
    if (GameStore::getInt(SavedKey::GAME_INIT) != 0)
        return;
    GameStore::setInt(SavedKey::GAME_INIT, 1);
    VelmGlobalData::setArchive(1, 1);
    GameStore::setInt(SavedKey::REVIEW_ALERT_COUNT, 0);
    GameStore::setInt(SavedKey::CURRENT_MONEY, 0);
    GameStore::setInt(SavedKey::CURRENT_EXP, 0);
    GameStore::setInt(SavedKey::CURRENT_DIVERGENCE, 0);
    GameStore::setInt(SavedKey::CURRENT_ROUTE_ID, 0);
    VelmGlobalData::setRoute(0);
    VelmGlobalData::saveEventInfoForCrossScene(1, 2, VelmGlobalData::createEventFileName(0, 2));
    GameStore::setInt({SavedKey::FOUND_PRODUCT_LIST, 1}, 1);
    GameStore::setInt({SavedKey::PURCHAED_PRODUCT_LIST, 1}, 1);
}
