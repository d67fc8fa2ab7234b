/*
 * Checks how GameSettings takes ad and store settings from environment variables. Each case sets
 * one variable, reads a new GameSettings and compares a single field with either the variable's
 * text or the default of a plainly constructed object. A malformed value leaves that default in
 * place.
 */
#include "core/GameSettings.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Sets one variable for the length of a scope.
class ScopedVariable {
public:
    // Keeps the pointer, not a copy, so the name must outlive the object; the cases pass string
    // literals.
    ScopedVariable(const char* name, const char* value) : name(name) { setenv(name, value, 1); }
    ~ScopedVariable() { unsetenv(name); }

private:
    const char* name;
};

TEST(GameSettingsTest, TheEnvironmentOverridesOnlyWellFormedValues) {
    const GameSettings defaults;
    const struct {
        const char* variable;
        const char* value;
        // A pointer to member lets one loop check a different field for each row.
        std::string GameSettings::*setting;
        bool accepted;
    } cases[] = {
        {"ORVANTA_AD_PUBLISHER_ID", "12345", &GameSettings::adPublisherId, true},
        {"ORVANTA_AD_PUBLISHER_ID", "123456", &GameSettings::adPublisherId, false},
        {"ORVANTA_AD_PUBLISHER_ID", "12a45", &GameSettings::adPublisherId, false},
        {"ORVANTA_AD_MEDIA_ID", "654321", &GameSettings::adMediaId, true},
        {"ORVANTA_AD_MEDIA_ID", "65432", &GameSettings::adMediaId, false},
        {"ORVANTA_AD_BANNER_SPOT_ID", "100001", &GameSettings::bannerSpotId, true},
        {"ORVANTA_AD_MENU_FULL_SCREEN_SPOT_ID", "100002", &GameSettings::menuFullScreenSpotId, true},
        {"ORVANTA_AD_EVENT_FULL_SCREEN_SPOT_ID", "100003", &GameSettings::eventFullScreenSpotId, true},
        {"ORVANTA_AD_EVENT_FULL_SCREEN_SPOT_ID", " 10003", &GameSettings::eventFullScreenSpotId, false},
        {"ORVANTA_STORE_PAGE_URL", "https://store.example/app?id=1", &GameSettings::storePageUrl, true},
        {"ORVANTA_STORE_PAGE_URL", "http://store.example/", &GameSettings::storePageUrl, true},
        {"ORVANTA_STORE_PAGE_URL", "javascript:alert(1)", &GameSettings::storePageUrl, false},
        {"ORVANTA_STORE_PAGE_URL", "https://", &GameSettings::storePageUrl, false},
        {"ORVANTA_AD_PAGE_URL", "https://ads.example/p.html", &GameSettings::powerUpAdPageUrl, true},
        {"ORVANTA_AD_PAGE_URL", "https://ads.example/a b", &GameSettings::powerUpAdPageUrl, false},
        {"ORVANTA_AD_PAGE_URL", "", &GameSettings::powerUpAdPageUrl, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.variable << "=" << c.value);
        // Lives until the end of this pass, so the variable is set during the read and gone before
        // the next case.
        ScopedVariable variable(c.variable, c.value);
        GameSettings settings = GameSettings::readFromEnvironment();
        // "12345" must arrive unchanged, while "123456", one digit too long for a publisher id,
        // must give the default.
        EXPECT_EQ(settings.*c.setting, c.accepted ? std::string(c.value) : defaults.*c.setting);
    }
}

} // namespace
