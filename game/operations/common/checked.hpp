// Programmer errors in the operations: an index outside a fixed table, a node that is not
// there. They assert in debug and sanitizer builds; in release the caller gets nullptr (or
// false) and does nothing rather than read past a table. Bad files are another matter:
// their readers log one line and fall back.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace op {

// table[i], 0-based; nullptr when i is outside the table.
template <class T, std::size_t N>
[[nodiscard]] T* at(const std::array<T*, N>& table, int i) {
    const bool inside = i >= 0 && static_cast<std::size_t>(i) < N;
    assert(inside && "index outside a fixed table");
    return inside ? table[static_cast<std::size_t>(i)] : nullptr;
}

// True when the node is there; a missing one asserts.
template <class T>
[[nodiscard]] bool present(const T* node) {
    assert(node != nullptr && "a node that was never built");
    return node != nullptr;
}

}  // namespace op
