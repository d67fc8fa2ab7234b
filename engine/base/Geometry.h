/*
 * Defines small value types for points, sizes, rectangles, colours and affine transforms, which
 * share no state. A Rect is built from a Vec2 and a Size, and its far edges are computed from them
 * on request instead of being stored. Transforms are combined with operator* and then used on
 * points through apply or on rectangles through applyToBounds. A default-made value is neutral:
 * zero for geometry, opaque white for colours, the identity for a transform.
 */
#pragma once

#include <cstdint>

namespace engine {

// Points and sizes are in the engine's points (design units once the view is set up), y upward.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x, float y) : x(x), y(y) {}

    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    // Compares the floats exactly, without tolerance, so two positions computed in different ways
    // may differ by rounding.
    constexpr bool operator==(const Vec2&) const = default;
    float distance(Vec2 other) const;
};

// A width and height without a place; negative values are accepted as they are.
struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float width, float height) : width(width), height(height) {}

    constexpr Size operator*(float factor) const { return {width * factor, height * factor}; }
    constexpr bool operator==(const Size&) const = default;
};

// The origin is the corner with the smallest x and y, the lower left with y upward, as long as the
// size is not negative.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : origin(x, y), size(width, height) {}
    constexpr Rect(Vec2 origin, Size size) : origin(origin), size(size) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr float getMidX() const { return origin.x + size.width / 2; }
    constexpr float getMidY() const { return origin.y + size.height / 2; }
    // Both edges count as inside, so a point on the border shared by two adjoining rectangles is
    // in both, and a rectangle of zero size still contains its origin. With a negative width or
    // height no point is inside.
    constexpr bool containsPoint(Vec2 point) const {
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() && point.y <= getMaxY();
    }
    Rect intersection(const Rect& other) const;
    constexpr bool operator==(const Rect&) const = default;
};

// An opaque colour of 8 bits a channel, for places where alpha is kept elsewhere or not needed.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr bool operator==(const Color3B&) const = default;
    // Reads 0xRRGGBB: the casts keep the low 8 bits of each shift, so 0xFF8000 gives 255, 128, 0
    // and bits above the lowest 24 are ignored.
    static Color3B fromRgb(uint32_t rgb) { return {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)}; }
};

struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr bool operator==(const Color4B&) const = default;
};

// Channels are meant as 0–1 but are not limited here; toColor4B clamps them when it converts.
struct Color4F {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr bool operator==(const Color4F&) const = default;
    Color4B toColor4B() const;
};

// A 2D affine transform: x' = a·x + c·y + tx, y' = b·x + d·y + ty.
struct AffineTransform {
    // The order of the fields is part of the contract, since the functions that build transforms
    // fill them by position.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise as seen on a y-up screen, the way node rotation is specified.
    static AffineTransform rotationClockwise(float degrees);

    // this × other: other is applied first.
    AffineTransform operator*(const AffineTransform& other) const;
    Vec2 apply(Vec2 point) const;
    // The axis-aligned rectangle that covers the transformed rectangle.
    Rect applyToBounds(const Rect& rect) const;
    // Gives the identity when the determinant is 0, so a caller that must know whether an inverse
    // exists has to check that itself.
    AffineTransform inverse() const;
    bool operator==(const AffineTransform&) const = default;
};

} // namespace engine
