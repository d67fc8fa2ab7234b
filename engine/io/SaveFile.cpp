/*
 * Turns settings rows into checksummed text and back, and refuses a text as a whole at its first
 * fault. Writing joins a version line and one escaped line per row, then appends the CRC-32 of
 * that body. Reading evens out line ends, then tests the opening word, the version and the
 * checksum in that order, and parses rows only after all three pass. Escaping holds the format
 * together: no key or text contains a raw space or line feed, so lines can be split at those bytes
 * alone.
 */
#include "engine/io/SaveFile.h"

#include <charconv>
#include <cstdio>
#include <libdeflate.h>
#include <set>

namespace engine {

namespace {

const std::string magic = "orvanta-save";
const std::string checksumTag = "crc32 ";
const char* const integerTag = "integer";
const char* const textTag = "text";

// Unsigned, so bytes from 0x80 up compare above ' ' and UTF-8 text passes through unescaped; a
// signed char would make them negative and escape them.
bool needsEscape(unsigned char byte) {
    return byte <= ' ' || byte == '%' || byte == 0x7f;
}

bool isControlByte(unsigned char byte) {
    return byte < ' ' || byte == 0x7f;
}

std::string escape(const std::string& text, bool (*needs)(unsigned char) = needsEscape) {
    std::string escaped;
    for (unsigned char byte : text) {
        if (!needs(byte)) {
            escaped += static_cast<char>(byte);
            continue;
        }
        // Room for '%', two digits and the closing NUL: a space becomes "%20".
        char code[4];
        std::snprintf(code, sizeof code, "%%%02X", byte);
        escaped += code;
    }
    return escaped;
}

int hexDigit(char digit) {
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    if (digit >= 'a' && digit <= 'f')
        return digit - 'a' + 10;
    return -1;
}

// False for a '%' without two hexadecimal digits or a byte that should have been escaped.
bool unescape(const std::string& text, std::string& plain) {
    plain.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte != '%') {
            if (needsEscape(byte))
                return false;
            plain += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%4" has size 2, so at i = 0 the test 2 >= 2
        // refuses it, while "%41" passes and gives 'A'.
        if (i + 2 >= text.size())
            return false;
        int high = hexDigit(text[i + 1]);
        int low = hexDigit(text[i + 2]);
        if (high < 0 || low < 0)
            return false;
        plain += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return true;
}

// Lines ended by "\r\n" as by "\n": a raw carriage return is never part of a line's text.
std::string withPlainLineEnds(const std::string& contents) {
    std::string plain;
    plain.reserve(contents.size());
    for (size_t i = 0; i < contents.size(); ++i)
        if (!(contents[i] == '\r' && i + 1 < contents.size() && contents[i + 1] == '\n'))
            plain += contents[i];
    return plain;
}

std::string toLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
}

// Padded to eight digits because read compares the sums as text: 0x1a2b gives "00001a2b".
std::string checksumOf(const std::string& body) {
    uint32_t crc = libdeflate_crc32(0, body.data(), body.size());
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08x", crc);
    return hex;
}

// One row line; "" when it is good, else what is wrong with it.
std::string readRow(const std::string& line, UserDefault::Row& row) {
    // Only the first two spaces split the line. A further one stays in the value, where both kinds
    // refuse it, and "text KEY " is a valid empty text.
    size_t first = line.find(' ');
    size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
    if (second == std::string::npos)
        return "it is not \"KIND KEY VALUE\"";
    const std::string kind = line.substr(0, first);
    if (!unescape(line.substr(first + 1, second - first - 1), row.key) || row.key.empty())
        return "its key is not written as the format asks";
    const std::string value = line.substr(second + 1);
    if (kind == integerTag) {
        int64_t number = 0;
        const char* end = value.data() + value.size();
        auto [stop, failure] = std::from_chars(value.data(), end, number);
        // from_chars takes a minus but no plus or leading space, and reports a number beyond 64
        // bits as a failure. The stop test catches leftovers such as the "x" in "12x".
        if (value.empty() || failure != std::errc() || stop != end)
            return "its integer value \"" + SaveFile::escapeControlBytes(value) + "\" is not a whole number";
        row.value = number;
        return "";
    }
    if (kind == textTag) {
        std::string text;
        if (!unescape(value, text))
            return "its text value is not written as the format asks";
        row.value = std::move(text);
        return "";
    }
    return "its kind \"" + SaveFile::escapeControlBytes(kind) + "\" is neither integer nor text";
}

} // namespace

// Rows keep the order given. Keys must be unique and not empty, or read will refuse the result.
std::string SaveFile::write(const std::vector<UserDefault::Row>& rows) {
    std::string body = magic + " " + std::to_string(formatVersion) + "\n";
    for (const UserDefault::Row& row : rows) {
        if (const int64_t* number = std::get_if<int64_t>(&row.value))
            body += std::string(integerTag) + " " + escape(row.key) + " " + std::to_string(*number) + "\n";
        else
            body += std::string(textTag) + " " + escape(row.key) + " " +
                    escape(std::get<std::string>(row.value)) + "\n";
    }
    return seal(body);
}

// The body must end in "\n", so that the checksum starts a line of its own; that last "\n" is
// covered by the sum too.
std::string SaveFile::seal(const std::string& body) {
    return body + checksumTag + checksumOf(body) + "\n";
}

std::string SaveFile::escapeControlBytes(const std::string& text) {
    return escape(text, isControlByte);
}

SaveFile::ReadResult SaveFile::read(const std::string& original) {
    ReadResult result;
    const std::string contents = withPlainLineEnds(original);
    size_t firstEnd = contents.find('\n');
    if (contents.compare(0, magic.size() + 1, magic + " ") != 0 || firstEnd == std::string::npos) {
        result.error = "not an Orvanta save file";
        return result;
    }
    // The matched prefix holds no "\n", so firstEnd is at least 13 and the length cannot wrap
    // below zero. For "orvanta-save 1" firstEnd is 14, which leaves one character, "1".
    const std::string version = contents.substr(magic.size() + 1, firstEnd - magic.size() - 1);
    if (version != std::to_string(formatVersion)) {
        result.error = "save format version \"" + escapeControlBytes(version) +
                       "\", this program reads version " + std::to_string(formatVersion);
        return result;
    }

    // The checksum line is the last one; everything before it is what it covers.
    if (contents.empty() || contents.back() != '\n') {
        result.error = "the file is cut short (no checksum line)";
        return result;
    }
    // Starts at size - 2 to skip the final "\n" and find the one before the last line. With only a
    // version line rfind gives npos, and adding 1 wraps it to 0, which the test against firstEnd
    // then refuses.
    size_t checksumStart = contents.rfind('\n', contents.size() - 2) + 1;
    const std::string body = contents.substr(0, checksumStart);
    const std::string checksumLine = contents.substr(checksumStart, contents.size() - 1 - checksumStart);
    if (checksumStart <= firstEnd || checksumLine.compare(0, checksumTag.size(), checksumTag) != 0) {
        result.error = "the file is cut short (no checksum line)";
        return result;
    }
    if (toLower(checksumLine.substr(checksumTag.size())) != checksumOf(body)) {
        result.error = "the checksum does not match: the file was changed or damaged";
        return result;
    }

    // Holds unescaped keys, so "a" and "%61" count as the same key.
    std::set<std::string> keys;
    size_t lineNumber = 1;
    for (size_t start = firstEnd + 1; start < checksumStart; ++lineNumber) {
        // Always found: checksumStart lies just past a "\n", so every line before it is ended. An
        // empty line reaches readRow and is refused there.
        size_t end = contents.find('\n', start);
        UserDefault::Row row;
        std::string problem = readRow(contents.substr(start, end - start), row);
        if (problem.empty() && !keys.insert(row.key).second)
            problem = "its key \"" + escapeControlBytes(row.key) + "\" came before";
        if (!problem.empty()) {
            // lineNumber is 1 at the first row, which is the file's second line, hence the 1
            // added.
            result.error = "line " + std::to_string(lineNumber + 1) + ": " + problem;
            // Drops the rows already read, so a refused file never hands over part of its
            // settings.
            result.rows.clear();
            return result;
        }
        result.rows.push_back(std::move(row));
        start = end + 1;
    }
    return result;
}

} // namespace engine
