/*
 * Implements the rectangle tests and the affine arithmetic that node geometry rests on. Transforms
 * are built from translation, scaling and rotation, joined by multiplication with the right-hand
 * one applied first, and inverted to bring world points into a node's own space.
 */
#include "engine/core/math.hpp"

#include <algorithm>
#include <limits>

namespace engine {

bool Rect::contains(Vec2 p) const {
    if (empty()) return false;
    // All four edges are inside: a rectangle from (0, 0) to (10, 10) contains the point (10, 10).
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

bool Rect::intersects(const Rect& o) const {
    if (empty() || o.empty()) return false;
    // The strict comparisons make rectangles that share just an edge or a corner count as
    // intersecting.
    return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
}

Rect Rect::unite(const Rect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    float x0 = std::min(minX(), o.minX()), y0 = std::min(minY(), o.minY());
    float x1 = std::max(maxX(), o.maxX()), y1 = std::max(maxY(), o.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

Affine Affine::translation(Vec2 t) {
    Affine m;
    m.tx = t.x;
    m.ty = t.y;
    return m;
}

Affine Affine::scaling(float sx, float sy) {
    Affine m;
    m.a = sx;
    m.d = sy;
    return m;
}

namespace {
// Exact values at quarter turns, so a box turned by 90 degrees stays a whole-number box.
void sinCos(float degrees, float& s, float& c) {
    // fmod keeps the sign of its input, so negative angles are shifted up: -90 becomes 270 and
    // takes the exact branch s = -1, c = 0.
    double r = std::fmod(static_cast<double>(degrees), 360.0);
    if (r < 0) r += 360.0;
    if (r == 0) { s = 0; c = 1; return; }
    if (r == 90) { s = 1; c = 0; return; }
    if (r == 180) { s = 0; c = -1; return; }
    if (r == 270) { s = -1; c = 0; return; }
    double rad = r * 3.14159265358979323846 / 180.0;
    s = static_cast<float>(std::sin(rad));
    c = static_cast<float>(std::cos(rad));
}
}  // namespace

Affine Affine::rotation(float degrees) {
    float s, c;
    sinCos(degrees, s, c);
    Affine m;
    // Clockwise on screen with y up: (1, 0) -> (cos, -sin).
    m.a = c;
    m.b = -s;
    m.c = s;
    m.d = c;
    return m;
}

Affine Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // The right-hand translation passes through this transform's linear part before this
    // translation is added, which is why the order of factors matters.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

Affine Affine::inverted() const {
    double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    if (det == 0) {
        // A flattened node (scale 0) has no inverse: every point maps nowhere, so no
        // containment test on the result can succeed.
        float nan = std::numeric_limits<float>::quiet_NaN();
        return {0, 0, 0, 0, nan, nan};
    }
    double id = 1.0 / det;
    Affine r;
    r.a = static_cast<float>(d * id);
    r.b = static_cast<float>(-b * id);
    r.c = static_cast<float>(-c * id);
    r.d = static_cast<float>(a * id);
    // The inverse translation is the old one, negated and taken through the inverse linear part.
    // With scale 2 and tx = 10, det is 4, a becomes 0.5 and tx becomes -20 / 4 = -5, so x = 10
    // maps back to 0.
    r.tx = static_cast<float>((static_cast<double>(c) * ty - static_cast<double>(d) * tx) * id);
    r.ty = static_cast<float>((static_cast<double>(b) * tx - static_cast<double>(a) * ty) * id);
    return r;
}

Vec2 Affine::apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

Rect Affine::apply(const Rect& r) const {
    // All four corners are needed, since a rotation or negative scale can make any of them the
    // extreme one. A 10 by 10 square turned by 45 degrees gives a box about 14.14 wide.
    Vec2 p0 = apply(Vec2{r.minX(), r.minY()});
    Vec2 p1 = apply(Vec2{r.maxX(), r.minY()});
    Vec2 p2 = apply(Vec2{r.minX(), r.maxY()});
    Vec2 p3 = apply(Vec2{r.maxX(), r.maxY()});
    float x0 = std::min({p0.x, p1.x, p2.x, p3.x}), x1 = std::max({p0.x, p1.x, p2.x, p3.x});
    float y0 = std::min({p0.y, p1.y, p2.y, p3.y}), y1 = std::max({p0.y, p1.y, p2.y, p3.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Affine::axisAligned() const { return b == 0 && c == 0; }

}  // namespace engine
