#pragma once

#include "core/VelmTypes.h"

#include <string>

// Reads a view's creation parameter, a ViewParamMap whose values point at the creator's Variants. Every
// view's set-up goes through here, so a missing map, a missing key and a null value pointer all read as
// "not given" in one place.
class ViewParam {
public:
    // `params` is the untyped parameter a view factory receives: null or a ViewParamMap*.
    // The Variant stays the creator's and is valid only during the creating call.
    static const Variant* find(const void* params, const std::string& key);
    static bool has(const void* params, const std::string& key) { return find(params, key) != nullptr; }
    static int getInt(const void* params, const std::string& key, int fallback = 0);
    static float getFloat(const void* params, const std::string& key, float fallback = 0);
    static std::string getString(const void* params, const std::string& key,
                                 const std::string& fallback = "");
};
