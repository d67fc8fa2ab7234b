// A master CSV file as the game loads it from the resources folder, then looked up and sorted.
#include "FuzzInput.h"
#include "core/VelmUtil.h"
#include "engine/io/FileUtils.h"
#include "engine/io/TemporaryFolder.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// A resources folder of this process's own, made once.
const std::string& getResourceFolder() {
    // The static initialiser runs on the first input only, and sets the resource root before the
    // first table is loaded.
    static const std::string folder = [] {
        std::string made = engine::TemporaryFolder::create("orvanta-fuzz-csv").value_or("/tmp");
        engine::FileUtils::getInstance()->setResourceRoot(made);
        FuzzInput::silenceLog();
        return made;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& folder = getResourceFolder();
    FuzzInput input(data, size);
    int id = input.takeInt();
    // Columns 0 to 11 are tried whatever the file holds, so sorting can be asked for a column that
    // a row lacks.
    int column = input.takeByte() % 12;
    bool ascending = input.takeByte() & 1;
    {
        // The inner block closes the stream, so the bytes are on disk before loadSomeCSV opens the
        // file. Truncating removes what a longer earlier input left behind.
        std::ofstream out(folder + "/master.csv", std::ios::binary | std::ios::trunc);
        std::string text = input.takeRest();
        out.write(text.data(), std::streamsize(text.size()));
    }
    MasterTable table = VelmUtil::loadSomeCSV("master.csv");
    MasterRow row = VelmUtil::getArrayFromMasteArrayById(id, table);
    // An empty row means the id was not found; otherwise its first field must read as that id.
    FuzzInput::check(row.empty() || VelmUtil::getIntFromText(row[0]) == id, "the found row has the id");
    MasterTable sorted;
    VelmUtil::sortInfoArray(table, column, ascending, &sorted);
    FuzzInput::check(sorted.size() == table.size(), "sorting keeps every row");
    return 0;
}
