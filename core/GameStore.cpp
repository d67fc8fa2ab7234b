/*
 * Puts a kind check in front of the settings store. Each typed read or write first compares the
 * slot's kind in SavedKeyTable with the one it handles, then passes the slot's text key to the
 * matching VelmUtil operation. On a mismatch it logs, leaves the store alone, and a read returns
 * its fallback or an empty value.
 */
#include "core/GameStore.h"

#include "core/VelmUtil.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* logTag = "GameStore";

// A slot read or written as a kind it does not hold is a fault in the caller: say so, once a call.
bool holds(const SavedSlot& slot, SavedKind kind) {
    // The kind comes from the key's table entry, not from the stored value, so a mismatch shows
    // even before anything is stored.
    if (SavedKeyTable::getSpec(slot.key).kind == kind)
        return true;
    engine::Log::format(logTag, "%s is not kept as this kind; not touched", slot.getText().c_str());
    return false;
}

} // namespace

int GameStore::getInt(const SavedSlot& slot) {
    return getInt(slot, 0);
}

int GameStore::getInt(const SavedSlot& slot, int fallback) {
    Variant stored;
    // The kind is checked first, so a mismatch never reaches the store; both failures give the
    // caller the same fallback.
    if (!holds(slot, SavedKind::INTEGER) ||
        !VelmUtil::getValueFromUserDefault(slot.getText(), VelmUtil::KIND_INTEGER, &stored))
        return fallback;
    return stored.asInt();
}

void GameStore::setInt(const SavedSlot& slot, int value) {
    // A refused write returns nothing to the caller: only the log line tells, and
    // getRefusedWriteCount does not move, since the store was never asked.
    if (holds(slot, SavedKind::INTEGER))
        VelmUtil::setIntValueUserDefault(slot.getText(), value);
}

uint32_t GameStore::getTime(const SavedSlot& slot) {
    return holds(slot, SavedKind::TIME) ? VelmUtil::getTimeValueUserDefault(slot.getText()) : 0;
}

void GameStore::setTime(const SavedSlot& slot, uint32_t seconds) {
    if (holds(slot, SavedKind::TIME))
        VelmUtil::setTimeValueUserDefault(slot.getText(), seconds);
}

std::vector<std::string> GameStore::getList(const SavedSlot& slot) {
    std::vector<std::string> elements;
    // A mismatch leaves the list as it was made, empty, so callers cannot tell it from a missing
    // one.
    if (holds(slot, SavedKind::TEXT_LIST))
        VelmUtil::getValueFromUserDefault(slot.getText(), VelmUtil::KIND_TEXT_LIST, &elements);
    return elements;
}

void GameStore::setList(const SavedSlot& slot, const std::vector<std::string>& elements) {
    if (holds(slot, SavedKind::TEXT_LIST))
        VelmUtil::setValueToUserDefault(slot.getText(), &elements, VelmUtil::KIND_TEXT_LIST);
}

VariantMap GameStore::getMap(const SavedSlot& slot) {
    VariantMap map;
    if (holds(slot, SavedKind::MAP))
        VelmUtil::getValueFromUserDefault(slot.getText(), VelmUtil::KIND_MAP, &map);
    return map;
}

void GameStore::setMap(const SavedSlot& slot, const VariantMap& map) {
    if (holds(slot, SavedKind::MAP))
        VelmUtil::setValueToUserDefault(slot.getText(), &map, VelmUtil::KIND_MAP);
}

std::string GameStore::getText(const SavedSlot& slot) {
    Variant stored;
    // A time is text in the store too: read as written, it tells whether one is stored at all.
    const bool timeAsText = SavedKeyTable::getSpec(slot.key).kind == SavedKind::TIME;
    // A TIME slot skips holds, which would log and refuse it; any other kind but TEXT still ends
    // in "".
    if ((!timeAsText && !holds(slot, SavedKind::TEXT)) ||
        !VelmUtil::getValueFromUserDefault(slot.getText(), VelmUtil::KIND_TEXT, &stored))
        return "";
    return stored.asString();
}

void GameStore::setText(const SavedSlot& slot, const std::string& text) {
    Variant stored(text);
    // Unlike getText, this refuses a TIME slot: times are written through setTime alone.
    if (holds(slot, SavedKind::TEXT))
        VelmUtil::setValueToUserDefault(slot.getText(), &stored, VelmUtil::KIND_TEXT);
}

bool GameStore::has(const SavedSlot& slot) {
    // Asks only whether the key exists, with no kind check and no decoding of the value.
    return engine::UserDefault::getInstance()->hasKey(slot.getText());
}

void GameStore::remove(const SavedSlot& slot) {
    VelmUtil::removeValueFromUserDefault(slot.getText(), VelmUtil::KIND_INTEGER);
}
