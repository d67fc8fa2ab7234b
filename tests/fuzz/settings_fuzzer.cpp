// The build's settings as the environment can override them.
#include "FuzzInput.h"
#include "core/GameSettings.h"

#include <cstdlib>
#include <cstring>

namespace {

// One "NAME=value" buffer per variable, handed to putenv once and rewritten in place for each input:
// setenv keeps every value it was ever given, which would grow without end over millions of inputs.
struct Variable {
    const char* name;
    char text[4200];
};

Variable variables[] = {
    {"ORVANTA_AD_PUBLISHER_ID", {}},
    {"ORVANTA_AD_MEDIA_ID", {}},
    {"ORVANTA_AD_BANNER_SPOT_ID", {}},
    {"ORVANTA_AD_MENU_FULL_SCREEN_SPOT_ID", {}},
    {"ORVANTA_AD_EVENT_FULL_SCREEN_SPOT_ID", {}},
    {"ORVANTA_STORE_PAGE_URL", {}},
    {"ORVANTA_AD_PAGE_URL", {}},
};

void setVariable(Variable& variable, const std::string& value) {
    size_t nameLength = std::strlen(variable.name);
    size_t room = sizeof variable.text - nameLength - 2;
    std::memcpy(variable.text, variable.name, nameLength);
    variable.text[nameLength] = '=';
    // An environment value ends at its first NUL byte.
    std::strncpy(variable.text + nameLength + 1, value.c_str(), room);
    variable.text[sizeof variable.text - 1] = '\0';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool prepared = [] {
        FuzzInput::silenceLog();
        for (Variable& variable : variables) {
            setVariable(variable, "");
            putenv(variable.text);
        }
        return true;
    }();
    (void)prepared;
    FuzzInput input(data, size);
    for (Variable& variable : variables)
        setVariable(variable, input.takeText('\n'));
    GameSettings settings = GameSettings::readFromEnvironment();
    FuzzInput::check(settings.adPublisherId.size() == 5 && settings.adMediaId.size() == 6,
                     "identifiers keep their shape");
    return 0;
}
