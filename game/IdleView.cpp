#include "game/IdleView.h"

IdleView::IdleView() { setTag(viewTag); }
IdleView* IdleView::createWithParam(void*) { return nullptr; }
std::string IdleView::getColorName(int) { return ""; }
std::string IdleView::getImageFile(int, int) { return ""; }
void IdleView::setPos(const engine::Vec2&) {}
void IdleView::changeImage(int) {}
void IdleView::setLastStageMode() {}
void IdleView::onFrameCallBack(unsigned, double) {}
int IdleView::getIdleLength() const { return 0; }
bool IdleView::setUp(void*) { return true; }
