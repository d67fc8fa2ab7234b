#pragma once

#include "framework/AlphaLayer.h"

#include <functional>
#include <string>

// The reader's menu over a story event, opened from the page's menu button, Escape or a right click:
// auto-advance and skip of read pages on or off for this reading, hiding the message window, the
// backlog and the settings. Each press does its one thing and closes the menu; Escape, a tap beside
// the window and the close button close it without doing anything. Every button is at least 42 design
// units high, a fingertip on a phone. Created by TextEventView. Main thread only.
class ReaderMenuView : public AlphaLayer {
public:
    // What the menu reads and asks of the event it lies over.
    struct Reader {
        std::function<bool()> isAutoAdvancing;
        std::function<bool()> isSkipping;
        std::function<void()> toggleAutoAdvance;
        std::function<void()> toggleSkip;
        std::function<void()> hideWindow;
        std::function<void()> openBacklog;
        std::function<void()> openSettings;
    };

    // Button tags; each button's text is its tag + 1000.
    static constexpr int autoButtonTag = 100;
    static constexpr int skipButtonTag = 101;
    static constexpr int hideButtonTag = 102;
    static constexpr int backlogButtonTag = 103;
    static constexpr int settingsButtonTag = 104;
    static constexpr int closeButtonTag = 105;
    static constexpr float buttonHeight = 42;
    static constexpr int viewZOrder = 1900;

    // Null (with one log line) when a function of reader is missing.
    static ReaderMenuView* createForReader(Reader reader);

    void close();

protected:
    ReaderMenuView() = default;
    bool setUp(Reader reader);

private:
    void addButton(const std::string& text, int tag, float x, float y, float width,
                   const std::function<void()>& pressed);
    void addToggleRow(const std::string& label, bool on, int tag, float y,
                      const std::function<void()>& toggle);
    // Closes the menu, then does what the button asks.
    void pressAndClose(const std::function<void()>& action);

    Reader reader;
    bool closing = false;
};
