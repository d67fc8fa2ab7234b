#pragma once

#include <set>
#include <string>

// The pages of one script the player has seen, kept in the store (PlayerProgress::getReadPages),
// so a replay, or a route seen again after a travel on the time line, knows which pages were read.
class ReadPages {
public:
    // The pages stored for the script; entries that are not page numbers are dropped.
    static ReadPages load(const std::string& scriptName);

    bool contains(int page) const { return pages.contains(page); }
    // Remembers the page and writes the list at once when it is new.
    void add(int page);

private:
    std::string scriptName;
    std::set<int> pages;
};
