/*
 * Looks a path up once and turns its mode bits into a phrase; a failed lookup and a regular file
 * give the same empty answer.
 */
#include "engine/io/FileKind.h"

#include <sys/stat.h>

namespace engine {

std::string FileKind::describeIfNotRegular(const std::string& path, bool followsLinks) {
    struct stat status {};
    if ((followsLinks ? stat(path.c_str(), &status) : lstat(path.c_str(), &status)) != 0 ||
        S_ISREG(status.st_mode))
        return "";
    if (S_ISDIR(status.st_mode))
        return "a folder";
    if (S_ISFIFO(status.st_mode))
        return "a FIFO";
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return "a device";
    if (S_ISSOCK(status.st_mode))
        return "a socket";
    // Only lstat can bring a link here, since stat reports its target.
    if (S_ISLNK(status.st_mode))
        return "a link";
    return "not a regular file";
}

} // namespace engine
