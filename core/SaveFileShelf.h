#pragma once

#include "core/SaveTransfer.h"

#include <string>
#include <vector>

// Where the settings panel puts and finds save files, and the import it leaves for the next start.
// A running game keeps much of the save in memory and writes it back, so the panel never replaces the
// store under it: it checks the file and queues it, and the program imports it at its next start,
// before anything reads the store.
//
// On the desktop the shelf is the data folder: the export is written there as exportFileName and an
// import is read from there under the same name. The web build's download and file picker go in this
// class alone: exportForPlayer and queueImportForPlayer are the seam.
class SaveFileShelf {
public:
    static constexpr const char* exportFileName = "orvanta.save";
    static constexpr const char* pendingImportFileName = "orvanta-import.pending";

    // Called by the program once the store is open: remembers the folder and the keys kept beside the
    // game's, then imports a queued file (one log line either way; the queued file is removed, or kept
    // as ".refused" when it was refused).
    static void setUp(const std::string& dataFolder, std::vector<std::string> otherKnownKeys);

    static SaveTransfer::Outcome exportForPlayer();
    // Checks the file on the shelf and, when it may enter the store, queues it for the next start.
    static SaveTransfer::Outcome queueImportForPlayer();
    static std::string getExportPath();
};
