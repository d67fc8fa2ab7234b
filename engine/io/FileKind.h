#pragma once

#include <string>

namespace engine {

// What lies at a path that is read or replaced as a plain file (a save file, the queued import), in the
// words of a log line, so that a FIFO, a device or a folder is refused for what it is before anything
// opens it (opening a FIFO would wait for a writer forever).
class FileKind {
public:
    // "a folder", "a FIFO", "a device", "a socket", "a link"; "" for a regular file or nothing at path.
    // followsLinks: a link counts as what it leads to (reading through it is harmless; replacing it is
    // not).
    static std::string describeIfNotRegular(const std::string& path, bool followsLinks);
};

} // namespace engine
