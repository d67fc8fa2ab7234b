#pragma once

#include <memory>
#include <string>

namespace engine {

// An exclusive hold on a data folder for as long as the object lives, so that two programs never play on
// one store (each would play the events the other stored). It is an flock on "orvanta.lock" in the folder:
// the kernel lets go when the process ends in any way, a kill included, so a crash never leaves a folder
// locked.
class DataFolderLock {
public:
    static constexpr const char* lockFileName = "orvanta.lock";

    // Null, with one line in *error naming the folder, when another process holds it or the lock file
    // cannot be made.
    static std::unique_ptr<DataFolderLock> acquire(const std::string& folder, std::string* error = nullptr);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int descriptor) : descriptor(descriptor) {}

    int descriptor;
};

} // namespace engine
