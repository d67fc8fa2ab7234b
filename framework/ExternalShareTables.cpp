#include "framework/ExternalShareTables.h"

namespace {

// Ids 2 to 11. "\n" breaks a line; the full-width spaces (U+3000) of message 2 indent its second line.
const ExternalShareTables::MessageRow messageRows[] = {
    // The power-up screen's note when no module is left to install.
    {2, "未搭載のモジュールは\n　　現在ありません。"},
    // The module installation dialog: title, then the message with the fuel cost.
    {3, "新規言霊モジュールを搭載しますか？"},
    {4, "搭載の為に燃料を%d消費します。\n※搭載すると、新たな言霊を\n放出可能になります。"},
    // The amplifier dialog: title, then the message with the fuel cost.
    {5, "感情増幅器を強化しますか？"},
    {6, "強化すると、ファンの声援が\n更にアツイ物になって\n燃料の収集量が増えます。\n※強化の為に燃料%"
        "dを消費します。"},
    // The product detail view after a module was installed.
    {7, "新たなモジュールを搭載しました"},
    // The time-travel dialog: title with the year, then the message.
    {8, "%d年に転移しますか？"},
    {9,
     "転移すると現在の進行状況は失い、\n転移先の年代から\nやり直すことになります。\n※燃料はそのままです。"},
    // The boost dialog: title, then the message.
    {10, "加速装置を使用しますか？"},
    {11, "装置を使用すると、\n数秒間たくさんの燃料が\n収穫可能になります。"},
};

// Levels 0 to 12; a level not listed reads 0.
const ExternalShareTables::LevelRow materialFuelRows[] = {
    {0, 0},   {1, 20},  {2, 40},  {3, 60},   {4, 80}, {5, 100}, {6, 120},
    {7, 140}, {8, 180}, {9, 200}, {10, 250}, {11, 0}, {12, 0},
};

// Levels 0 to 11; a level not listed reads 0.
const ExternalShareTables::LevelRow amplifierCostRows[] = {
    {0, 0},    {1, 100},  {2, 250},  {3, 500},  {4, 800}, {5, 1000},
    {6, 1200}, {7, 1400}, {8, 1800}, {9, 2000}, {10, 0},  {11, 0},
};

} // namespace

std::span<const ExternalShareTables::MessageRow> ExternalShareTables::getMessageRows() {
    return messageRows;
}

std::span<const ExternalShareTables::LevelRow> ExternalShareTables::getMaterialFuelRows() {
    return materialFuelRows;
}

std::span<const ExternalShareTables::LevelRow> ExternalShareTables::getAmplifierCostRows() {
    return amplifierCostRows;
}
