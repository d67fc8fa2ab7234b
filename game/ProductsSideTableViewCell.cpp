#include "game/ProductsSideTableViewCell.h"

ProductsSideTableViewCell* ProductsSideTableViewCell::create() { return nullptr; }
std::string ProductsSideTableViewCell::createShownName(const std::string& name, int) { return name; }
std::string ProductsSideTableViewCell::createCostText(int) { return ""; }
void ProductsSideTableViewCell::initCell() {}
void ProductsSideTableViewCell::reDrawCell(const MasterRow&, const engine::Size&, bool) {}
void ProductsSideTableViewCell::eventFromView(const char*, void*) {}
void ProductsSideTableViewCell::drawIcon(const MasterRow&, int, bool) {}
