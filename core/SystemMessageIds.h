#pragma once

// The ids of the system messages (ExternalShareManager::getSystemMessageText), named once. These are not
// the rows of the tutorial master (TutorialIds): message 9 is not row 9.
namespace SystemMessageIds {

// The power-up screen's note when no module is left to install.
inline constexpr int NO_MODULE_LEFT = 2;
// The module installation dialog: its title, and its message with the fuel cost.
inline constexpr int MODULE_TITLE = 3;
inline constexpr int MODULE_MESSAGE = 4;
// The amplifier dialog: its title, and its message with the fuel cost.
inline constexpr int AMPLIFIER_TITLE = 5;
inline constexpr int AMPLIFIER_MESSAGE = 6;
// The product detail view after a module was installed.
inline constexpr int MODULE_INSTALLED = 7;
// The time-travel dialog: its title with the year, and its message.
inline constexpr int TRAVEL_TITLE = 8;
inline constexpr int TRAVEL_MESSAGE = 9;
// The boost dialog: its title and its message.
inline constexpr int BOOST_TITLE = 10;
inline constexpr int BOOST_MESSAGE = 11;
// The program's notices about the saved state: writes refused (a full disk), the data folder gone while
// playing or the store replaced by another file, and a damaged store replaced with the number of settings
// read back from it.
inline constexpr int SAVE_FAILED_TITLE = 20;
inline constexpr int SAVE_FAILED_MESSAGE = 21;
inline constexpr int DATA_FOLDER_GONE_TITLE = 22;
inline constexpr int DATA_FOLDER_GONE_MESSAGE = 23;
inline constexpr int STORE_RECOVERED_TITLE = 24;
inline constexpr int STORE_RECOVERED_MESSAGE = 25;
inline constexpr int STORE_REPLACED_MESSAGE = 26;

} // namespace SystemMessageIds
