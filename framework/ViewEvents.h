#pragma once

// The view-event names the framework sends or routes, named once. Receivers compare them byte for byte;
// the texts must never change. The parameter kind of each is fixed and noted beside it.
namespace ViewEvents {

// integer Variant: a tutorial or message id (shown once / every time)
inline constexpr const char* TUTORIAL_EVENT = "onTutorialEvent";
inline constexpr const char* DIALOG_MSG = "onDialogMsg";
// no parameter; the root takes them and does nothing
inline constexpr const char* LOCK_BOTTOM_TAB = "lockBottomTab";
inline constexpr const char* UNLOCK_BOTTOM_TAB = "unLockBottomTab";
inline constexpr const char* TEXT_TUTORIAL_DONE_PREPARE = "onTextTutorialDonePrepare";
inline constexpr const char* DISABLE_IGNORE_BUTTON_TAP = "DisableIgnoreButtonTap";
// dialog answer: a VariantList [dialog id, context]
inline constexpr const char* TUTORIAL_DIALOG_DONE = "onTutorialDialogDone";
inline constexpr const char* TUTORIAL_DIALOG_DONE_WITH_YES = "onTutorialDialogDoneWithYes";
inline constexpr const char* COMMON_DIALOG_DONE = "onCommonDialogDone";
inline constexpr const char* COMMON_DIALOG_DONE_WITH_YES = "onCommonDialogDoneWithYes";
// as sent by the text tutorial
inline constexpr const char* TEXT_TUTORIAL_DONE = "onTextTutorialDone";
// no parameter: the global state granted the boost item of a share
inline constexpr const char* SHARE_BOOST_DONE = "onShareBoostDone";
// no parameter: ask the store for the purchase items' information again
inline constexpr const char* UPDATE_PURCHASE_ITEM_INFO = "updatePurchaseItemInfo";
// no parameter: put the bottom banner up again (the main scene, back from the background)
inline constexpr const char* DRAW_BOTTOM_BANNER = "drawBottomBanner";
// To the root scene from its child scene, which never needs to know the root's class:
// integer Variant: the child scene to show instead of the current one
inline constexpr const char* CHANGE_SCENE = "onChangeScene";
// VelmCallBack* (null clears): the view that hears the purchase and rewarded-movie results
inline constexpr const char* SET_SHOP_RECEIVER = "onSetShopReceiver";
// VelmCallBack*: that view leaves the tree; it hears nothing more
inline constexpr const char* SHOP_LEFT = "onShopLeft";
// no parameter: Escape on the stage asks for the settings panel
inline constexpr const char* OPEN_SETTINGS = "onOpenSettings";
// integer Variant: the fading sprite's identifier
inline constexpr const char* AUTO_FADE_SPRITE_DISAPPEARED = "onAutoFadeSpriteDisappeared";

// integer Variant: the text tutorial's new page index (1 after the first tap)
inline constexpr const char* TEXT_TUTORIAL_PAGED = "onTextTutorialPaged";
// no parameter: the boost shop closed itself
inline constexpr const char* CLOSE_PURCHASE_ITEM_VIEW = "onClosePurchaseItemView";
// no parameter: the movie button asks for a rewarded movie (to the shop, and from the shop upward)
inline constexpr const char* START_AD_MOVIE_EVENT = "onStartAdMovieEvent";
// no parameter: the share button opened the share sheet / a share's boost item was granted
inline constexpr const char* SNS_BUTTON = "onSNSButton";
inline constexpr const char* SNS_DONE = "onSNSDone";

} // namespace ViewEvents
