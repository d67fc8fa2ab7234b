/*
 * Looks up message texts and level values from the rows of ExternalShareTables. The level rows are
 * copied into maps when the shared instance is first requested, while messages are searched in
 * place, so getSystemMessageText works without an instance. Its text passes through formatMessage,
 * which replaces the placeholders: "%d年に転移しますか？" with the argument 1999 becomes "1999年に転移しますか？".
 */
#include "framework/ExternalShareManager.h"

#include "engine/base/Log.h"
#include "framework/ExternalShareTables.h"

namespace {

constexpr const char* logTag = "ExternalShareManager";
constexpr const char* unknownMessageText = "retVal";

ExternalShareManager* sharedInstance = nullptr;

int readLevel(const std::map<int, int>& table, int level) {
    auto found = table.find(level);
    return found == table.end() ? 0 : found->second;
}

// Fills "%d" and "%s" from the arguments in order; the catalogue is ours, but its arguments come from
// callers, so a short list must not read past its end.
std::string formatMessage(int id, const char* text, const VariantList* args) {
    std::string result;
    size_t next = 0;
    bool reportedMissing = false;
    // Each call moves next forward, so "%d" and "%s" draw on one shared sequence. A shortage is
    // logged once per message, however many arguments are lacking.
    auto takeArgument = [&]() -> const Variant* {
        if (args && next < args->size())
            return &(*args)[next++];
        if (!reportedMissing)
            engine::Log::format(logTag, "message %d has more placeholders than arguments", id);
        reportedMissing = true;
        return nullptr;
    };
    for (const char* c = text; *c; ++c) {
        // A '%' before any other character, or at the end of the text, is copied as it stands.
        // Reading c[1] stays in bounds because *c is not the terminator.
        if (*c != '%' || (c[1] != 'd' && c[1] != 's' && c[1] != '%')) {
            result += *c;
            continue;
        }
        // Steps onto the kind letter; the loop's own increment then passes it.
        char kind = *++c;
        if (kind == '%') {
            result += '%';
        } else if (const Variant* argument = takeArgument()) {
            result += kind == 'd' ? std::to_string(argument->asInt()) : argument->asString();
        } else if (kind == 'd') {
            result += '0';
        }
    }
    return result;
}

} // namespace

ExternalShareManager* ExternalShareManager::sharedManager() {
    if (!sharedInstance) {
        sharedInstance = new ExternalShareManager();
        sharedInstance->fillTables();
    }
    return sharedInstance;
}

void ExternalShareManager::fillTables() {
    // If a level were listed twice, the later row would win; for messages the first match wins.
    for (const ExternalShareTables::LevelRow& row : ExternalShareTables::getMaterialFuelRows())
        levelTable[row.level] = row.value;
    for (const ExternalShareTables::LevelRow& row : ExternalShareTables::getAmplifierCostRows())
        amplifierCostTable[row.level] = row.value;
}

std::string ExternalShareManager::getSystemMessageText(int id, const VariantList* args) {
    for (const ExternalShareTables::MessageRow& row : ExternalShareTables::getMessageRows())
        if (row.id == id)
            return formatMessage(id, row.text, args);
    return unknownMessageText;
}

int ExternalShareManager::getLevelValue(int level) const {
    return readLevel(levelTable, level);
}

int ExternalShareManager::getAmplifierCost(int level) const {
    return readLevel(amplifierCostTable, level);
}
