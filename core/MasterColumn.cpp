/*
 * Reads single fields by position after a bounds check; broken text is built from the other two
 * readers, so a missing break column gives 0.
 */
#include "core/MasterColumn.h"

#include "core/VelmUtil.h"

std::string MasterColumn::getText(const MasterRow& row, size_t column) {
    return column < row.size() ? row[column] : std::string();
}

int MasterColumn::getInt(const MasterRow& row, size_t column) {
    return column < row.size() ? VelmUtil::getIntFromText(row[column]) : 0;
}

std::string MasterColumn::getBrokenText(const MasterRow& row, size_t textColumn, size_t breakColumn) {
    return VelmUtil::createChLineString(getText(row, textColumn), getInt(row, breakColumn));
}
