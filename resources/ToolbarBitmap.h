// The toolbar image: resource 31399, 16 x 16, drawn as text below.
#pragma once

#include <cstdint>

constexpr int ToolbarBitmapResource = 31399;
constexpr int ToolbarBitmapSize = 16;

// The picture as 16 rows of 16 palette letters.
extern const char* const ToolbarBitmapRows[ToolbarBitmapSize];
// The colour of a palette letter as 0x00BBGGRR.
uint32_t ToolbarBitmapColour(char letter);
