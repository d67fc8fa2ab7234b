#include "game/UpperTabView.h"

UpperTabView* UpperTabView::createWithParamParent(void*, VelmCallBack*) { return nullptr; }
std::vector<UpperTabView::BarSegment> UpperTabView::layoutBar(const std::vector<int>&, const std::vector<int>&, int) { return {}; }
void UpperTabView::reDrawFuel() {}
void UpperTabView::reDrawDate() {}
void UpperTabView::reDrawWorldLine() {}
void UpperTabView::reDrawExp() {}
void UpperTabView::addExp() {}
void UpperTabView::addWorldLinePoint(int) {}
bool UpperTabView::isExpMax() const { return false; }
void UpperTabView::changeValidState(bool, bool) {}
void UpperTabView::drawAddFuelEffect(int) {}
void UpperTabView::parseCurrentRoutDiverGence() {}
void UpperTabView::eventFromView(const char*, void*) {}
bool UpperTabView::setUp(void*, VelmCallBack*) { return true; }
