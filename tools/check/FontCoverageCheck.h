#pragma once

#include "core/ContentProblem.h"

#include <string>
#include <vector>

// The fonts carry only the characters the game's texts use (tools/fonts/make_fonts.py cuts them), so a
// master line with a new character would draw a gap. Names, at its file and line, each character of
// the masters (csv/) that the packaged system font or a packaged bitmap font (app_fonts/) lacks.
// Reads the fonts and masters through the resources folder the engine reads; fonts that do not parse
// are left to the font check.
class FontCoverageCheck {
public:
    static std::vector<ContentProblem> check(const std::string& folder);
};
