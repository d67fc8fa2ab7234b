#include "story/TextEventView.h"

#include "engine/base/Log.h"

TextEventView* TextEventView::createWithParamParent(void*, VelmCallBack*) {
    engine::Log::write("TextEventView", "TextEventView is not in this build");
    return nullptr;
}

void TextEventView::eventFromView(const char*, void*) {}
