#pragma once

#include "engine/base/Variant.h"

#include <map>
#include <string>
#include <vector>

// The value types every part of the game passes around, named once so game code uses them unqualified.

using engine::Variant;
using engine::VariantList;
using engine::VariantMap;

// A view's creation parameter: text key → pointer at a value owned by the creator, valid only while the
// creating call runs (the view copies what it needs during its set-up).
using ViewParamMap = std::map<std::string, void*>;

// One line of a master CSV file as its fields in file order, and a whole file as its lines.
using MasterRow = std::vector<std::string>;
using MasterTable = std::vector<MasterRow>;
