/*
 * Holds the geometry arithmetic that is not inline in the header: distance, rectangle overlap,
 * colour conversion and affine transforms. The functions return new values and leave their
 * operands unchanged.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

float Vec2::distance(Vec2 other) const {
    return std::hypot(x - other.x, y - other.y);
}

// Rectangles (0, 0, 10, 10) and (6, 4, 10, 10) give (6, 4, 4, 6). Ones that are apart or merely
// touch give zero size, so test the size and not the origin.
Rect Rect::intersection(const Rect& other) const {
    float minX = std::max(getMinX(), other.getMinX());
    float minY = std::max(getMinY(), other.getMinY());
    float maxX = std::min(getMaxX(), other.getMaxX());
    float maxY = std::min(getMaxY(), other.getMaxY());
    if (maxX <= minX || maxY <= minY)
        return Rect(minX, minY, 0, 0);
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Color4B Color4F::toColor4B() const {
    // Clamped first, because a value above 1 would wrap in the byte; 0.5 becomes 127.5 and rounds
    // to 128.
    auto byte = [](float value) { return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255)); };
    return {byte(r), byte(g), byte(b), byte(a)};
}

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    float radians = degrees * std::numbers::pi_v<float> / 180;
    float cosine = std::cos(radians);
    float sine = std::sin(radians);
    // At 90 degrees the point (1, 0) goes to (0, -1), up to rounding.
    return {cosine, -sine, sine, cosine, 0, 0};
}

// Order matters: scaling by 2 times a translation by 3 moves x by 6, the reverse product by 3.
AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Vec2 AffineTransform::apply(Vec2 p) const {
    return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

Rect AffineTransform::applyToBounds(const Rect& rect) const {
    // Rotation can make any corner the outermost, so all four are transformed. Turning (0, 0, 4,
    // 2) by 90 degrees clockwise gives about (0, -4, 2, 4).
    Vec2 corners[] = {apply({rect.getMinX(), rect.getMinY()}), apply({rect.getMaxX(), rect.getMinY()}),
                      apply({rect.getMaxX(), rect.getMaxY()}), apply({rect.getMinX(), rect.getMaxY()})};
    auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::inverse() const {
    float determinant = a * d - b * c;
    // A transform that flattens the plane, such as a scale of 0, cannot be undone; the identity is
    // returned in its place.
    if (determinant == 0)
        return {};
    float inv = 1 / determinant;
    // The translation is undone through the inverted matrix: scale 2 with tx 6 gives scale 0.5
    // with tx -3, which takes 10 back to 2.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

} // namespace engine
