/*
 * Turns the results of an autoplay run into one JSON object and writes it to disk. The text is put
 * together by hand from small helpers for strings, lists and decimals, so key order and layout
 * stay the same from run to run. writeFile takes the whole text from toJson and reports failure by
 * its return value and an optional message.
 */
#include "app/AutoPlayReport.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// File names are bare names under events/; quotes and backslashes are escaped all the same.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

template <typename Item, typename Format> std::string list(const std::vector<Item>& items, Format format) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i)
        out += (i ? ", " : "") + format(items[i]);
    return out + "]";
}

std::string numbers(const std::vector<int>& items) {
    return list(items, [](int value) { return std::to_string(value); });
}

std::string seconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

} // namespace

std::string AutoPlayReport::toJson() const {
    std::ostringstream out;
    out << "{\n"
        << "  \"routes_reached\": " << numbers(routesReached) << ",\n"
        << "  \"endings_reached\": " << numbers(endingsReached) << ",\n"
        << "  \"events_played\": " << list(eventsPlayed, quoted) << ",\n"
        << "  \"tutorials_shown\": " << numbers(tutorialsShown) << ",\n"
        << "  \"amplifier_level\": " << amplifierLevel << ",\n"
        << "  \"modules_bought\": " << modulesBought << ",\n"
        << "  \"time_line_travels\": " << timeLineTravels << ",\n"
        << "  \"replays\": " << replays << ",\n"
        << "  \"purchases\": " << purchases << ",\n"
        << "  \"frames\": " << frames << ",\n"
        << "  \"game_seconds\": " << seconds(gameSeconds) << ",\n"
        << "  \"wall_seconds\": " << seconds(wallSeconds) << "\n"
        << "}\n";
    return out.str();
}

bool AutoPlayReport::writeFile(const std::string& path, std::string* error) const {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << toJson();
    // Closing flushes the buffer, so a failure that shows up only then, such as a full disk, still
    // reaches the test below.
    file.close();
    if (file)
        return true;
    if (error)
        *error = "cannot write the report " + path;
    return false;
}
