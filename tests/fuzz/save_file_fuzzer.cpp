// A save file for --import-save or the settings panel, as a player could carry, edit or damage one.
#include "FuzzInput.h"
#include "engine/io/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    engine::SaveFile::ReadResult read = engine::SaveFile::read(input.takeRest());
    if (!read.isValid()) {
        FuzzInput::check(read.rows.empty(), "a refused file gives no rows");
        return 0;
    }
    // What was accepted writes a file that reads back as the same rows.
    engine::SaveFile::ReadResult again = engine::SaveFile::read(engine::SaveFile::write(read.rows));
    FuzzInput::check(again.isValid() && again.rows == read.rows, "accepted rows read back");
    return 0;
}
