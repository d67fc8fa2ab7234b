#pragma once

#include <span>

// The data behind ExternalShareManager, kept in one place for whoever edits it: the system message
// catalogue (texts shown by number) and the two tables indexed by level. ExternalShareTables.cpp is the
// data file; nothing else holds these values.
class ExternalShareTables {
public:
    // One system message. "%d" takes the next integer argument, "%s" the next text argument, "%%" is a
    // percent sign.
    struct MessageRow {
        int id;
        const char* text;
    };
    // One level's value in a level table.
    struct LevelRow {
        int level;
        int value;
    };

    static std::span<const MessageRow> getMessageRows();
    // The fuel one material of a level yields.
    static std::span<const LevelRow> getMaterialFuelRows();
    // The fuel cost of raising the emotion amplifier from a level.
    static std::span<const LevelRow> getAmplifierCostRows();
};
