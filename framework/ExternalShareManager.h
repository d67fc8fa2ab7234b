#pragma once

#include "core/VelmTypes.h"
#include "engine/base/Ref.h"

#include <map>
#include <string>

// The system message texts, looked up by number by the dialogs of the power-up, time-travel and boost
// screens, and the two tables indexed by level: the fuel a material yields and the fuel cost of raising
// the emotion amplifier. The values live in ExternalShareTables.cpp. Main thread only.
class ExternalShareManager : public engine::Ref {
public:
    // The one instance, created with both tables on first use; it lives for the process.
    static ExternalShareManager* sharedManager();

    // The catalogue text of the id with its placeholders filled from args in order ("%d" an integer,
    // "%s" a text); args may be null for texts without placeholders. An id outside the catalogue gives
    // "retVal"; a missing argument fills in 0 or "" with a log line.
    static std::string getSystemMessageText(int id, const VariantList* args = nullptr);

    // Fuel per material of the level; 0 for a level not in the table.
    int getLevelValue(int level) const;
    // Fuel to raise the emotion amplifier from the level; 0 for a level not in the table.
    int getAmplifierCost(int level) const;

protected:
    ExternalShareManager() = default;
    ~ExternalShareManager() override = default;

private:
    void fillTables();

    std::map<int, int> levelTable;
    std::map<int, int> amplifierCostTable;
};
