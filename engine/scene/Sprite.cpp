/*
 * Draws a rectangle of a texture as one quad. Setting a texture sets the rectangle to the whole
 * picture, and setting the rectangle sets the content size, so a custom rectangle has to be set
 * after the texture. Drawing takes its corners from the content size and its texture coordinates
 * from the rectangle.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/io/TextureCache.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/Director.h"

#include <algorithm>

namespace engine {

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite* Sprite::create(const std::string& path) {
    Texture2D* texture = TextureCache::getInstance()->addImage(path);
    if (!texture)
        return nullptr;
    return createWithTexture(texture);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) {
        Log::write("Sprite", "cannot create a sprite without a texture");
        return nullptr;
    }
    auto* sprite = new Sprite();
    // Goes through setTexture so that the rectangle and content size are set before the caller
    // gets the sprite.
    sprite->setTexture(texture);
    sprite->autorelease();
    return sprite;
}

void Sprite::setTexture(const std::string& path) {
    if (Texture2D* loaded = TextureCache::getInstance()->addImage(path))
        setTexture(loaded);
}

void Sprite::setTexture(Texture2D* replacement) {
    texture = RefPtr<Texture2D>(replacement);
    float scale = Director::getCurrentContentScale();
    // Pixels become points here: a picture of 200 by 100 pixels at content scale 2 measures 100 by
    // 50. A null texture gives an empty size, and draw then skips the sprite.
    Size whole = replacement ? Size(float(replacement->getPixelsWide()) / scale,
                                    float(replacement->getPixelsHigh()) / scale)
                             : Size();
    setTextureRect(Rect(Vec2(), whole));
}

void Sprite::setTextureRect(const Rect& pointsRect) {
    textureRect = pointsRect;
    setContentSize(pointsRect.size);
}

void Sprite::draw(DrawList& list, const AffineTransform& transform) {
    // The sizes are divisors below, so an empty texture must not get past this point.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return;
    const Size& size = getContentSize();
    float scale = Director::getCurrentContentScale();
    float wide = float(texture->getPixelsWide());
    float high = float(texture->getPixelsHigh());
    // The backend wants UVs inside 0–1, so a rectangle that runs off the picture is clipped to it.
    float u0 = std::clamp(textureRect.getMinX() * scale / wide, 0.0f, 1.0f);
    // At scale 2 on a texture 200 pixels wide, a rectangle from x 25 to 75 gives u0 = 50 / 200 =
    // 0.25 and u1 = 150 / 200 = 0.75.
    float u1 = std::clamp(textureRect.getMaxX() * scale / wide, 0.0f, 1.0f);
    float v0 = std::clamp(textureRect.getMinY() * scale / high, 0.0f, 1.0f);
    float v1 = std::clamp(textureRect.getMaxY() * scale / high, 0.0f, 1.0f);
    // Swapping texture coordinates mirrors the picture while the corners stay put, so a flip does
    // not depend on the anchor.
    if (flippedX)
        std::swap(u0, u1);
    if (flippedY)
        std::swap(v0, v1);

    // The displayed values are used, not the node's own settings.
    const Color3B& tint = getDisplayedColor();
    Color4B color{tint.r, tint.g, tint.b, getDisplayedOpacity()};
    // Bottom-left, bottom-right, top-right, top-left; v0 is the rectangle's top row.
    std::array<Vertex, 4> quad{
        Vertex{transform.apply(Vec2(0, 0)), Vec2(u0, v1), color},
        Vertex{transform.apply(Vec2(size.width, 0)), Vec2(u1, v1), color},
        Vertex{transform.apply(Vec2(size.width, size.height)), Vec2(u1, v0), color},
        Vertex{transform.apply(Vec2(0, size.height)), Vec2(u0, v0), color},
    };
    list.addQuad(texture.get(), quad);
}

} // namespace engine
