#pragma once

#include "core/ContentProblem.h"
#include "core/VelmTypes.h"

#include <vector>

// Measures the tutorial master's texts against the windows that show them: a dialog row's title and
// message lines across the screen-wide dialog, a text tutorial's page lines from their left margin to
// the edge of the framed window or of the small picture window. Uses the game's font through the
// resources folder the engine reads; without a font it measures nothing. Problems name
// "csv/tutorial_master.csv" by its rows.
class TutorialTextCheck {
public:
    static std::vector<ContentProblem> check(const MasterTable& tutorialTable);
};
