/*
 * Turns settings text into an unsigned 32-bit time and back: store writes what createTimeString
 * gives, and read parses it by hand so that every failure ends as 0.
 */
#include "platform/StoredTime.h"

#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"

#include <cctype>
#include <limits>

namespace {

constexpr const char* logTag = "StoredTime";

} // namespace

uint32_t StoredTime::read(const std::string& key) {
    Variant stored;
    if (!VelmUtil::getValueFromUserDefault(key, VelmUtil::KIND_TEXT, &stored))
        return 0;
    const std::string text = stored.asString();
    // The decimal rule on an unsigned number: leading blanks, then the leading digits.
    size_t position = 0;
    while (position < text.size() && std::isspace(static_cast<unsigned char>(text[position])))
        ++position;
    uint64_t value = 0;
    for (; position < text.size() && std::isdigit(static_cast<unsigned char>(text[position])); ++position) {
        value = value * 10 + uint64_t(text[position] - '0');
        // Tested after each digit, so value never passes 4294967295 × 10 + 9 and cannot overflow
        // 64 bits; "4294967296" gives 0.
        if (value > std::numeric_limits<uint32_t>::max()) {
            engine::Log::format(logTag, "%s holds \"%s\", beyond any time; read as none", key.c_str(),
                                text.c_str());
            return 0;
        }
    }
    // Parsing stops at the first other character: "12x" gives 12, and text with no leading digit
    // gives 0.
    return uint32_t(value);
}

uint32_t StoredTime::now() {
    return uint32_t(VelmUtil::getCurrentTime());
}

void StoredTime::store(const std::string& key, uint32_t seconds) {
    Variant text(VelmUtil::createTimeString(seconds));
    VelmUtil::setValueToUserDefault(key, &text, VelmUtil::KIND_TEXT);
}
