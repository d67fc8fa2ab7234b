#pragma once

#include <string>

// The few values each build supplies: the advertisement account and spot identifiers, the store page
// and the advertisement page. One place reads them: an environment variable overrides each default,
// and a value of the wrong shape is refused with a log line and the default kept.
//
//   adPublisherId          ORVANTA_AD_PUBLISHER_ID               5 digits
//   adMediaId              ORVANTA_AD_MEDIA_ID                   6 digits
//   bannerSpotId           ORVANTA_AD_BANNER_SPOT_ID             6 digits
//   menuFullScreenSpotId   ORVANTA_AD_MENU_FULL_SCREEN_SPOT_ID   6 digits
//   eventFullScreenSpotId  ORVANTA_AD_EVENT_FULL_SCREEN_SPOT_ID  6 digits
//   storePageUrl           ORVANTA_STORE_PAGE_URL                http:// or https:// address
//   powerUpAdPageUrl       ORVANTA_AD_PAGE_URL                   http:// or https:// address
struct GameSettings {
    std::string adPublisherId = "31210";
    std::string adMediaId = "222010";
    std::string bannerSpotId = "560010";
    std::string menuFullScreenSpotId = "560011";
    std::string eventFullScreenSpotId = "560012";
    // Empty: the build knows no store page, so nothing asks for a review there.
    std::string storePageUrl;
    std::string powerUpAdPageUrl = "https://orvanta.example/ads/powerup.html";

    // The settings of this run, read from the environment on the first call unless install() came
    // first. Main thread only.
    static const GameSettings& getInstance();
    // Makes these the settings of the run from now on (a test's own).
    static void install(GameSettings settings);
    // Reads the environment now.
    static GameSettings readFromEnvironment();
};
