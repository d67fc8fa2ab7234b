#include "game/BottomTabView.h"

BottomTabView* BottomTabView::createWithParamParent(void*, VelmCallBack*) { return nullptr; }
void BottomTabView::onFuncButton(engine::Ref*) {}
void BottomTabView::eventFromView(const char*, void*) {}
void BottomTabView::reDrawBoostInfo() {}
void BottomTabView::execBoost() {}
void BottomTabView::onChangeMode(int, bool) {}
void BottomTabView::changeTouchableState(bool, bool) {}
float BottomTabView::getBackgroundTop(int, bool) { return 0; }
bool BottomTabView::setUp(void*, VelmCallBack*) { return true; }
