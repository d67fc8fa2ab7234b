#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace engine {

// An allocator whose new elements are left as they are: a decoder writes every byte of a picture, so
// zero-filling it first would only touch every page twice. Values given explicitly (assign(n, 0),
// resize(n, 0)) are still written.
template <typename T> struct UninitialisedAllocator : std::allocator<T> {
    UninitialisedAllocator() noexcept = default;
    template <typename U> UninitialisedAllocator(const UninitialisedAllocator<U>&) noexcept {}

    template <typename U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <typename U, typename... Arguments> void construct(U* place, Arguments&&... arguments) {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};

// Pixel bytes; resize() leaves the new ones unset, for the code that writes them all.
using PixelBytes = std::vector<uint8_t, UninitialisedAllocator<uint8_t>>;

// Decoded RGBA pixels (8 bits a channel, not premultiplied), rows from the top: what the picture codecs
// read and write and what a texture holds, so neither has to know the other.
struct Image {
    int width = 0;
    int height = 0;
    PixelBytes rgba;
};

} // namespace engine
