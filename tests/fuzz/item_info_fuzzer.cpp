// The host's item-information text ("productId#any#price" entries joined by "@") as the store answers it.
#include "FuzzInput.h"
#include "core/VelmGlobalData.h"
#include "engine/io/DataFolder.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TemporaryFolder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process, and before the first VelmGlobalData call, so that the data and
    // resource folders already point at the temporary one.
    static bool prepared = [] {
        FuzzInput::silenceLog();
        std::string folder = engine::TemporaryFolder::create("orvanta-fuzz-item").value_or("/tmp");
        engine::DataFolder::setOverride(folder);
        engine::FileUtils::getInstance()->setResourceRoot(folder);
        return true;
    }();
    (void)prepared;
    FuzzInput input(data, size);
    VelmGlobalData::setPurchaseBillingItemInfo(input.takeRest());
    // Entries are cut at '@', so one inside a price would mean that two entries had run together.
    for (const auto& [count, price] : VelmGlobalData::getPurchaseBillingItemInfo())
        FuzzInput::check(price.find('@') == std::string::npos, "a price is one entry's field");
    return 0;
}
