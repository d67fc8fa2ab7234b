/*
 * Reads the build's seven settings from environment variables over the defaults in GameSettings
 * and keeps one set for the whole run. readFromEnvironment passes each variable through
 * readSetting with a shape check, and getInstance and install share the one object that
 * installed() holds.
 */
#include "core/GameSettings.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr const char* logTag = "GameSettings";

bool isDigits(const std::string& value, size_t count) {
    // The length must match exactly: with a count of 5, "31210" passes while "3121" and "312100"
    // are refused.
    if (value.size() != count)
        return false;
    for (char c : value) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// An address the browser and the web view may be given: a web scheme, something after it, and no
// blanks or control characters that could split it.
bool isWebAddress(const std::string& value) {
    size_t schemeLength = value.rfind("https://", 0) == 0 ? 8 : value.rfind("http://", 0) == 0 ? 7 : 0;
    if (schemeLength == 0 || value.size() == schemeLength)
        return false;
    // Unsigned, so that UTF-8 bytes above 0x7f do not turn negative and count as control
    // characters.
    for (unsigned char c : value) {
        if (c <= ' ' || c == 0x7f)
            return false;
    }
    return true;
}

template <typename Check> void readSetting(const char* variable, std::string* setting, Check isValid) {
    const char* value = std::getenv(variable);
    // An empty variable counts as unset: the default stays, with no log line.
    if (!value || !*value)
        return;
    if (!isValid(std::string(value))) {
        engine::Log::format(logTag, "%s is not valid; keeping %s", variable, setting->c_str());
        return;
    }
    *setting = value;
}

} // namespace

namespace {

GameSettings& installed() {
    // Built once, on first use; install() then assigns into the same object, so references from
    // getInstance stay valid and show the new values.
    static GameSettings settings = GameSettings::readFromEnvironment();
    return settings;
}

} // namespace

const GameSettings& GameSettings::getInstance() {
    return installed();
}

void GameSettings::install(GameSettings settings) {
    installed() = std::move(settings);
}

GameSettings GameSettings::readFromEnvironment() {
    GameSettings settings;
    auto digits = [](size_t count) {
        return [count](const std::string& value) { return isDigits(value, count); };
    };
    readSetting("ORVANTA_AD_PUBLISHER_ID", &settings.adPublisherId, digits(5));
    readSetting("ORVANTA_AD_MEDIA_ID", &settings.adMediaId, digits(6));
    readSetting("ORVANTA_AD_BANNER_SPOT_ID", &settings.bannerSpotId, digits(6));
    readSetting("ORVANTA_AD_MENU_FULL_SCREEN_SPOT_ID", &settings.menuFullScreenSpotId, digits(6));
    readSetting("ORVANTA_AD_EVENT_FULL_SCREEN_SPOT_ID", &settings.eventFullScreenSpotId, digits(6));
    readSetting("ORVANTA_STORE_PAGE_URL", &settings.storePageUrl, isWebAddress);
    readSetting("ORVANTA_AD_PAGE_URL", &settings.powerUpAdPageUrl, isWebAddress);
    return settings;
}
