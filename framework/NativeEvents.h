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

} // namespace NativeEvents
