#pragma once

#include "core/SaveTransfer.h"

#include <functional>
#include <string>
#include <vector>

// Where the settings panel puts and finds save files, and the import it leaves for the next start.
// A running game keeps much of the save in memory and writes it back, so the panel never replaces the
// store under it: it checks the file and queues it, and the program imports it at its next start,
// before anything reads the store.
//
// On the desktop the shelf is the data folder: the export is written there as exportFileName and an
// import is read from there under the same name. A program that can hand files to the player (the
// browser: a download and a file picker) installs PlayerFiles; the export is then also offered, and an
// import comes from the file the player picks, written onto the shelf as pickedFileName.
class SaveFileShelf {
public:
    static constexpr const char* exportFileName = "orvanta.save";
    static constexpr const char* pendingImportFileName = "orvanta-import.pending";
    static constexpr const char* pickedFileName = "orvanta-picked.save";

    struct PlayerFiles {
        // Offers the file at path to the player under a name the player recognises.
        std::function<void(const std::string& path, const std::string& name)> offer;
        // Asks the player for a file and writes it at path; the program then calls answerPick.
        std::function<void(const std::string& path)> pick;
    };
    using PickListener = std::function<void(const SaveTransfer::Outcome&)>;

    // Called by the program once the store is open: remembers the folder, then imports a queued file (one log
    // line either way; the queued file is removed, or kept as ".refused" when it was refused). A store that
    // does not take writes (the preview's copy, a read-only store) leaves the queued file as it is.
    static void setUp(const std::string& dataFolder);

    // Empty hooks (the default) remove them.
    static void installPlayerFiles(PlayerFiles files);
    static bool handsFilesToPlayer();

    static SaveTransfer::Outcome exportForPlayer();
    // Checks the file on the shelf and, when it may enter the store, queues it for the next start.
    static SaveTransfer::Outcome queueImportForPlayer();
    static std::string getExportPath();
    // "orvanta-YYYY-MM-DD.save", today's local date: the name an offered export goes by.
    static std::string getOfferedName();

    // Asks the player for a file to import (PlayerFiles::pick). The answer comes later, outside any
    // frame: answerPick checks and queues the picked file as queueImportForPlayer would, removes it, and
    // tells the listener, if one still listens. One listener at a time; whoever set it withdraws it
    // before it goes away.
    static void askPlayerForImport();
    static void answerPick(bool picked);
    static void listenForPick(const void* owner, PickListener listener);
    static void stopListeningForPick(const void* owner);
};
