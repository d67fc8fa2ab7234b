/*
 * Draws one material bubble and runs it through two phases, floating and picked, chosen each frame
 * by the picked flag. While floating, a phase counter moves the bubble around its base position; a
 * pick replaces that with a timed fade and rise and counts frames to the report and the removal.
 * setPos has to give the base position before frames run, since the floating and the rise are both
 * measured from it.
 */
#include "game/HuntMaterialView.h"

#include "core/GameRandom.h"
#include "core/Masters.h"
#include "core/VelmCallBack.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/action/FadeTo.h"
#include "engine/action/MoveTo.h"
#include "engine/action/Spawn.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "framework/ExternalShareManager.h"
#include "framework/ViewFactory.h"
#include "framework/ViewHelper.h"
#include "framework/ViewParam.h"
#include "game/GameViewEvents.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* bubbleBackground = "Images/common/material_bg_fukidashi_bg.png";
constexpr const char* bubbleFrame = "Images/common/material_bg_fukidashi_frame.png";
constexpr const char* nameFont = "app_fonts/material_font.fnt";
constexpr float nameSize = 0.8f;

// The floating cycle: up for 60 frames, down for 60, at rest until frame 130.
constexpr int riseEnd = 59;
constexpr int fallEnd = 119;
constexpr int cycleEnd = 130;
// Sixty steps up make 60 × 0.05 = 3 design units, and sixty steps down bring the bubble back.
constexpr float floatStep = 0.05f;
// Position k starts up to 190·k frames late, in steps of 10·k, so the bubbles never bob together.
constexpr int phaseDraws = 20;
constexpr int phaseStep = -10;

constexpr float pickDuration = 0.3f;
constexpr float pickRise = 10;

} // namespace

HuntMaterialView::HuntMaterialView() {
    setTag(viewTag);
}

HuntMaterialView* HuntMaterialView::createWithParamParent(void* param, VelmCallBack* parent) {
    auto* view = new HuntMaterialView();
    return ViewFactory::finishCreation(view, view->setUp(param, parent));
}

bool HuntMaterialView::setUp(void* param, VelmCallBack* parent) {
    parentCallBack = parent;
    slot = ViewParam::getInt(param, "indexNumber");
    materialId = ViewParam::getInt(param, "materialId");

    const Material& material = Masters::shared().getMaterial(materialId);
    fuel = ExternalShareManager::sharedManager()->getLevelValue(material.level);
    // The phase starts at zero or below: a draw of 7 for position 2 gives 7 × 2 × -10 = -140, so
    // that bubble waits 140 frames at its base. Position 0 starts at once whatever the draw.
    floatPhase = GameRandom::nextBelow(phaseDraws) * slot * phaseStep;
    setSize(engine::Size(100, 40));

    for (const char* picture : {bubbleBackground, bubbleFrame})
        if (engine::Sprite* sprite =
                ViewHelper::createSimpleSprite(picture, engine::Size(100, 50), engine::Vec2(0, 40), false))
            addChild(sprite);

    const std::string name = material.name.getShown();
    if (engine::Label* label =
            ViewHelper::createBMLabel(name, nameFont, engine::Color3B{0, 0, 0}, nameSize)) {
        label->setHorizontalAlignment(engine::TextHAlignment::CENTER);
        addChild(label);
        ViewHelper::setCenter(label, 50, 20);
    }
    return true;
}

void HuntMaterialView::setPos(const engine::Vec2& p) {
    basePos = p;
    ViewHelper::setCenter(this, p.x, p.y);
    setLocalZOrder(-int(std::trunc(p.y)));
}

void HuntMaterialView::setSize(const engine::Size& size) {
    viewSize = size;
    ViewHelper::setContentSize(this, size.width, size.height);
}

void HuntMaterialView::onFrame(unsigned) {
    if (picked)
        stepAfterPick();
    else
        stepFloat();
}

void HuntMaterialView::returnToField() {
    // The actions must stop first, or an unfinished fade and rise would go on changing the opacity
    // and position set below. The float phase is kept, so the motion resumes where the pick broke
    // it off.
    stopAllActions();
    picked = false;
    pickCounter = 0;
    setOpacity(255);
    setPos(basePos);
}

void HuntMaterialView::stepFloat() {
    if (floatPhase >= 0 && floatPhase <= riseEnd)
        floatOffset.y += floatStep;
    else if (floatPhase > riseEnd && floatPhase <= fallEnd)
        floatOffset.y -= floatStep;
    ++floatPhase;
    ViewHelper::setOrigin(this, basePos.x + floatOffset.x, basePos.y + floatOffset.y, true);
    // Phases 120 to 130 move nothing, so a cycle takes 131 frames; clearing the offset also drops
    // the rounding error of the float steps.
    if (floatPhase > cycleEnd) {
        floatPhase = 0;
        floatOffset = engine::Vec2(0, 0);
    }
}

void HuntMaterialView::stepAfterPick() {
    // The parent may call returnToField inside the report and set the counter back to 0, so
    // nothing here relies on the counter after that call.
    ++pickCounter;
    if (pickCounter == reportFrame && parentCallBack)
        parentCallBack->eventFromView(GameViewEvents::MATERIAL_PICKED, this);
    else if (pickCounter == removeFrame)
        removeFromParent();
}

bool HuntMaterialView::onPicked() {
    if (picked)
        return false;
    picked = true;
    pickCounter = 0;
    // With picked set, onFrame no longer calls stepFloat, which would put the bubble back near its
    // base each frame and undo the rise.
    runAction(engine::Spawn::create({
        engine::FadeTo::create(pickDuration, 0),
        engine::MoveTo::create(pickDuration, ViewHelper::getScalePos(basePos.x, basePos.y + pickRise)),
    }));
    return true;
}
