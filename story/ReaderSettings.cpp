/*
 * Reads each reading option from the store over the struct's own defaults, turning stored integers
 * into flags and seconds.
 */
#include "story/ReaderSettings.h"

#include "core/GameStore.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"

namespace {

int readInt(SavedKey key, int fallback) {
    return GameStore::getInt(key, fallback);
}

} // namespace

ReaderSettings ReaderSettings::load() {
    ReaderSettings settings;
    settings.textSpeed = readInt(SavedKey::TEXT_SPEED, settings.textSpeed);
    settings.autoAdvance = readInt(SavedKey::AUTO_ADVANCE, 0) != 0;
    // The delay is stored in whole milliseconds: the default of 1.5 seconds is passed as 1500 and
    // divided back by 1000.
    int delayMs = readInt(SavedKey::AUTO_ADVANCE_DELAY, int(settings.autoAdvanceDelay * 1000));
    settings.autoAdvanceDelay = delayMs / 1000.0;
    settings.skipReadPages = readInt(SavedKey::SKIP_READ_PAGES, 0) != 0;
    settings.largeText = readInt(SavedKey::TEXT_SIZE, 0) != 0;
    settings.highContrastWindow = readInt(SavedKey::HIGH_CONTRAST_WINDOW, 0) != 0;
    return settings;
}
