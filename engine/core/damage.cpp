#include "engine/core/damage.hpp"

#include <algorithm>
#include <limits>

namespace engine {
namespace {

bool sameTransform(const Affine& m, const Affine& n) {
    return m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty;
}

bool sameColor(Color x, Color y) { return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a; }

const std::vector<Rect>* clipOf(const DrawList& list, const DrawQuad& q) {
    if (q.clip < 0 || std::size_t(q.clip) >= list.clips.size()) return nullptr;
    return &list.clips[std::size_t(q.clip)];
}

float area(const Rect& r) { return r.empty() ? 0 : r.size.width * r.size.height; }

// What joining two boxes adds to the area painted (less than nothing when they overlap).
float growth(const Rect& a, const Rect& b) { return area(a.unite(b)) - area(a) - area(b); }

// The two boxes whose union grows the covered area least: their places and that growth.
struct Pair {
    std::size_t i = 0, j = 1;
    float growth = std::numeric_limits<float>::max();
};
Pair cheapestPair(const std::vector<Rect>& boxes) {
    Pair best;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            if (const float g = growth(boxes[i], boxes[j]); g < best.growth) best = {i, j, g};
    return best;
}

void join(std::vector<Rect>& boxes, const Pair& p) {
    boxes[p.i] = boxes[p.i].unite(boxes[p.j]);
    boxes.erase(boxes.begin() + std::ptrdiff_t(p.j));
}

// Merges the two boxes whose union grows the covered area least, until `most` remain.
void mergeDown(std::vector<Rect>& boxes, std::size_t most) {
    while (boxes.size() > std::max<std::size_t>(most, 1)) join(boxes, cheapestPair(boxes));
}

// Adds a box, folding it into one it overlaps so that no pixel is painted twice over.
void addBox(std::vector<Rect>& boxes, Rect box) {
    if (box.empty()) return;
    for (bool folded = true; folded;) {
        folded = false;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (boxes[i].intersects(box)) {
                box = box.unite(boxes[i]);
                boxes.erase(boxes.begin() + std::ptrdiff_t(i));
                folded = true;
                break;
            }
    }
    boxes.push_back(box);
}

}  // namespace

bool sameQuad(const DrawList& a, const DrawQuad& qa, const DrawList& b, const DrawQuad& qb) {
    if (qa.image != qb.image || qa.picture != qb.picture || !(qa.source == qb.source) ||
        !(qa.size == qb.size) || !sameTransform(qa.transform, qb.transform) ||
        !sameColor(qa.tint, qb.tint) || qa.additive != qb.additive || qa.flipX != qb.flipX ||
        qa.flipY != qb.flipY || qa.onKeptPixels != qb.onKeptPixels)
        return false;
    const std::vector<Rect>* ca = clipOf(a, qa);
    const std::vector<Rect>* cb = clipOf(b, qb);
    if (!ca || !cb) return ca == cb;
    return *ca == *cb;
}

Rect quadBounds(const DrawList& list, const DrawQuad& q) {
    Rect box = q.transform.apply(Rect(0, 0, q.size.width, q.size.height));
    const std::vector<Rect>* clip = clipOf(list, q);
    if (!clip) return box;
    Rect within;
    for (const Rect& r : *clip) within = within.unite(r);
    const float x0 = std::max(box.minX(), within.minX()), y0 = std::max(box.minY(), within.minY());
    const float x1 = std::min(box.maxX(), within.maxX()), y1 = std::min(box.maxY(), within.maxY());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<Rect> changedAreas(const DrawList& before, const DrawList& after, std::size_t most) {
    const auto& qa = before.quads;
    const auto& qb = after.quads;
    std::size_t head = 0;
    while (head < qa.size() && head < qb.size() && sameQuad(before, qa[head], after, qb[head])) ++head;
    std::size_t tail = 0;
    while (tail < qa.size() - head && tail < qb.size() - head &&
           sameQuad(before, qa[qa.size() - 1 - tail], after, qb[qb.size() - 1 - tail]))
        ++tail;
    const std::size_t endA = qa.size() - tail, endB = qb.size() - tail;
    std::vector<Rect> boxes;
    if (endA - head == endB - head) {
        // As many on both sides: the same quads in the same order, some of them changed.
        for (std::size_t i = head; i < endA; ++i)
            if (!sameQuad(before, qa[i], after, qb[i])) {
                addBox(boxes, quadBounds(before, qa[i]));
                addBox(boxes, quadBounds(after, qb[i]));
            }
    } else {
        for (std::size_t i = head; i < endA; ++i) addBox(boxes, quadBounds(before, qa[i]));
        for (std::size_t i = head; i < endB; ++i) addBox(boxes, quadBounds(after, qb[i]));
    }
    mergeDown(boxes, most);
    return boxes;
}

void mergeNearby(std::vector<Rect>& boxes, float slack) {
    while (boxes.size() > 1) {
        bool joined = false;
        for (std::size_t i = 0; i < boxes.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < boxes.size() && !joined; ++j)
                if (boxes[i].intersects(boxes[j])) join(boxes, {i, j, 0}), joined = true;
        if (joined) continue;
        const Pair p = cheapestPair(boxes);
        if (p.growth > slack) return;
        join(boxes, p);
    }
}

void restrictTo(const DrawList& frame, const std::vector<Rect>& areas, DrawList& out) {
    out.clear();
    out.decodeImages = frame.decodeImages;
    out.pushClip(areas);
    for (const DrawQuad& q : frame.quads) {
        const std::vector<Rect>* own = clipOf(frame, q);
        if (own) out.pushClip(*own);
        out.add(q);  // already on its picture's kept pixels: not moved again
        if (own) out.popClip();
    }
    out.popClip();
}

}  // namespace engine
