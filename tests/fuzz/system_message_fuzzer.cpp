// The system-message formatter with any id and any arguments a caller could hand it.
#include "FuzzInput.h"
#include "framework/ExternalShareManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool silenced = (FuzzInput::silenceLog(), true);
    (void)silenced;
    FuzzInput input(data, size);
    int id = input.takeByte();
    VariantList arguments;
    while (!input.isEmpty()) {
        // The rest of the input reads as a run of arguments with a kind byte before each value: a
        // byte of 6 picks kind 2, a double that any nonzero integer puts far past the int range.
        uint8_t kind = input.takeByte() % 4;
        if (kind == 0)
            arguments.push_back(Variant(input.takeInt()));
        else if (kind == 1)
            arguments.push_back(Variant(input.takeText('\0')));
        else if (kind == 2)
            arguments.push_back(Variant(double(input.takeInt()) * 1e30));
        else
            arguments.push_back(Variant(VariantList{Variant(input.takeInt())}));
    }
    // An even id passes the list and an odd one passes null.
    bool withArguments = id % 2 == 0;
    ExternalShareManager::getSystemMessageText(id, withArguments ? &arguments : nullptr);
    return 0;
}
