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
// The last painting fitted into a box by area averaging, as canvas bytes R, G, B, A:
// returns the view's width; its height and bytes follow.
int gridora_view(int boxWidth, int boxHeight);
int gridora_view_height();
const std::uint8_t* gridora_view_data();
// Edits the last painting: tool 0 recolour, 1 merge, 2 cut; 0 edited, 1 unchanged, 2
// refused (the reason in gridora_text()).
int gridora_edit(int tool, int x, int y, int x2, int y2, int option);
// Undo (step -1) or redo (step 1); 1 when the painting changed.
int gridora_undo_redo(int step);
int gridora_undo_count();
int gridora_redo_count();
// The last painting's project XML at gridora_file_data(); returns its size.
int gridora_project();
// Opens a project's XML as the painting; 0 opened, 1 refused (the reason in gridora_text()).
int gridora_open_project(const char* text);
// The last painting as gridora-cli --print-pdf writes it, for the renderer's print options
// one a line; returns its size at gridora_file_data(), 0 when refused (the reason in
// gridora_text()).
int gridora_print_pdf(const char* options);
// The last painting as gridora-cli --plot-svg writes it, for the renderer's plotter options
// one a line; returns its size at gridora_file_data(), 0 when refused (the reason in
// gridora_text()).
int gridora_plot_svg(const char* options);
// The last painting building itself up as gridora-cli --animate writes it: format "webp"
// or "gif", the renderer's animation options one a line; returns its size at
// gridora_file_data(), 0 when refused (the reason in gridora_text()).
int gridora_animate(const char* format, const char* options);
// Writes the last painting as 0 PNG, 1 BMP or 2 SVG; returns its size in bytes.
int gridora_file(int format);
const char* gridora_file_data();
const char* gridora_text();
int gridora_text_size();
const char* gridora_describe_keys();
}
