/*
 * Halves the picture's brightness in place, then has cairo draw a centred white word straight into
 * the same memory.
 */
#include "platform/pause_overlay.h"

#include <cairo.h>

#include <cstddef>

namespace platform {
namespace {

constexpr double kTextHeight = 0.12;  // of the picture's height
constexpr char kPauseText[] = "PAUSE";

}  // namespace

void DrawPauseOverlay(uint32_t* pixels, int width, int height, int pitch) {
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) +
                                                static_cast<ptrdiff_t>(y) * pitch);
        // Each channel halved: one shift, and a mask that keeps each
        // channel's low bit out of the next one.
        for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | ((row[x] >> 1) & 0x7F7F7Fu);
    }
    // Cairo works on the caller's memory, not a copy, so pitch must be a stride it accepts for
    // this format (a multiple of 4).
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_RGB24, width, height, pitch);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, height * kTextHeight);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, kPauseText, &extents);
    // The bearings are the ink's offset from the pen: with width 640, ink 200 wide and bearing 4,
    // the pen goes to 216 and the ink starts at 220.
    cairo_move_to(cr, (width - extents.width) / 2 - extents.x_bearing,
                  (height - extents.height) / 2 - extents.y_bearing);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_show_text(cr, kPauseText);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

}  // namespace platform
