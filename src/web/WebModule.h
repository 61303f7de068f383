#pragma once

// The entry points of the web module (WebModule.cpp), also built natively for timing.

#include <cstdint>

extern "C" {
// Paints the painting a share link's query describes; 0 painted, 1 invalid values, 2 a
// canvas too small for Type 2 (the reason in gridora_text()).
int gridora_paint(const char* query);
int gridora_width();
int gridora_height();
std::uint32_t gridora_seed();
// The last painting's pixels as canvas bytes R, G, B, A.
const std::uint32_t* gridora_pixels();
// Writes the last painting as 0 PNG, 1 BMP or 2 SVG; returns its size in bytes.
int gridora_file(int format);
const char* gridora_file_data();
const char* gridora_text();
const char* gridora_describe_keys();
}
