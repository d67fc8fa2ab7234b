#include "engine/sdl/SdlOffscreenTarget.h"

#include "engine/base/Log.h"
#include "engine/io/PngCodec.h"
#include "engine/sdl/SdlRenderer.h"

#include <SDL.h>

namespace engine {

std::unique_ptr<SdlOffscreenTarget> SdlOffscreenTarget::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > PngCodec::maxDimension || height > PngCodec::maxDimension) {
        Log::format("SdlOffscreenTarget", "cannot draw off screen at %d x %d pixels", width, height);
        return nullptr;
    }
    // XRGB is what SDL's software blitters are fastest at; alpha on the target itself is not needed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XBGR8888);
    if (!surface) {
        Log::format("SdlOffscreenTarget", "cannot make a %d x %d surface: %s", width, height, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* sdlRenderer = SDL_CreateSoftwareRenderer(surface);
    if (!sdlRenderer) {
        Log::format("SdlOffscreenTarget", "cannot make a software renderer: %s", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlOffscreenTarget>(new SdlOffscreenTarget(surface, sdlRenderer));
}

SdlOffscreenTarget::SdlOffscreenTarget(SDL_Surface* surface, SDL_Renderer* sdlRenderer)
    : width(surface->w), height(surface->h), surface(surface), sdlRenderer(sdlRenderer),
      renderer(std::make_unique<SdlRenderer>(sdlRenderer)) {}

SdlOffscreenTarget::~SdlOffscreenTarget() {
    // The uploads belong to the SDL renderer, which belongs to the surface: tear down in that order.
    renderer.reset();
    SDL_DestroyRenderer(sdlRenderer);
    SDL_FreeSurface(surface);
}

void SdlOffscreenTarget::renderFrame(const DrawList& list, const GLView& view, Color4B background) {
    renderer->clear(background);
    renderer->draw(list, view);
}

Image SdlOffscreenTarget::readPixels() const {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(size_t(width) * height * 4);
    // Reading through the renderer runs whatever drawing SDL still has queued.
    if (SDL_RenderReadPixels(sdlRenderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), width * 4) != 0)
        Log::format("SdlOffscreenTarget", "cannot read the pixels back: %s", SDL_GetError());
    // The surface has no alpha of its own: what was drawn is opaque.
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 255;
    return image;
}

bool SdlOffscreenTarget::writePng(const std::string& path) const {
    std::string error;
    if (PngCodec::writeFile(readPixels(), path, &error))
        return true;
    Log::format("SdlOffscreenTarget", "cannot write %s: %s", path.c_str(), error.c_str());
    return false;
}

} // namespace engine
