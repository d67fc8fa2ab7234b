#pragma once

// The native-event names the root scene routes, named once: a native event is a category and a result
// joined by "_" ("InAppPurchase_GetInfoSuccess"). The texts are shared with the host activity and must
// never change.
namespace NativeEvents {

inline constexpr const char* SEPARATOR = "_";

inline constexpr const char* IN_APP_PURCHASE = "InAppPurchase";
inline constexpr const char* AD_MOVIE = "AdMovie";

// Answers to the item-information request.
inline constexpr const char* GET_INFO_SUCCESS = "GetInfoSuccess";
inline constexpr const char* GET_INFO_TIME_OUT = "GetInfoTimeOut";
inline constexpr const char* GET_INFO_IS_INVALID = "GetInfoIsInvalid";
inline constexpr const char* FAILED_GET_INFO = "FailedGetInfo";
// An earlier purchase the store restores; the data is its store product id.
inline constexpr const char* RECOVER_PURCHASE = "RecoverPurchase";

// Purchase results, forwarded to the boost shop.
inline constexpr const char* PURCHASE_SUCCESS = "PurchaseSuccess";
inline constexpr const char* FAILED_PURCHASE = "FailedPurchase";
inline constexpr const char* PURCHASE_TIME_OUT = "PurchaseTimeOut";
inline constexpr const char* CANCEL_PURCHASE = "CancelPurchase";
// The host has no store to buy from (a web page).
inline constexpr const char* PURCHASE_UNAVAILABLE = "PurchaseUnavailable";
// Rewarded-movie results, forwarded to the boost shop; AdFailed or AdClosed ends every attempt.
inline constexpr const char* AD_WATCHED = "AdWatched";
inline constexpr const char* AD_SKIPPED = "AdSkipped";
inline constexpr const char* AD_FAILED = "AdFailed";
inline constexpr const char* AD_CLOSED = "AdClosed";
inline constexpr const char* AD_CANNOT_SHOW = "AdCannotShow";

} // namespace NativeEvents
