#pragma once

#include "framework/AlphaLayer.h"

namespace engine {
class Ref;
}

class VelmCallBack;

// One module card of the power-up screen: the product's name, world-line points and price in a frame.
// A tap the player can afford asks the screen to confirm the purchase ("onProductSelected" with the card);
// one they cannot flashes the not-enough sign on the card.
class PowerUpProductView : public AlphaLayer {
public:
    // Names longer than this are cut to one less and "…".
    static constexpr int maxNameLength = 10;

    // param: pointer to an integer Variant, the product id. parent: the screen; not owned, it must
    // outlive the card.
    static PowerUpProductView* createWithParamParent(void* param, VelmCallBack* parent);

    // The card's name text: cut when too long, then broken after `breakPosition` characters (0: none).
    static std::string createCardName(const std::string& name, int breakPosition);
    void onButton(engine::Ref* sender);

    int getPrice() const { return price; }
    int getProductId() const { return productId; }

protected:
    PowerUpProductView();
    virtual bool setUp(void* param, VelmCallBack* parent);

private:
    VelmCallBack* parentCallBack = nullptr;
    int price = 0;
    int productId = 0;
};
