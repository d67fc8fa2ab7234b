/*
 * Finds tutorial texts too wide for their window by measuring them in the font the engine
 * resolves. Column 1 of a row chooses the window and with it the font size and width; column 3 is
 * split into single lines, and Measure adds an error for a line that does not fit.
 */
#include "tools/check/TutorialTextCheck.h"

#include "core/VelmUtil.h"
#include "engine/render/FontFace.h"
#include "engine/render/TextLayout.h"

#include <cmath>

namespace {

const char* const tutorialFile = "csv/tutorial_master.csv";

// One kind of text and the room its window gives it, in design units.
struct TextRoom {
    const char* what;
    float fontSize;
    float width;
};

// The dialog's lines are centred on the 320-wide screen; the framed tutorial window's text starts at x 15
// and the picture window's at x 90 of a window that ends at 315.
const TextRoom dialogTitle{"the title", 18.0f, 320.0f};
const TextRoom dialogLine{"the message line", 16.0f, 320.0f};
const TextRoom framedLine{"the page line", 16.0f, 305.0f};
// The width is 315 less the starting 90; the framed window's 305 is 320 less 15.
const TextRoom pictureLine{"the page line", 14.0f, 225.0f};
constexpr int framedLayout = 1;
constexpr int dialogPresentation = 0;

class Measure {
public:
    // The font path is looked up once and reused for the whole table.
    explicit Measure(std::vector<ContentProblem>& problems)
        : problems(problems), fontPath(engine::FontFace::resolveSystemFontPath()) {}

    void check(const std::string& text, const TextRoom& room, int line) {
        // Without a font there is nothing to measure with, so no problem is added.
        if (fontPath.empty() || text.empty())
            return;
        engine::FontFace* face = engine::FontFace::get(fontPath, room.fontSize);
        if (!face)
            return;
        float width = engine::TextLayout::layOut(text, *face, {}).getTextSize().width;
        // A line exactly as wide as the room fits. The width is rounded up for the message, so
        // 305.2 reads as 306 against 305.
        if (width > room.width)
            problems.push_back({tutorialFile, line, true,
                                std::string(room.what) + " '" + text + "' is " +
                                    std::to_string(int(std::ceil(width))) + " units wide: the window holds " +
                                    std::to_string(int(room.width))});
    }

private:
    std::vector<ContentProblem>& problems;
    std::string fontPath;
};

} // namespace

std::vector<ContentProblem> TutorialTextCheck::check(const MasterTable& tutorialTable) {
    std::vector<ContentProblem> problems;
    Measure measure(problems);
    for (size_t row = 0; row < tutorialTable.size(); ++row) {
        const MasterRow& columns = tutorialTable[row];
        int line = int(row) + 1;
        if (columns.size() < 4)
            continue;
        if (VelmUtil::getColumnInt(columns, 1) == dialogPresentation) {
            measure.check(columns[2], dialogTitle, line);
            // Dialog text is split only at "+", so a hyphen in it stays part of the line.
            for (const std::string& text : VelmUtil::splitString(columns[3], "+"))
                measure.check(text, dialogLine, line);
            continue;
        }
        // Layout 1 is the framed window; any other value that gets here is measured as the picture
        // window.
        const TextRoom& room = VelmUtil::getColumnInt(columns, 1) == framedLayout ? framedLine : pictureLine;
        // Pages are split at "-" first, then lines at "+": "a+b-c" is measured as a, b and c.
        for (const std::string& page : VelmUtil::splitString(columns[3], "-"))
            for (const std::string& text : VelmUtil::splitString(page, "+"))
                measure.check(text, room, line);
    }
    return problems;
}
