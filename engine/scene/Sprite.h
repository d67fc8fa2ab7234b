#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Texture2D;

// A picture in the scene: the whole texture or a rectangle of it, tinted by the node's colour and
// opacity. Sprites honour their anchor, (0.5, 0.5) by default. Content size is the rectangle's size in
// points: texture pixels ÷ the director's content scale factor.
class Sprite : public Node {
public:
    // Through the texture cache; null when the picture cannot be loaded (the cache logs why).
    static Sprite* create(const std::string& path);
    // Null with one log line for a null texture. The sprite retains the texture.
    static Sprite* createWithTexture(Texture2D* texture);

    // Both reset the rectangle to the whole picture. A path that cannot load keeps the old texture.
    void setTexture(const std::string& path);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture.get(); }
    // In points, origin at the picture's top-left corner, y down (the picture's own row order).
    // The content size becomes the rectangle's size.
    void setTextureRect(const Rect& pointsRect);
    const Rect& getTextureRect() const { return textureRect; }
    void setFlippedX(bool flipped) { flippedX = flipped; }
    bool isFlippedX() const { return flippedX; }
    void setFlippedY(bool flipped) { flippedY = flipped; }
    bool isFlippedY() const { return flippedY; }

    void draw(DrawList& list, const AffineTransform& transform) override;

protected:
    Sprite();

private:
    RefPtr<Texture2D> texture;
    Rect textureRect;
    bool flippedX = false;
    bool flippedY = false;
};

} // namespace engine
