#include "platform/AdModule.h"

#include "host/DesktopAdModule.h"

namespace {

std::unique_ptr<AdModule>& installed() {
    static std::unique_ptr<AdModule> module = std::make_unique<DesktopAdModule>();
    return module;
}

} // namespace

AdModule* AdModule::getInstance() {
    return installed().get();
}

void AdModule::setInstance(std::unique_ptr<AdModule> module) {
    installed() = module ? std::move(module) : std::make_unique<DesktopAdModule>();
}
