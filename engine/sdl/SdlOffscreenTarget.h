#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/Texture2D.h"

#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class DrawList;
class GLView;
class SdlRenderer;

// A picture in memory drawn by SDL's software renderer: headless runs and the screenshot tests.
// Needs neither a display nor SDL_Init, so it works on a build machine with no video at all.
class SdlOffscreenTarget {
public:
    // Null with one log line when the surface or its renderer cannot be made.
    static std::unique_ptr<SdlOffscreenTarget> create(int width, int height);
    ~SdlOffscreenTarget();
    SdlOffscreenTarget(const SdlOffscreenTarget&) = delete;
    SdlOffscreenTarget& operator=(const SdlOffscreenTarget&) = delete;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    SdlRenderer& getRenderer() { return *renderer; }

    // Clears to the background and draws the list (see SdlRenderer::draw for the mapping).
    void renderFrame(const DrawList& list, const GLView& view, Color4B background = Color4B{0, 0, 0, 255});
    // What has been drawn so far, RGBA rows from the top.
    Image readPixels() const;
    // False with one log line when the file cannot be written.
    bool writePng(const std::string& path) const;

private:
    SdlOffscreenTarget(SDL_Surface* surface, SDL_Renderer* sdlRenderer);

    int width;
    int height;
    SDL_Surface* surface;
    SDL_Renderer* sdlRenderer;
    std::unique_ptr<SdlRenderer> renderer;
};

} // namespace engine
