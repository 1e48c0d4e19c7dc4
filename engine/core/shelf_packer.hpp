// ShelfPacker: places rectangles on a page of fixed size, in shelves (rows as tall as the
// first rectangle put on them, filled left to right), and takes back the space of those
// that leave: a later rectangle that fits in it goes there. Pure arithmetic, no pixels.
#pragma once

#include <optional>
#include <vector>

namespace engine {

class ShelfPacker {
public:
    struct Slot {
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Slot&) const = default;
    };

    ShelfPacker(int width, int height) : width_(width), height_(height) {}

    // A free place of at least `width` x `height`, or nothing when the page is full. The
    // slot may be larger than asked (a freed one reused whole); give it back as it came.
    std::optional<Slot> place(int width, int height);
    void release(const Slot& slot);
    // No slot is out: the page may go.
    [[nodiscard]] bool empty() const { return placed_ == 0; }

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    std::optional<Slot> reuse(int width, int height);
    std::optional<Slot> onShelf(int width, int height);
    std::optional<Slot> newShelf(int width, int height);

    int width_, height_;
    std::vector<Shelf> shelves_;
    std::vector<Slot> freed_;
    int placed_ = 0;
};

}  // namespace engine
