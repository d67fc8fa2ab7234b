/*
 * Fills free places with materials as time passes, turns touches into picks and pays the fuel when
 * a pick is reported. The slots array says which places are taken, while the views themselves are
 * found among the layer's children. setUp comes first since it gives the layer, level and stage
 * line, and restore has to run before spawn so that the stored materials and clock are in place. A
 * picked material keeps its place until collect has succeeded.
 */
#include "game/MaterialField.h"

#include "core/GameRandom.h"
#include "core/Masters.h"
#include "core/PlayerProgress.h"
#include "core/SoundFiles.h"
#include "core/VelmGlobalData.h"
#include "core/VelmSoundManager.h"
#include "core/VelmTypes.h"
#include "core/VelmUtil.h"
#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"
#include "engine/runtime/Touch.h"
#include "framework/AutoFadeLabelView.h"
#include "framework/BaseScene.h"
#include "framework/ViewHelper.h"
#include "game/HuntMaterialView.h"

#include <cstdlib>

namespace {

constexpr const char* logTag = "MaterialField";
constexpr float fadeDuration = 0.2f;
constexpr float hitRadius = 80;
constexpr const char* fuelFont = "app_fonts/arial_bold_font.fnt";
// The fuel a material gives rises in green.
const engine::Color3B fuelColor{80, 160, 130};

bool isAllDigits(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

void MaterialField::setUp(BaseScene* owner, engine::Node* materialLayer, int stageLine, int level) {
    scene = owner;
    layer = materialLayer;
    baseY = stageLine;
    emotionLevel = level;
    for (int& flag : slots)
        flag = 0;
}

void MaterialField::restore() {
    lastMaterialAppearDate = PlayerProgress::getLastMaterialTime();
    for (const std::string& entry : PlayerProgress::getFieldEntries()) {
        std::vector<std::string> parts = VelmUtil::splitString(entry, "_");
        bool wellFormed = parts.size() == 2 && isAllDigits(parts[0]) && isAllDigits(parts[1]);
        // An entry such as 12_3 gives material 12 at position 3; a malformed one gets 0 and -1,
        // which the check below turns away. That check tests the range before it reads
        // slots[slot].
        int materialId = wellFormed ? VelmUtil::getIntFromText(parts[0]) : 0;
        int slot = wellFormed ? VelmUtil::getIntFromText(parts[1]) : -1;
        // A bad entry would make a material that can never leave, or two on one place: skip it.
        if (materialId <= 0 || slot < 0 || slot >= slotCount || slots[slot]) {
            engine::Log::format(logTag, "stored material '%s' is not a free 'id_position'; skipped",
                                entry.c_str());
            continue;
        }
        slots[slot] = 1;
        createSomeMaterial(materialId, slot, 0, false);
    }
}

void MaterialField::spawn(uint32_t now, bool boosting) {
    uint32_t elapsed = now - lastMaterialAppearDate;
    // One material is due for each interval that has been exceeded: after 2.5 intervals the
    // thresholds at 1 and 2 are passed, two materials appear and the half interval left is
    // dropped. A boost sets both values to 0, so once any time has passed the loop fills every
    // free place.
    uint32_t threshold = boosting ? 0 : spawnInterval;
    uint32_t step = boosting ? 0 : spawnInterval;
    bool spawned = false;
    while (elapsed > threshold) {
        int freeCount = 0;
        for (int flag : slots)
            freeCount += flag == 0;
        if (freeCount == 0) {
            // The wait starts again from now, so time spent with a full field does not bring a
            // burst of materials when a place comes free.
            lastMaterialAppearDate = now;
            break;
        }
        int slot = 0;
        do
            slot = GameRandom::nextBelow(slotCount);
        while (slots[slot]);
        // Taken before the material exists; createSomeMaterial frees it again when the level has
        // none. The break below then matters under a boost, where a step of 0 would let the loop
        // run forever.
        slots[slot] = 1;
        spawned = true;
        // Without a material of this level every place stays free: the clock moves on all the same.
        if (!createSomeMaterial(0, slot, now, true))
            break;
        threshold += step;
    }
    if (spawned) {
        lastMaterialAppearDate = now;
        storeClock();
    }
}

int MaterialField::getSomeMaterialId() {
    std::vector<const Material*> candidates = Masters::shared().getMaterialsOfLevel(emotionLevel);
    if (candidates.empty())
        return 0;
    return candidates[size_t(GameRandom::nextBelow(int(candidates.size())))]->id;
}

bool MaterialField::createSomeMaterial(int materialId, int slot, unsigned, bool isNew) {
    if (materialId == 0)
        materialId = getSomeMaterialId();
    if (materialId == 0) {
        engine::Log::format(logTag, "no material of level %d; position %d stays free", emotionLevel, slot);
        freeSlot(slot);
        return false;
    }
    // The map holds pointers to these locals, so they have to live until the creation below has
    // read them.
    Variant index(slot);
    Variant id(materialId);
    Variant reborn(1);
    ViewParamMap params = {{"indexNumber", &index}, {"materialId", &id}};
    if (!isNew)
        params["isReborn"] = &reborn;
    HuntMaterialView* material = HuntMaterialView::createWithParamParent(&params, scene);
    if (!material || !layer)
        return true;
    layer->addChild(material);
    material->setPos(getMaterialPos(slot, baseY));
    // A restored material is in the store already; going on would add its entry a second time.
    if (!isNew)
        return true;
    material->setOpacity(0);
    ViewHelper::viewFade(material, fadeDuration, true);
    PlayerProgress::addFieldMaterial({materialId, slot});
    return true;
}

// Positions 0 to 2 form the upper row at x 55, 159 and 263, 220 below the stage line; 3 to 5 form
// the lower row at x 50, 159 and 268, 265 below it.
engine::Vec2 MaterialField::getMaterialPos(int slot, int stageLine) {
    int row = slot > 2 ? 1 : 0;
    int column = slot % 3;
    float x = 55.0f + 104.0f * float(column);
    if (row == 1)
        x += column == 0 ? -5.0f : column == 2 ? 5.0f : 0.0f;
    return engine::Vec2(x, float(stageLine - 220 - 45 * row));
}

void MaterialField::pickAt(engine::Touch* touch) {
    if (!touch || !layer)
        return;
    // The touch in the material layer's own space, in design units, where the materials' places are.
    engine::Vec2 local = layer->convertToNodeSpace(touch->getLocation());
    float scale = ViewHelper::getScale();
    engine::Vec2 point(local.x / scale, local.y / scale);
    // One touch can take several materials: exactly on position 0 it also takes position 3, about
    // 45 away, but not position 1, which is 104 away.
    pickWhere([point](const engine::Vec2& place) { return place.distance(point) < hitRadius; });
}

void MaterialField::pickAll() {
    pickWhere([](const engine::Vec2&) { return true; });
}

void MaterialField::pickWhere(const std::function<bool(const engine::Vec2& place)>& takes) {
    if (!layer)
        return;
    bool any = false;
    std::vector<engine::Node*> children = layer->getChildren();
    // onPicked is called before any is tested, because the other order would stop picking after
    // the first success. The sound then plays once for the whole sweep.
    for (engine::Node* child : children) {
        auto* material = dynamic_cast<HuntMaterialView*>(child);
        if (material && takes(material->getBasePos()))
            any = material->onPicked() || any;
    }
    if (any)
        VelmSoundManager::playGlobalSoundDirectly(SoundFiles::ADD_FUEL);
}

bool MaterialField::collect(void* param) {
    // Only a material of this field may pay: anything else is ignored.
    HuntMaterialView* material = nullptr;
    // The parameter is compared only as an address, and the view used is the child that was found,
    // so a stale pointer is not followed.
    if (layer)
        for (engine::Node* child : layer->getChildren())
            if (child == param)
                material = dynamic_cast<HuntMaterialView*>(child);
    if (!material) {
        engine::Log::write(logTag, "onMaterialPicked without a material of this field; ignored");
        return false;
    }
    // A store that refuses the payment (a full disk) cannot pay, and the material stays on the field.
    if (!PlayerProgress::collect({material->getMaterialId(), material->getSlot()}, material->getFuel())) {
        material->returnToField();
        return false;
    }
    // The view stays in the layer for ten more frames after its report, so a new material may
    // appear on this place while the old one leaves.
    freeSlot(material->getSlot());
    showFuel(material->getBasePos(), material->getFuel());
    return true;
}

void MaterialField::showFuel(const engine::Vec2& at, int fuel) {
    AutoFadeLabelView* label =
        AutoFadeLabelView::createWithText("+" + std::to_string(fuel), fuelFont, fuelColor, 1.4f);
    if (!label || !scene)
        return;
    ViewHelper::setCenter(label, at.x, at.y + 20);
    // Added to the scene rather than the layer, so the label is not among the children that
    // pickWhere and collect walk through.
    scene->addChild(label);
    label->initForDrawWithUpAnim(0, 0, 0.3f, 0.2f, 0.2f);
}

void MaterialField::removeFromActiveList(const std::string& entry) {
    PlayerProgress::removeFieldEntry(entry);
}

void MaterialField::storeClock() const {
    PlayerProgress::setLastMaterialTime(lastMaterialAppearDate);
}

void MaterialField::freeSlot(int slot) {
    if (slot >= 0 && slot < slotCount)
        slots[slot] = 0;
}
