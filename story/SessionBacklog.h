#pragma once

#include <deque>
#include <string>
#include <vector>

// The lines read since the game started, event by event, each event headed by its title: what the
// backlog shows. Kept in memory only (a new start begins an empty one). Main thread only.
class SessionBacklog {
public:
    struct Line {
        std::string speaker;
        std::string text;
        bool operator==(const Line&) const = default;
    };
    struct Event {
        std::string title;
        std::vector<Line> lines;
    };

    // The backlog draws every line it holds as a label when it opens: the oldest events give way.
    static constexpr size_t maxEvents = 20;

    // Opens the section the next lines go to, titled as the player knows the script.
    static void startEvent(const std::string& scriptName);
    // Adds to the newest section (opening an untitled one when there is none).
    static void addLine(const Line& line);
    static const std::deque<Event>& getEvents();
    // Forgets everything, as a new start does.
    static void clear();

    // "2031年 雨の街に響く歌" for a route's script ("e1_enter.txt", "e1_start.txt"), else the file's name.
    static std::string describeScript(const std::string& scriptName);
};
