/*
 * Turns the untyped parameter of a view event into a typed value. The integer and text readers
 * share one check for null and type, while the list reader casts directly, because a list arrives
 * as a bare VariantList and not inside a Variant.
 */
#include "framework/ViewEventParam.h"

#include "engine/base/Log.h"

namespace {
constexpr const char* logTag = "ViewEventParam";

const Variant* readVariant(const char* eventName, const void* param, Variant::Type type, const char* what) {
    // The cast itself checks nothing: param must really point at a Variant before getType means
    // anything.
    const auto* value = static_cast<const Variant*>(param);
    if (!value || value->getType() != type) {
        engine::Log::format(logTag, "%s without %s; ignored", eventName, what);
        return nullptr;
    }
    return value;
}
} // namespace

bool ViewEventParam::readInt(const char* eventName, const void* param, int* out) {
    const Variant* value = readVariant(eventName, param, Variant::Type::INTEGER, "an integer");
    // On failure out keeps its earlier value, so the caller has to test the result.
    if (value)
        *out = value->asInt();
    return value != nullptr;
}

bool ViewEventParam::readText(const char* eventName, const void* param, std::string* out) {
    const Variant* value = readVariant(eventName, param, Variant::Type::STRING, "a text");
    if (value)
        *out = value->asString();
    return value != nullptr;
}

const VariantList* ViewEventParam::readList(const char* eventName, const void* param) {
    const auto* list = static_cast<const VariantList*>(param);
    if (!list || list->empty()) {
        engine::Log::format(logTag, "%s without a list; ignored", eventName);
        return nullptr;
    }
    return list;
}
