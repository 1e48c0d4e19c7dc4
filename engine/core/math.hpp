// Small value types of the engine: points, sizes, rectangles and 2D affine transforms.
// Design points, origin bottom-left, y up. Angles are degrees; positive turns clockwise
// on screen (the game's convention), so rotation(+90) maps (1, 0) to (0, -1).
#pragma once

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    [[nodiscard]] float length() const { return std::hypot(x, y); }
    [[nodiscard]] float distance(Vec2 o) const { return (*this - o).length(); }
};

using Point = Vec2;

struct Size {
    float width = 0;
    float height = 0;
    constexpr bool operator==(const Size&) const = default;
};

// Axis-aligned rectangle. One of zero width or height contains no point and meets nothing,
// so a node at scale 0 can never be hit.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size{w, h} {}

    [[nodiscard]] constexpr float minX() const { return origin.x; }
    [[nodiscard]] constexpr float minY() const { return origin.y; }
    [[nodiscard]] constexpr float maxX() const { return origin.x + size.width; }
    [[nodiscard]] constexpr float maxY() const { return origin.y + size.height; }
    [[nodiscard]] constexpr Vec2 center() const {
        return {origin.x + size.width / 2, origin.y + size.height / 2};
    }
    [[nodiscard]] constexpr bool empty() const { return size.width <= 0 || size.height <= 0; }

    [[nodiscard]] bool contains(Vec2 p) const;
    [[nodiscard]] bool intersects(const Rect& o) const;
    // Smallest rectangle holding both; an empty side is ignored.
    [[nodiscard]] Rect unite(const Rect& o) const;
    constexpr bool operator==(const Rect&) const = default;
};

// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    [[nodiscard]] static Affine identity() { return {}; }
    [[nodiscard]] static Affine translation(Vec2 t);
    [[nodiscard]] static Affine scaling(float sx, float sy);
    // Clockwise degrees, the node convention.
    [[nodiscard]] static Affine rotation(float degrees);

    // (A * B)(p) == A(B(p)): B applies first.
    [[nodiscard]] Affine operator*(const Affine& b) const;
    [[nodiscard]] Affine inverted() const;
    [[nodiscard]] Vec2 apply(Vec2 p) const;
    // Axis-aligned box of the transformed rectangle.
    [[nodiscard]] Rect apply(const Rect& r) const;
    // True when the transform keeps rectangles axis-aligned (no rotation or shear).
    [[nodiscard]] bool axisAligned() const;
};

}  // namespace engine
