#include "platform/AdModule.h"

namespace {

// Stands in until the program installs its module (the desktop program installs the desktop one, as it
// does the host activity), so that the game's calls always have somewhere to go.
class AbsentAdModule : public AdModule {
public:
    void setTestMode(bool) override {}
    void registerSpotInline(const std::string&, const std::string&, const std::string&) override {}
    void registerSpotFullScreen(const std::string&, const std::string&, const std::string&) override {}
    void show(const std::string&) override {}
    void show(const std::string&, int, int, int, bool) override {}
};

std::unique_ptr<AdModule>& installed() {
    static std::unique_ptr<AdModule> module = std::make_unique<AbsentAdModule>();
    return module;
}

} // namespace

AdModule* AdModule::getInstance() {
    return installed().get();
}

void AdModule::setInstance(std::unique_ptr<AdModule> module) {
    installed() = module ? std::move(module) : std::make_unique<AbsentAdModule>();
}
