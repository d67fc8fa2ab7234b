#pragma once

// The buttons of the bottom tab by the number each reports in "bottomButtonPressed". The tab's mode is
// the button whose panel is open above it, none when no panel is.
enum class BottomTabButton : int {
    none = 0,
    powerUp = 1,
    products = 2,
    info = 3,
    boost = 4,
    shop = 5,
};
