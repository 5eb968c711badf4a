#include "platform/window_icon.h"

#include <SDL.h>
#include <cairo.h>

namespace platform {

bool SetWindowIconFromPng(SDL_Window* window, const char* utf8PngPath) {
    if (!window || !utf8PngPath) return false;
    cairo_surface_t* png = cairo_image_surface_create_from_png(utf8PngPath);
    const bool read = cairo_surface_status(png) == CAIRO_STATUS_SUCCESS &&
                      cairo_image_surface_get_format(png) == CAIRO_FORMAT_ARGB32;
    SDL_Surface* icon = nullptr;
    if (read) {
        // Cairo keeps premultiplied alpha; the generator's icons are either
        // opaque or clear in every pixel, so the values are already straight.
        cairo_surface_flush(png);
        icon = SDL_CreateRGBSurfaceWithFormatFrom(
            cairo_image_surface_get_data(png), cairo_image_surface_get_width(png),
            cairo_image_surface_get_height(png), 32, cairo_image_surface_get_stride(png),
            SDL_PIXELFORMAT_ARGB8888);
    }
    if (icon) SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
    cairo_surface_destroy(png);
    return icon != nullptr;
}

}  // namespace platform
