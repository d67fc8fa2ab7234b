// The build's settings as the environment can override them.
#include "FuzzInput.h"
#include "core/GameSettings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool silenced = (FuzzInput::silenceLog(), true);
    (void)silenced;
    static const char* const names[] = {"ORVANTA_AD_PUBLISHER_ID",
                                        "ORVANTA_AD_MEDIA_ID",
                                        "ORVANTA_AD_BANNER_SPOT_ID",
                                        "ORVANTA_AD_MENU_FULL_SCREEN_SPOT_ID",
                                        "ORVANTA_AD_EVENT_FULL_SCREEN_SPOT_ID",
                                        "ORVANTA_STORE_PAGE_URL",
                                        "ORVANTA_AD_PAGE_URL"};
    FuzzInput input(data, size);
    for (const char* name : names) {
        std::string value = input.takeText('\n');
        // An environment value cannot hold a NUL byte.
        value = value.substr(0, value.find('\0'));
        setenv(name, value.c_str(), 1);
    }
    GameSettings settings = GameSettings::readFromEnvironment();
    FuzzInput::check(settings.adPublisherId.size() == 5 && settings.adMediaId.size() == 6,
                     "identifiers keep their shape");
    return 0;
}
