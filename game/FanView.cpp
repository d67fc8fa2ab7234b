#include "game/FanView.h"

FanView::FanView() { setTag(viewTag); }
FanView* FanView::createWithParam(void*) { return nullptr; }
std::string FanView::getImageFile(int, int) { return ""; }
void FanView::changeImage(int) {}
void FanView::execBoost(bool) {}
void FanView::onFrameCallBack(unsigned, double) {}
bool FanView::setUp(void*) { return true; }
