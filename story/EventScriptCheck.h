#pragma once

#include "core/ContentProblem.h"
#include "core/VelmTypes.h"
#include "story/MessageLayout.h"

#include <string>
#include <vector>

namespace engine {
class BMFontConfiguration;
}

// Checks event scripts the way the game plays them: the game's own loader and tag parser cut the file,
// the packaged font measures the dialogue, and the masters under the same resources folder say which
// products and route groups exist. Used by orvanta-check for every script and by the event preview
// after each reload. Reads through engine::FileUtils, so the resources folder is the engine's current
// resource root. Main thread only (the font faces are shared with the game's labels).
class EventScriptCheck {
public:
    // What one script holds, for the checker's summary line.
    struct Counts {
        int files = 0;
        int pages = 0;
        int lines = 0;
        int words = 0;
    };

    // Reads the product and stage masters and opens the fonts; missing masters leave those checks
    // without data (product ids and TERMS groups are then not confirmed).
    EventScriptCheck();

    // The findings for "events/<eventFileName>", in line order; `shownPath` is how problems name the file.
    std::vector<ContentProblem> checkFile(const std::string& eventFileName, const std::string& shownPath,
                                          Counts* counts = nullptr) const;

    // One script's findings with a fresh checker, for the event preview's reload.
    static std::vector<ContentProblem> checkOneFile(const std::string& eventFileName);

    // The message window and the name plate, in design units, as the event view lays them out: dialogue
    // in the system font at 16.5 from x 15 to the window's inner edge at 312, three lines a page; the
    // speaker name at 14, centred on a plate 124 units wide. At the larger text size (largeMessageLayout)
    // the lines wrap; a page whose rows outrun that window is read in parts, which is noted as a warning.
    // One message for each character of `text` the bitmap font `fontFile` lacks, each once:
    // "<what> shows U+E000, which app_fonts/tm_font.fnt lacks".
    static std::vector<std::string> findMissingBitmapGlyphs(const std::string& text,
                                                            const engine::BMFontConfiguration& font,
                                                            const std::string& fontFile,
                                                            const std::string& what);

    static constexpr float messageFontSize = normalMessageLayout.fontSize;
    static constexpr float messageLineWidth = normalMessageLayout.lineWidth;
    static constexpr int messageLinesPerPage = normalMessageLayout.rowsPerWindow;
    static constexpr float speakerFontSize = 14.0f;
    static constexpr float speakerNameWidth = 118.0f;

    const MasterTable& getProductTable() const { return productTable; }
    const MasterTable& getStageTable() const { return stageTable; }

private:
    MasterTable productTable;
    MasterTable stageTable;
};
