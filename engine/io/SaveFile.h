#pragma once

#include "engine/io/UserDefault.h"

#include <string>
#include <vector>

namespace engine {

// The portable save file: every row of the settings store as plain text with a format version and a
// checksum, so a player can carry the game to another machine and a damaged or foreign copy is refused
// before it changes anything.
//
// Lines end in "\n":
//   orvanta-save 1
//   integer KEY VALUE     decimal, 64-bit
//   text KEY VALUE        '%', spaces and control bytes written as %XX (in the key too)
//   crc32 XXXXXXXX        CRC-32 of every byte before this line, eight lower-case hexadecimal digits
class SaveFile {
public:
    static constexpr int formatVersion = 1;

    static std::string write(const std::vector<UserDefault::Row>& rows);
    // The body (the version line and the row lines) followed by the checksum line that covers it.
    static std::string seal(const std::string& body);

    // The rows of a file, or the one phrase that says why it is refused (version, checksum, a bad line).
    struct ReadResult {
        std::vector<UserDefault::Row> rows;
        std::string error;
        bool isValid() const { return error.empty(); }
    };
    // A file whose lines end in "\r\n" (carried through a tool that writes them so) reads as the same
    // file with "\n", and the checksum's hexadecimal digits may be upper-case.
    static ReadResult read(const std::string& contents);
    // The text with its control bytes written as %XX, so that a key shown in a message stays on its one
    // line and whole (a forged line break or a NUL in a file's key shows as what it is).
    static std::string escapeControlBytes(const std::string& text);
};

} // namespace engine
