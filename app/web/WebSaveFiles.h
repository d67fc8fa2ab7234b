#pragma once

// The browser's hands for the settings panel's save files (SaveFileShelf::PlayerFiles): an export is
// offered as a download, and an import comes from the browser's file picker. The picked file is
// checked and queued when the page's script has written it, and the queue is kept in IndexedDB at once.
class WebSaveFiles {
public:
    static void install();
};
