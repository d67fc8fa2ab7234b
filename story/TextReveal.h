#pragma once

#include <string>

// A page's text as the reader shows it: whole at once, or a character at a time at the player's chosen
// speed. The event view starts it with each page, steps it every frame and draws what it shows; a tap
// while it grows shows the rest. No scene code.
class TextReveal {
public:
    // A new page: the whole text when charactersPerSecond is 0 or less, else nothing yet.
    void start(const std::string& text, double charactersPerSecond);
    // Lets the frame's time pass: the shown part grows by the speed.
    void step(double seconds);
    void showAll() { shown = total; }
    bool isAppearing() const { return shown < total; }
    // The characters shown so far (line feeds count as characters).
    std::string getShownText() const;

private:
    std::string text;
    int total = 0;
    int shown = 0;
    double elapsed = 0;
    double speed = 0;
};
