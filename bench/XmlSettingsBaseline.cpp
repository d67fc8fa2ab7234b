/*
 * Setters change only the map in memory; flush turns the whole map into one string and swaps it in
 * for the file, so its cost follows the total size of the settings, not what changed.
 */
#include "bench/XmlSettingsBaseline.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// One pass over the input, so an ampersand it inserts is not escaped again: R&D becomes R&amp;D.
void appendEscaped(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
}

} // namespace

// Reads nothing: the first flush replaces an existing file with just the values set since.
XmlSettingsBaseline::XmlSettingsBaseline(const std::string& path) : path(path) {}

void XmlSettingsBaseline::setIntegerForKey(const std::string& key, int value) {
    values[key] = Value{false, std::to_string(value)};
}

void XmlSettingsBaseline::setStringForKey(const std::string& key, const std::string& value) {
    values[key] = Value{true, value};
}

bool XmlSettingsBaseline::flush() {
    std::string document = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n";
    for (const auto& [key, value] : values) {
        document += "  <entry key=\"";
        appendEscaped(document, key);
        document += value.isText ? "\" kind=\"text\">" : "\" kind=\"integer\">";
        appendEscaped(document, value.text);
        document += "</entry>\n";
    }
    document += "</settings>\n";

    // A crash leaves either the old file or the new one, never half of each.
    const std::string temporary = path + ".tmp";
    int descriptor = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    bool isWritten =
        write(descriptor, document.data(), document.size()) == static_cast<ssize_t>(document.size());
    // The call stands left of &&, so sync and close run even after a failed write and the
    // descriptor is released.
    isWritten = fsync(descriptor) == 0 && isWritten;
    isWritten = close(descriptor) == 0 && isWritten;
    // After a failure the rename is skipped and the old file stays.
    return isWritten && std::rename(temporary.c_str(), path.c_str()) == 0;
}
