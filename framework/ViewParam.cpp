/*
 * Looks a key up in an untyped parameter map. The typed readers go through find and return their
 * fallback when it gives null, so they never dereference a missing value.
 */
#include "framework/ViewParam.h"

const Variant* ViewParam::find(const void* params, const std::string& key) {
    if (!params)
        return nullptr;
    // The cast is unchecked: params must really point at a ViewParamMap, or the lookup is
    // undefined behaviour.
    const auto& map = *static_cast<const ViewParamMap*>(params);
    auto found = map.find(key);
    return found == map.end() ? nullptr : static_cast<const Variant*>(found->second);
}

int ViewParam::getInt(const void* params, const std::string& key, int fallback) {
    const Variant* value = find(params, key);
    return value ? value->asInt() : fallback;
}

float ViewParam::getFloat(const void* params, const std::string& key, float fallback) {
    const Variant* value = find(params, key);
    return value ? value->asFloat() : fallback;
}

std::string ViewParam::getString(const void* params, const std::string& key, const std::string& fallback) {
    const Variant* value = find(params, key);
    return value ? value->asString() : fallback;
}
