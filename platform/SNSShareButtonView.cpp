/*
 * Offers the share that earns a boost item and notices when that item has been granted. A ready
 * press tells the parent and hands the share request on; the frame callback polls the global state
 * until it reports a grant, then redraws the button and tells the parent. The press and the grant
 * meet only in that stored state.
 */
#include "platform/SNSShareButtonView.h"

#include "core/GameSettings.h"
#include "core/PlayerProgress.h"
#include "core/VelmCallBack.h"
#include "core/VelmGlobalData.h"
#include "framework/ImageFiles.h"
#include "framework/ViewEvents.h"
#include "framework/ViewFactory.h"
#include "platform/VelmTweet.h"

namespace {

constexpr const char* shareText = "頼む…アプリをやって俺達の解散を防いでくれ！ #オルヴァンタ";

} // namespace

SNSShareButtonView* SNSShareButtonView::createWithParamParent(void* params, VelmCallBack* parent) {
    auto* view = new SNSShareButtonView();
    return ViewFactory::finishCreation(view, view->setUp(params, parent));
}

bool SNSShareButtonView::setUp(void*, VelmCallBack* parent) {
    return CoolDownButtonView::setUp(parent,
                                     {ImageFiles::BOOST_ITEM_BY_TWEET, PlayerProgress::getLastShareGrantTime,
                                      coolDownSeconds, engine::Vec2(70, 28), "シェアして獲得"});
}

void SNSShareButtonView::onFrameCallBack() {
    updateCountdown();
    // The global state grants the item, stores the grant time and tells the root scene.
    if (!VelmGlobalData::pollingShareBoost())
        return;
    // Has to follow the successful poll: setUp gave the base the function that reads the grant
    // time, and the poll has just stored a new one.
    initDrawInfo();
    if (parentCallBack)
        parentCallBack->eventFromView(ViewEvents::SNS_DONE, nullptr);
}

void SNSShareButtonView::onReadyPressed() {
    if (parentCallBack)
        parentCallBack->eventFromView(ViewEvents::SNS_BUTTON, nullptr);
    VelmTweet::execSpecialTweet(shareText, ImageFiles::GAME_ICON,
                                GameSettings::getInstance().storePageUrl.c_str(), 0);
}
