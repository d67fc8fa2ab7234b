/*
 * Turns a press into an event for the shop, and turns the shop's onWatchedEvent into a one-time
 * refresh on the next frame.
 */
#include "platform/AdMovieWatchButtonView.h"

#include "core/PlayerProgress.h"
#include "core/SoundFiles.h"
#include "core/VelmCallBack.h"
#include "core/VelmSoundManager.h"
#include "framework/ImageFiles.h"
#include "framework/ViewEvents.h"
#include "framework/ViewFactory.h"

AdMovieWatchButtonView* AdMovieWatchButtonView::createWithParamParent(void* params, VelmCallBack* parent) {
    auto* view = new AdMovieWatchButtonView();
    return ViewFactory::finishCreation(view, view->setUp(params, parent));
}

bool AdMovieWatchButtonView::setUp(void*, VelmCallBack* parent) {
    CoolDownButtonView::setUp(parent, {ImageFiles::BOOST_ITEM_BY_AD, PlayerProgress::getLastMovieTime,
                                       coolDownSeconds, engine::Vec2(77, 32), "動画を見て獲得"});
    watchedPending = false;
    return true;
}

void AdMovieWatchButtonView::onFrameCallBack() {
    updateCountdown();
    if (!watchedPending)
        return;
    watchedPending = false;
    // While the button is ready, updateCountdown does nothing, so this fresh read of the stored
    // watch time is what starts the wait. Read in the same second, it shows "09 : 00".
    initDrawInfo();
    VelmSoundManager::playGlobalSoundDirectly(SoundFiles::PURCHASE);
}

void AdMovieWatchButtonView::onReadyPressed() {
    if (parentCallBack)
        parentCallBack->eventFromView(ViewEvents::START_AD_MOVIE_EVENT, nullptr);
}
