/*
 * Builds the reading settings from stored integers, with a default for each missing one; a switch
 * is on when its integer is not 0.
 */
#include "story/ReaderSettings.h"

#include "core/SavedKeys.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"

namespace {

int readInt(const char* key, int fallback) {
    Variant stored;
    return VelmUtil::getValueFromUserDefault(key, VelmUtil::KIND_INTEGER, &stored) ? stored.asInt()
                                                                                   : fallback;
}

} // namespace

ReaderSettings ReaderSettings::load() {
    ReaderSettings settings;
    settings.textSpeed = readInt(SavedKeys::TEXT_SPEED, settings.textSpeed);
    settings.autoAdvance = readInt(SavedKeys::AUTO_ADVANCE, 0) != 0;
    // Stored in whole milliseconds. The default goes in as 1.5 * 1000 = 1500 and comes out as 1500
    // / 1000.0 = 1.5.
    int delayMs = readInt(SavedKeys::AUTO_ADVANCE_DELAY, int(settings.autoAdvanceDelay * 1000));
    settings.autoAdvanceDelay = delayMs / 1000.0;
    settings.skipReadPages = readInt(SavedKeys::SKIP_READ_PAGES, 0) != 0;
    return settings;
}
