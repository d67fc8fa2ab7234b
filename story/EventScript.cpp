#include "story/EventScript.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <algorithm>

namespace {

const std::string pageEnd = "</PAGE>";
const std::string pageStart = "<PAGE>";

// Line breaks in text[from, to): turns a byte offset into the file's line number.
int countBreaks(const std::string& text, size_t from, size_t to) {
    return static_cast<int>(std::count(text.begin() + from, text.begin() + to, '\n'));
}

} // namespace

EventScript EventScript::createFromText(const std::string& text) {
    EventScript script;
    // Walks the chunks and lines by offset rather than through splitString so every kept line knows
    // where it stood; the pieces kept are exactly those the splitting rule keeps.
    size_t chunkStart = 0;
    while (chunkStart < text.size()) {
        size_t chunkEnd = text.find(pageEnd, chunkStart);
        if (chunkEnd == std::string::npos)
            chunkEnd = text.size();
        if (chunkEnd - chunkStart > 1) {
            int lineNumber = 1 + countBreaks(text, 0, chunkStart);
            size_t lineStart = chunkStart;
            while (lineStart < chunkEnd) {
                size_t lineEnd = text.find('\n', lineStart);
                if (lineEnd == std::string::npos || lineEnd > chunkEnd)
                    lineEnd = chunkEnd;
                if (lineEnd - lineStart > 1)
                    script.addLine(text.substr(lineStart, lineEnd - lineStart), lineNumber);
                lineStart = lineEnd + 1;
                ++lineNumber;
            }
        }
        chunkStart = chunkEnd + pageEnd.size();
    }
    return script;
}

EventScript EventScript::createFromFile(const std::string& eventFileName) {
    if (!isBareFileName(eventFileName)) {
        engine::Log::format("EventScript", "event file name \"%s\" is not a bare name; nothing played",
                            eventFileName.c_str());
        return EventScript();
    }
    return createFromText(
        engine::FileUtils::getInstance()->getStringFromFile(createEventPath(eventFileName)));
}

bool EventScript::isBareFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos &&
           name.find("..") == std::string::npos;
}

std::string EventScript::createEventPath(const std::string& eventFileName) {
    return "events/" + eventFileName;
}

void EventScript::addLine(const std::string& text, int lineNumber) {
    if (text.find(pageStart) != std::string::npos) {
        ++pageCounter;
        pages[pageCounter].markerLineNumber = lineNumber;
        return;
    }
    pages[pageCounter].lines.push_back({text, lineNumber});
}

const EventScript::Page& EventScript::getPage(int number) const {
    static const Page emptyPage;
    auto found = pages.find(number);
    return found == pages.end() ? emptyPage : found->second;
}

std::vector<std::string> EventScript::getPageLines(int number) const {
    std::vector<std::string> texts;
    for (const Line& line : getPage(number).lines)
        texts.push_back(line.text);
    return texts;
}
