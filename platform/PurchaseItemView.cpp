#include "platform/PurchaseItemView.h"

#include "engine/base/Log.h"

PurchaseItemView* PurchaseItemView::createWithParamParent(void*, VelmCallBack*) {
    engine::Log::write("PurchaseItemView", "PurchaseItemView is not in this build");
    return nullptr;
}

void PurchaseItemView::eventFromView(const char*, void*) {}
