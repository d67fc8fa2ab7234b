#include "framework/ExternalShareTables.h"

#include "core/SystemMessageIds.h"

namespace {

// Every id of SystemMessageIds. "\n" breaks a line; the full-width spaces (U+3000) of message 2 indent its
// second line.
const ExternalShareTables::MessageRow messageRows[] = {
    // The power-up screen's note when no module is left to install.
    {SystemMessageIds::NO_MODULE_LEFT, "未搭載のモジュールは\n　　現在ありません。"},
    // The module installation dialog: title, then the message with the fuel cost.
    {SystemMessageIds::MODULE_TITLE, "新規言霊モジュールを搭載しますか？"},
    {SystemMessageIds::MODULE_MESSAGE,
     "搭載の為に燃料を%d消費します。\n※搭載すると、新たな言霊を\n放出可能になります。"},
    // The amplifier dialog: title, then the message with the fuel cost.
    {SystemMessageIds::AMPLIFIER_TITLE, "感情増幅器を強化しますか？"},
    {SystemMessageIds::AMPLIFIER_MESSAGE,
     "強化すると、ファンの声援が\n更にアツイ物になって\n燃料の収集量が増えます。\n※強化の為に燃料%"
     "dを消費します。"},
    // The product detail view after a module was installed.
    {SystemMessageIds::MODULE_INSTALLED, "新たなモジュールを搭載しました"},
    // The time-travel dialog: title with the year, then the message.
    {SystemMessageIds::TRAVEL_TITLE, "%d年に転移しますか？"},
    {SystemMessageIds::TRAVEL_MESSAGE,
     "転移すると現在の進行状況を失い、\n転移先の年代から\nやり直すことになります。\n※燃料はそのままです。"},
    // The boost dialog: title, then the message.
    {SystemMessageIds::BOOST_TITLE, "加速装置を使用しますか？"},
    {SystemMessageIds::BOOST_MESSAGE, "装置を使用すると、\n数秒間たくさんの燃料が\n収穫可能になります。"},
    // The program's notices about the saved state; the recovery's message takes the number of settings.
    {SystemMessageIds::SAVE_FAILED_TITLE, "記録できませんでした"},
    {SystemMessageIds::SAVE_FAILED_MESSAGE,
     "ディスクの空きが足りず、\n進行状況を記録できません。\n空きを作ってから続けてください。"},
    {SystemMessageIds::DATA_FOLDER_GONE_TITLE, "記録先が見つかりません"},
    {SystemMessageIds::DATA_FOLDER_GONE_MESSAGE,
     "データフォルダが消えたため、\nこれからの進行状況は\n記録されません。"},
    {SystemMessageIds::STORE_REPLACED_MESSAGE,
     "記録ファイルが書きかえられ、\nこれからの進行状況は\n記録されません。"},
    {SystemMessageIds::STORE_RECOVERED_TITLE, "記録を復元しました"},
    {SystemMessageIds::STORE_RECOVERED_MESSAGE,
     "記録データの一部が読めませんでした。\n読み取れた%d件の記録で\n続きから遊べます。"},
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
