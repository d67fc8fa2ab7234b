#pragma once

#include "app/CommandLine.h"

// --export-save FILE and --import-save FILE: the program opens the data folder's store as the game
// would (holding the folder's lock, so a running game is never changed under it), transfers the save
// with SaveTransfer, prints one line and quits.
class SaveTransferCommand {
public:
    // 0 when the transfer succeeded, else 1 (the line says why).
    static int run(const CommandLine::Options& options);
};
