/*
 * Reads touch scripts into Touch records, writes records back as lines, and converts positions
 * between design units and view points. parse() and load() both end in parseText(), which feeds
 * one line at a time to parseLine(); key lines go on to parseKey(). The line parsers return the
 * problem as text, empty for success, and parseText() puts the place in front of it. toPoint() and
 * toDesignPosition() undo each other while the view's visible area stays the same.
 */
#include "app/TouchScript.h"

#include "core/ScreenLayout.h"
#include "engine/runtime/GLView.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>

namespace {

// Read in both directions: parseLine() goes from name to action, formatLine() from action to name.
// KEY has no entry because its lines have a form of their own and are handled before the table is
// searched.
constexpr struct {
    const char* name;
    TouchScript::Action action;
} actionNames[] = {
    {"down", TouchScript::Action::DOWN},
    {"move", TouchScript::Action::MOVE},
    {"up", TouchScript::Action::UP},
    {"tap", TouchScript::Action::TAP},
};

std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream words(line);
    return std::vector<std::string>(std::istream_iterator<std::string>(words),
                                    std::istream_iterator<std::string>());
}

// The whole word has to be the number: from_chars takes no plus sign, fails on a value too big for
// int, and stop == end refuses trailing characters. "12" is read as 12, while "12a", "+3" and "0"
// are refused. frame may have been changed even when the result is false.
bool readFrame(const std::string& word, int& frame) {
    const char* end = word.data() + word.size();
    auto [stop, failure] = std::from_chars(word.data(), end, frame);
    return failure == std::errc() && stop == end && frame >= 1;
}

// Accepts words such as "-3.5" and "1e2". "nan" and "inf" parse as floats too, so isfinite() is
// what keeps them out of a position.
bool readCoordinate(const std::string& word, float& value) {
    const char* end = word.data() + word.size();
#ifdef __EMSCRIPTEN__
    // The browser's C++ library reads no floats with from_chars; strtof reads the same decimal words
    // once its extras (a leading '+', hexadecimal) are ruled out.
    if (word.empty() || word.front() == '+' || word.find_first_of("xX") != std::string::npos)
        return false;
    char* stop = nullptr;
    // strtof sets errno on a range error but does not clear it on success, so an old error would
    // make a good number look bad.
    errno = 0;
    value = std::strtof(word.c_str(), &stop);
    return errno == 0 && stop == end && std::isfinite(value);
#else
    auto [stop, failure] = std::from_chars(word.data(), end, value);
    return failure == std::errc() && stop == end && std::isfinite(value);
#endif
}

// "FRAME key NAME": "" when it is one, else what is wrong with it.
std::string parseKey(const std::vector<std::string>& words, std::vector<TouchScript::Touch>& touches) {
    TouchScript::Touch touch;
    touch.action = TouchScript::Action::KEY;
    // The caller has checked that there are three words, so words[0] and words[2] exist.
    if (!readFrame(words[0], touch.frame))
        return "FRAME is a whole number from 1, not \"" + words[0] + "\"";
    std::optional<engine::KeyEvent> key = engine::KeyEvent::fromName(words[2]);
    if (!key)
        return "NAME is space, enter, escape, left, right, up, down, f11 or a letter, not \"" + words[2] +
               "\"";
    touch.key = *key;
    touches.push_back(touch);
    return "";
}

// "" when the line is a touch or nothing (comment, blank); else what is wrong with it.
std::string parseLine(std::string line, std::vector<TouchScript::Touch>& touches) {
    // Without a '#', find() gives npos and the whole line stays. "5 tap 10 20 # door" is cut to
    // its four words.
    line = line.substr(0, line.find('#'));
    // Splitting at whitespace also drops the '\r' that a file with Windows line ends keeps after
    // load()'s binary read.
    std::vector<std::string> words = splitWords(line);
    if (words.empty())
        return "";
    // Tested before the count of four, which a key line would fail. "5 key" has two words, so it
    // gets the message about the count instead.
    if (words.size() == 3 && words[1] == "key")
        return parseKey(words, touches);
    if (words.size() != 4)
        return "wants FRAME ACTION X Y, found " + std::to_string(words.size()) + " words (or FRAME key NAME)";
    TouchScript::Touch touch;
    if (!readFrame(words[0], touch.frame))
        return "FRAME is a whole number from 1, not \"" + words[0] + "\"";
    bool known = false;
    for (const auto& entry : actionNames) {
        if (words[1] == entry.name) {
            touch.action = entry.action;
            known = true;
        }
    }
    if (!known)
        return "ACTION is down, move, up or tap, not \"" + words[1] + "\"";
    // Axis 0 reads words[2] into x and axis 1 reads words[3] into y; the count checked above makes
    // both indexes valid.
    for (int axis = 0; axis < 2; ++axis) {
        float& value = axis == 0 ? touch.position.x : touch.position.y;
        if (!readCoordinate(words[2 + axis], value))
            return std::string(axis == 0 ? "X" : "Y") + " is a number of design units, not \"" +
                   words[2 + axis] + "\"";
    }
    touches.push_back(touch);
    return "";
}

// The touches of the text; false at the first bad line, with *error = where + its number + what is wrong.
bool parseText(const std::string& text, const std::string& where, std::vector<TouchScript::Touch>& touches,
               std::string* error) {
    // Filled apart and moved over only at the end, so a bad line leaves the caller's touches as
    // they were. Success replaces what they held, with an empty list if the text has only comments
    // and blanks.
    std::vector<TouchScript::Touch> read;
    std::istringstream lines(text);
    std::string line;
    // Blank and comment lines are counted too, so the number matches the one an editor shows.
    for (int number = 1; std::getline(lines, line); ++number) {
        std::string problem = parseLine(line, read);
        if (!problem.empty()) {
            if (error)
                *error = where + std::to_string(number) + ": " + problem;
            return false;
        }
    }
    touches = std::move(read);
    return true;
}

} // namespace

bool TouchScript::parse(const std::string& text, std::vector<Touch>& touches, std::string* error) {
    return parseText(text, "line ", touches, error);
}

bool TouchScript::load(const std::string& path, std::vector<Touch>& touches, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        if (error)
            *error = "cannot read touches from " + path;
        return false;
    }
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // "FILE:N: ...", the form editors jump to.
    return parseText(text, path + ":", touches, error);
}

// Frame 12, DOWN at (100.5, 40) gives "12 down 100.5 40". Coordinates keep six significant digits,
// so 1234.567 is written as 1234.57.
std::string TouchScript::formatLine(const Touch& touch) {
    if (touch.action == Action::KEY)
        return std::to_string(touch.frame) + " key " + touch.key.getName();
    const char* name = "tap";
    for (const auto& entry : actionNames)
        if (entry.action == touch.action)
            name = entry.name;
    // Ample room: a 32-bit frame takes at most 11 characters, the name 4, each coordinate 12, and
    // the spaces and the end 4 more, 43 in all.
    char line[96];
    std::snprintf(line, sizeof line, "%d %s %.6g %.6g", touch.frame, name, double(touch.position.x),
                  double(touch.position.y));
    return line;
}

// Scales first, then shifts by the layout's origin: at scale 2 with origin (10, 0), design
// position (100, 50) becomes point (210, 100). Both values are asked for on each call, so a change
// of the visible size is followed.
engine::Vec2 TouchScript::toPoint(const engine::GLView& view, const engine::Vec2& designPosition) {
    float screenScale = ScreenLayout::getScreenScale(view.getVisibleSize());
    engine::Vec2 origin = ScreenLayout::getLayoutOrigin(view.getVisibleSize(), view.getVisibleOrigin());
    return engine::Vec2(origin.x + designPosition.x * screenScale, origin.y + designPosition.y * screenScale);
}

// Takes the origin off before dividing, the reverse order of toPoint(): (210, 100) gives (100, 50)
// again. The scale must not be zero.
engine::Vec2 TouchScript::toDesignPosition(const engine::GLView& view, const engine::Vec2& point) {
    float screenScale = ScreenLayout::getScreenScale(view.getVisibleSize());
    engine::Vec2 origin = ScreenLayout::getLayoutOrigin(view.getVisibleSize(), view.getVisibleOrigin());
    return engine::Vec2((point.x - origin.x) / screenScale, (point.y - origin.y) / screenScale);
}
