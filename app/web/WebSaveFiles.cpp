#include "app/web/WebSaveFiles.h"

#include "core/SaveFileShelf.h"

#include <emscripten.h>
#include <string>

namespace {

// The page's script (pre.js) does the browser's part.
EM_JS(void, offerFile, (const char* path, const char* name),
      { Module.orvantaOfferFile(UTF8ToString(path), UTF8ToString(name)); });
EM_JS(void, pickFile, (const char* path), { Module.orvantaPickFile(UTF8ToString(path)); });
EM_JS(void, keepQueuedImport, (), { Module.orvantaSaveDataFolder(); });

} // namespace

// Called by the page's script once the picked file is written at the path it was given (picked), or
// when the player closed the picker without a file.
extern "C" EMSCRIPTEN_KEEPALIVE void orvanta_save_file_picked(int picked) {
    SaveFileShelf::answerPick(picked != 0);
    if (picked)
        keepQueuedImport();
}

void WebSaveFiles::install() {
    SaveFileShelf::installPlayerFiles(
        {[](const std::string& path, const std::string& name) { offerFile(path.c_str(), name.c_str()); },
         [](const std::string& path) { pickFile(path.c_str()); }});
}
