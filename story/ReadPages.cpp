/*
 * Loads one script's read pages from the user defaults as a list of texts, and writes the whole
 * list back in rising order whenever a new page is added.
 */
#include "story/ReadPages.h"

#include "core/SavedKeys.h"
#include "core/VelmUtil.h"

#include <vector>

ReadPages ReadPages::load(const std::string& scriptName) {
    ReadPages read;
    read.key = std::string(SavedKeys::READ_PAGES) + scriptName;
    std::vector<std::string> stored;
    VelmUtil::getValueFromUserDefault(read.key, VelmUtil::KIND_TEXT_LIST, &stored);
    // The event player counts pages from 1, so an entry that reads as 0 or less is dropped.
    for (const std::string& entry : stored)
        if (int page = VelmUtil::getIntFromText(entry); page > 0)
            read.pages.insert(page);
    return read;
}

void ReadPages::add(int page) {
    if (!pages.insert(page).second)
        return;
    std::vector<std::string> entries;
    for (int number : pages)
        entries.push_back(std::to_string(number));
    VelmUtil::setValueToUserDefault(key, &entries, VelmUtil::KIND_TEXT_LIST);
}
