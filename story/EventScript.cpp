#include "story/EventScript.h"

#include "core/ScriptPages.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

#include <algorithm>

namespace {

const std::string& pageEnd = ScriptPages::PAGE_END;
const std::string& pageStart = ScriptPages::PAGE_START;

} // namespace

EventScript EventScript::createFromText(const std::string& text) {
    EventScript script;
    // Walks the chunks and lines by offset rather than through splitString so every kept line knows
    // where it stood; the pieces kept are exactly those the splitting rule keeps. Every byte is looked
    // at once: the line number moves on with each break passed, and a line's end is searched only
    // inside its chunk, so a long file costs no more than its length.
    int lineNumber = 1;
    size_t chunkStart = 0;
    while (chunkStart < text.size()) {
        size_t chunkEnd = text.find(pageEnd, chunkStart);
        if (chunkEnd == std::string::npos)
            chunkEnd = text.size();
        size_t lineStart = chunkStart;
        while (lineStart < chunkEnd) {
            auto lineEnd = std::find(text.begin() + long(lineStart), text.begin() + long(chunkEnd), '\n');
            size_t length = size_t(lineEnd - text.begin()) - lineStart;
            if (chunkEnd - chunkStart > 1 && length > 1)
                script.addLine(text.substr(lineStart, length), lineNumber);
            lineStart += length + 1;
            lineNumber += lineEnd == text.begin() + long(chunkEnd) ? 0 : 1;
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
        pages.emplace_hint(pages.end(), pageCounter, Page())->second.markerLineNumber = lineNumber;
        return;
    }
    // Pages only grow at the end: the page being filled is the last one, or page 0 is not made yet.
    if (pages.empty() || pages.rbegin()->first != pageCounter)
        pages.emplace_hint(pages.end(), pageCounter, Page());
    pages.rbegin()->second.lines.push_back({text, lineNumber});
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
