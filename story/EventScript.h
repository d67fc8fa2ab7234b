#pragma once

#include <map>
#include <string>
#include <vector>

// One event script cut into pages, as the event player shows it and the content checker inspects it.
// Pure data: no scene, no director, so tools can load scripts without a running game.
//
// The file is cut the way the game always has: at "</PAGE>" into chunks (chunks of 0 or 1 byte are
// skipped), each chunk at "\n" into lines (lines of 0 or 1 byte are skipped, so a lone "\r" goes), and a
// line holding "<PAGE>" anywhere starts the next page and is itself dropped. Lines before the first
// "<PAGE>" land on page 0, which the player never shows. A "\r" before "\n" stays part of its line.
class EventScript {
public:
    // One kept line and where it stood in the file (1-based), for findings that point at it.
    struct Line {
        std::string text;
        int lineNumber = 0;
    };

    // One page: its lines in file order and the file line of the "<PAGE>" marker that opened it (0 for
    // page 0, which no marker opens).
    struct Page {
        std::vector<Line> lines;
        int markerLineNumber = 0;
    };

    // Cuts a script held in memory.
    static EventScript createFromText(const std::string& text);
    // Reads "events/<eventFileName>" through the resources folder; a missing or empty file gives a
    // script without pages, and so does a name that is not bare (one log line): names come from the
    // store the host shares, so they must not point anywhere else.
    static EventScript createFromFile(const std::string& eventFileName);
    // True for a plain file name: not empty, no "/", "\\" or "..".
    static bool isBareFileName(const std::string& name);
    // "events/<eventFileName>", the packaged path of a script.
    static std::string createEventPath(const std::string& eventFileName);

    // The page's lines; a page that was never filled reads as empty.
    const Page& getPage(int number) const;
    // The page's lines as plain texts, in file order.
    std::vector<std::string> getPageLines(int number) const;
    // Every filled page by number, page 0 included when text stood before the first marker.
    const std::map<int, Page>& getPages() const { return pages; }
    // The number of the last "<PAGE>" marker: the pages the player can reach are 1 to this.
    int getPageCount() const { return pageCounter; }

private:
    void addLine(const std::string& text, int lineNumber);

    std::map<int, Page> pages;
    int pageCounter = 0;
};
