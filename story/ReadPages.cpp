/*
 * Keeps a script's read pages as a set of numbers and stores them as text entries, rewriting the
 * whole list for each new page.
 */
#include "story/ReadPages.h"

#include "core/PlayerProgress.h"
#include "core/VelmUtil.h"

#include <vector>

ReadPages ReadPages::load(const std::string& scriptName) {
    ReadPages read;
    read.scriptName = scriptName;
    for (const std::string& entry : PlayerProgress::getReadPages(scriptName))
        if (int page = VelmUtil::getIntFromText(entry); page > 0)
            read.pages.insert(page);
    return read;
}

void ReadPages::add(int page) {
    // A page already in the set costs no write.
    if (!pages.insert(page).second)
        return;
    std::vector<std::string> entries;
    // The set is ordered, so pages added as 3, 1 are stored as 1, 3.
    for (int number : pages)
        entries.push_back(std::to_string(number));
    PlayerProgress::setReadPages(scriptName, entries);
}
