/*
 * Opens the lock file in a data folder, takes an flock on it without waiting, and hands the
 * descriptor to an object whose destructor closes it and so ends the hold. The file stays behind,
 * since only the lock on it counts.
 */
#include "engine/io/DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::string& folder, std::string* error) {
    const std::string path = folder + "/" + lockFileName;
    // The lock belongs to the open file, so without O_CLOEXEC a program started from this one
    // could inherit the descriptor and keep the folder locked.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) {
        if (error)
            *error = "cannot lock the data folder " + folder + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close() may change errno.
        const int reason = errno;
        ::close(descriptor);
        if (error)
            *error = reason == EWOULDBLOCK
                         ? "the data folder " + folder + " is in use by another orvanta"
                         : "cannot lock the data folder " + folder + ": " + std::strerror(reason);
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(descriptor));
}

DataFolderLock::~DataFolderLock() {
    ::close(descriptor);
}

} // namespace engine
