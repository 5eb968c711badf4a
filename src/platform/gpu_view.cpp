/*
 * Shows the picture through an accelerated SDL renderer. ShowOnGpu copies each picture into a
 * streaming texture, fits it to the window's output and draws it in one scaled step, or in two
 * through a second texture when sharp scaling goes past a factor of one. The renderer, textures
 * and sizes are shared by the whole file, so there is one view at a time, and ShowOnGpu returns
 * false until OpenGpuView has succeeded. HasHardwareRenderer uses none of that state.
 */
#include "platform/gpu_view.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/scaler.h"
#include "platform/window.h"

namespace platform {
namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER
constexpr char kDriFolder[] = "/dev/dri";
constexpr char kNvidiaDevice[] = "/dev/nvidia0";
// Renderer names of Mesa's CPU rasterisers.
constexpr const char* kSoftwareRenderers[] = {"llvmpipe", "softpipe", "swrast",
                                              "Software Rasterizer", "SWR"};

SDL_Renderer* renderer = nullptr;
SDL_Texture* picture = nullptr;
SDL_Texture* enlarged = nullptr;  // the whole-factor step of sharp scaling
// The factor `enlarged` was made for; 0 means none yet and matches no wanted factor, as those
// start at 1.
int enlargedFactor = 0;
int width = 0, height = 0;

// Device nodes of a direct-rendering GPU driver (Mesa's) or NVIDIA's own.
bool HasGpuDevice() {
    std::error_code error;
    // With the error code passed, a folder that cannot be opened gives an empty loop instead of an
    // exception, and the NVIDIA node is tried next.
    for (const auto& entry : std::filesystem::directory_iterator(kDriFolder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0) return true;
    }
    return std::filesystem::exists(kNvidiaDevice, error);
}

}  // namespace

bool HasHardwareRenderer() {
    // A GPU driver needs its device nodes; without any, the probe below would
    // only start Mesa's software rasteriser (a thread per core, tens of
    // megabytes and of milliseconds) to learn what the files already tell.
    if (!HasGpuDevice()) return false;
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return false;
    bool hardware = false;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const char* name =
            getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
        // No name counts as no hardware. The search must come before the context is deleted,
        // because the string belongs to GL.
        hardware = name != nullptr;
        for (const char* software : kSoftwareRenderers) {
            if (name && std::strstr(name, software)) hardware = false;
        }
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return hardware;
}

bool OpenGpuView(SDL_Window* window, int pictureW, int pictureH) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) return false;
    picture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                pictureW, pictureH);
    if (!picture) {
        CloseGpuView();
        return false;
    }
    width = pictureW;
    height = pictureH;
    return true;
}

void CloseGpuView() {
    // Textures go first: destroying the renderer frees its textures as well, which would leave
    // these handles dangling.
    if (enlarged) SDL_DestroyTexture(enlarged);
    if (picture) SDL_DestroyTexture(picture);
    if (renderer) SDL_DestroyRenderer(renderer);
    enlarged = picture = nullptr;
    renderer = nullptr;
    enlargedFactor = 0;
}

bool ShowOnGpu(const void* pixels, int pitch, int bitsPerPixel, ScaleMode mode) {
    if (!renderer) return false;
    void* texels = nullptr;
    int texelPitch = 0;
    if (SDL_LockTexture(picture, nullptr, &texels, &texelPitch) != 0) return false;
    if (bitsPerPixel == 16) {
        WidenRgb565(pixels, pitch, texels, texelPitch, width, height);
    } else {
        // Any depth other than 16 is taken as four bytes a pixel. Rows are copied singly because
        // SDL chooses the texture's pitch, which may differ from the source's.
        for (int y = 0; y < height; ++y) {
            std::memcpy(static_cast<uint8_t*>(texels) + static_cast<ptrdiff_t>(y) * texelPitch,
                        static_cast<const uint8_t*>(pixels) + static_cast<ptrdiff_t>(y) * pitch,
                        static_cast<size_t>(width) * 4);
        }
    }
    SDL_UnlockTexture(picture);

    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(renderer, &outW, &outH);
    const PictureRect fit = FitPicture(width, height, outW, outH, mode);
    const SDL_Rect target{fit.x, fit.y, fit.w, fit.h};
    // The largest whole factor that fits both ways, held at 1 when the window is smaller than the
    // picture. A 640x480 picture fitted to 1600x1200 gives 2, not exact, so sharp mode enlarges to
    // 1280x960 and then scales by 1.25; a fit of 1280x960 is exact and needs one copy.
    const int whole = std::max(1, std::min(fit.w / width, fit.h / height));
    const bool exact = fit.w == whole * width && fit.h == whole * height;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (mode == ScaleMode::kSmooth && !exact) {
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer, picture, nullptr, &target);
    } else if (exact || whole == 1) {
        // Whole factors only, or sharp below two: nearest, then (sharp) the
        // fraction linear, which for a factor of one is plain linear.
        SDL_SetTextureScaleMode(picture, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_RenderCopy(renderer, picture, nullptr, &target);
    } else {
        // The texture is kept between frames and remade only when a resize changes the factor.
        if (whole != enlargedFactor) {
            if (enlarged) SDL_DestroyTexture(enlarged);
            enlarged = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                         width * whole, height * whole);
            if (!enlarged) return false;
            enlargedFactor = whole;
            SDL_SetTextureScaleMode(enlarged, SDL_ScaleModeLinear);
        }
        SDL_SetTextureScaleMode(picture, SDL_ScaleModeNearest);
        SDL_SetRenderTarget(renderer, enlarged);
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        // Drawing must return to the window before the next copy, which reads from `enlarged`.
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_RenderCopy(renderer, enlarged, nullptr, &target);
    }
    SDL_RenderPresent(renderer);
    return true;
}

}  // namespace platform
