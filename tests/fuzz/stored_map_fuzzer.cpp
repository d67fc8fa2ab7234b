// The stored map text (kind 3) and the stored list text (kind 2), as a damaged store could hold them.
#include "FuzzInput.h"
#include "core/VelmUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    std::string text = input.takeRest();
    VariantMap map = VelmUtil::unSerializeStringToHash(text);
    // Whatever was read writes back as a text that reads as the same map.
    VariantMap again = VelmUtil::unSerializeStringToHash(VelmUtil::serializeHashToString(map));
    FuzzInput::check(again.size() == map.size(), "a read map keeps its entries through a write");
    for (const auto& [key, value] : map) {
        auto found = again.find(key);
        FuzzInput::check(found != again.end() && found->second.asString() == value.asString(),
                         "a read map keeps its values through a write");
    }
    std::vector<std::string> list = VelmUtil::splitString(text, "@");
    for (const std::string& element : list)
        FuzzInput::check(element.find('@') == std::string::npos, "list elements hold no separator");
    return 0;
}
