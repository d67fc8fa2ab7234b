#pragma once

#include <cstddef>

// The product-master columns the power-up views read.
namespace ProductColumns {

inline constexpr size_t NAME = 1;
inline constexpr size_t NAME_BREAK = 2;
inline constexpr size_t DESCRIPTION = 3;
inline constexpr size_t DESCRIPTION_BREAK = 4;
inline constexpr size_t MODULE_PRICE = 5;
inline constexpr size_t WORLD_LINE_POINTS = 6;
inline constexpr size_t PUT_COST = 7;

} // namespace ProductColumns
