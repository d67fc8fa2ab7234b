#include "engine/sdl/SdlRenderer.h"

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/runtime/GLView.h"

#include <SDL.h>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <numbers>

namespace engine {

namespace {

SDL_Color toSdlColor(Color4B color) {
    return SDL_Color{color.r, color.g, color.b, color.a};
}

// A scaled copy is at most this large (16 MB), and so is its first pass (a row of the copy for each row
// of the picture); a picture draws from at most this many sizes.
constexpr int64_t maxScaledCopyPixels = 2048 * 2048;
// Frames an upload drawn only through its scaled copies is kept: a second at 60 frames per second.
constexpr uint64_t dropUploadAfterFrames = 60;
constexpr size_t maxScaledSizes = 3;

// A copy is never enlarged past this many screens in width or height (the time line's strip, drawn whole,
// is about nine screens wide): SDL scales a picture asked for larger itself.
constexpr int64_t maxScaledCopyScreens = 16;

// A side of the whole picture at the quad's scale, bounded so that two of them multiply in 64 bits.
int64_t toPictureSide(float quadSide, float uvSpan) {
    double side = double(quadSide) / double(uvSpan);
    return side < double(INT32_MAX) ? std::llround(side) : INT32_MAX;
}

// RGBA rows from the top, `pitch` bytes apart: a picture's pixels or a locked upload's.
struct PixelRows {
    const uint8_t* pixels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// Area-averaged resize with premultiplied alpha (so transparent pixels do not darken the edges): each
// target pixel is the mean of the source area it covers. Written row by row into `target` (RGBA rows
// `targetPitch` bytes apart), keeping only the few source rows a target row needs.
void resizeInto(const PixelRows& source, uint8_t* target, int targetPitch, int width, int height) {
    const float stepX = float(source.width) / float(width);
    const float stepY = float(source.height) / float(height);
    // Source columns each target column covers, with the share of each.
    struct Span {
        int first = 0;
        std::vector<float> weights;
    };
    auto makeSpans = [](int count, int sourceCount, float step) {
        std::vector<Span> spans(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            float from = float(i) * step, to = std::min(float(sourceCount), from + step);
            Span& span = spans[size_t(i)];
            span.first = std::min(int(from), sourceCount - 1);
            for (int s = span.first; s < sourceCount && float(s) < to; ++s)
                span.weights.push_back(std::min(to, float(s + 1)) - std::max(from, float(s)));
        }
        return spans;
    };
    std::vector<Span> columns = makeSpans(width, source.width, stepX);
    std::vector<Span> rows = makeSpans(height, source.height, stepY);

    // Across first (premultiplied sums of one source row), then down. Neighbouring target rows share
    // at most their boundary rows, so the last two rows made across are kept.
    struct AcrossRow {
        int sourceRow = -1;
        std::vector<float> sums;
    };
    AcrossRow kept[2];
    size_t nextToReplace = 0;
    auto getAcross = [&](int y) -> const std::vector<float>& {
        for (const AcrossRow& row : kept)
            if (row.sourceRow == y)
                return row.sums;
        AcrossRow& made = kept[nextToReplace];
        nextToReplace = 1 - nextToReplace;
        made.sourceRow = y;
        made.sums.assign(size_t(width) * 4, 0.0f);
        const uint8_t* row = source.pixels + size_t(y) * size_t(source.pitch);
        float* out = made.sums.data();
        for (int x = 0; x < width; ++x, out += 4) {
            const Span& span = columns[size_t(x)];
            for (size_t k = 0; k < span.weights.size(); ++k) {
                const uint8_t* p = row + size_t(span.first + int(k)) * 4;
                float alpha = float(p[3]) * span.weights[k];
                out[0] += float(p[0]) * alpha;
                out[1] += float(p[1]) * alpha;
                out[2] += float(p[2]) * alpha;
                out[3] += alpha;
            }
        }
        return made.sums;
    };
    const float area = stepX * stepY;
    std::vector<float> sums(size_t(width) * 4);
    for (int y = 0; y < height; ++y) {
        const Span& span = rows[size_t(y)];
        std::fill(sums.begin(), sums.end(), 0.0f);
        for (size_t k = 0; k < span.weights.size(); ++k) {
            const std::vector<float>& across = getAcross(span.first + int(k));
            for (size_t i = 0; i < sums.size(); ++i)
                sums[i] += across[i] * span.weights[k];
        }
        uint8_t* out = target + size_t(y) * size_t(targetPitch);
        for (int x = 0; x < width; ++x, out += 4) {
            const float* sum = &sums[size_t(x) * 4];
            for (int c = 0; c < 3; ++c)
                out[c] = sum[3] > 0 ? uint8_t(std::clamp(std::lround(sum[c] / sum[3]), 0L, 255L)) : 0;
            out[3] = uint8_t(std::clamp(std::lround(sum[3] / area), 0L, 255L));
        }
    }
}

// True when the segment runs from upper left to lower right on screen (or the reverse), y downward.
bool isDescendingDiagonal(SDL_FPoint from, SDL_FPoint to) {
    return (to.x - from.x) * (to.y - from.y) > 0;
}

} // namespace

// A textured quad as it lands on screen, for the software renderer's choice of how to draw it.
struct SdlRenderer::QuadShape {
    // Right angles at the corners: one (possibly turned and mirrored) copy of the picture draws it.
    bool rectangle = false;
    // Edges along the screen's axes with the picture's x along the screen's x.
    bool upright = false;
    bool uniformColor = false;
    bool mirrored = false;
    // Pixels along the quad's own edges, and its turn in degrees clockwise on screen.
    float width = 0;
    float height = 0;
    float angle = 0;
    // The size the whole picture would have at this scale.
    int64_t pictureWidth = 0;
    int64_t pictureHeight = 0;
};

SdlRenderer::QuadShape SdlRenderer::measureQuad(const std::array<Vec2, 4>& pixels,
                                                const std::array<Vertex, 4>& quad) {
    QuadShape shape;
    // Corners run bottom-left, bottom-right, top-right, top-left in the quad's own frame.
    Vec2 across = pixels[1] - pixels[0];
    Vec2 up = pixels[3] - pixels[0];
    shape.width = std::hypot(across.x, across.y);
    shape.height = std::hypot(up.x, up.y);
    float du = std::fabs(quad[1].uv.x - quad[0].uv.x);
    float dv = std::fabs(quad[3].uv.y - quad[0].uv.y);
    if (shape.width <= 0 || shape.height <= 0 || du <= 0 || dv <= 0)
        return shape;
    constexpr float slack = 0.01f;
    Vec2 farCorner = pixels[1] + up;
    shape.rectangle = std::fabs(across.x * up.x + across.y * up.y) <= 0.001f * shape.width * shape.height &&
                      std::fabs(farCorner.x - pixels[2].x) <= slack &&
                      std::fabs(farCorner.y - pixels[2].y) <= slack;
    shape.upright = shape.rectangle && std::fabs(across.y) <= slack && std::fabs(up.x) <= slack;
    shape.uniformColor =
        quad[0].color == quad[1].color && quad[0].color == quad[2].color && quad[0].color == quad[3].color;
    // Screen y runs down, so an unmirrored quad's "up" turns anticlockwise from "across".
    shape.mirrored = across.x * up.y - across.y * up.x > 0;
    Vec2 axis = shape.mirrored ? across * -1.0f : across;
    shape.angle = std::atan2(axis.y, axis.x) * 180 / std::numbers::pi_v<float>;
    shape.pictureWidth = toPictureSide(shape.width, du);
    shape.pictureHeight = toPictureSide(shape.height, dv);
    return shape;
}

SdlRenderer::SdlRenderer(SDL_Renderer* sdlRenderer) : renderer(sdlRenderer) {
    SDL_RendererInfo info;
    softwareRenderer = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

SdlRenderer::~SdlRenderer() {
    purgeTextures();
}

void SdlRenderer::destroyScaledCopies(CachedTexture& cached) {
    for (ScaledCopy& copy : cached.scaledCopies)
        if (copy.texture)
            SDL_DestroyTexture(copy.texture);
    cached.scaledCopies.clear();
    cached.scaledSizes.clear();
}

void SdlRenderer::destroyUploads(CachedTexture& cached) {
    destroyScaledCopies(cached);
    if (cached.texture)
        SDL_DestroyTexture(cached.texture);
    cached.texture = nullptr;
}

void SdlRenderer::purgeTextures() {
    for (auto& [id, cached] : textures)
        destroyUploads(cached);
    textures.clear();
}

Size SdlRenderer::getOutputSize() const {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0)
        return Size();
    return Size(float(width), float(height));
}

void SdlRenderer::clear(Color4B color) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderClear(renderer);
}

SdlRenderer::CachedTexture* SdlRenderer::prepareUpload(const Texture2D& texture) {
    CachedTexture& cached = textures[texture.getId()];
    cached.lastUsedFrame = frame;
    if (cached.version != texture.getVersion())
        upload(texture, cached);
    return cached.texture || cached.uploadDropped ? &cached : nullptr;
}

SDL_Texture* SdlRenderer::getUpload(const Texture2D& texture, CachedTexture& cached) {
    cached.lastDrawnWholeFrame = frame;
    if (cached.uploadDropped)
        upload(texture, cached);
    return cached.texture;
}

void SdlRenderer::upload(const Texture2D& texture, CachedTexture& cached) {
    const Image& image = texture.getImage();
    cached.uploadDropped = false;
    // Made again unchanged (the upload was let go): the copies and the version still hold.
    const bool samePixels = cached.version == texture.getVersion();

    // New pixels make every scaled copy stale; a grown atlas changes size, so the old upload cannot
    // take the new pixels either.
    if (!samePixels)
        destroyScaledCopies(cached);
    if (cached.texture && (cached.width != image.width || cached.height != image.height)) {
        SDL_DestroyTexture(cached.texture);
        cached.texture = nullptr;
    }
    cached.version = texture.getVersion();
    cached.width = image.width;
    cached.height = image.height;
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < size_t(image.width) * image.height * 4)
        return;
    if (!cached.texture) {
        // Software uploads stay readable (a streaming texture there is the surface it draws from), so
        // the scaled copies come from them once the picture has let its own pixels go.
        cached.texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                              softwareRenderer ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                              image.width, image.height);
        if (!cached.texture) {
            // Tried again only when the pixels change, so a refused picture costs one line, not one a frame.
            Log::format("SdlRenderer", "cannot upload a %d x %d texture: %s", image.width, image.height,
                        SDL_GetError());
            return;
        }
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        // Software drawing samples the nearest pixel (its smooth modes are several times slower) and
        // draws from scaled copies instead; GPUs filter for free.
        SDL_SetTextureScaleMode(cached.texture,
                                softwareRenderer ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(cached.texture, nullptr, image.rgba.data(), image.width * 4);
    cached.opaque = true;
    for (size_t alpha = 3; alpha < image.rgba.size() && cached.opaque; alpha += 4)
        cached.opaque = image.rgba[alpha] == 255;
    ++uploadCount;
    texture.releasePixels();
}

Vec2 SdlRenderer::toPixel(const GLView& view, Vec2 point) const {
    Vec2 pixel = view.convertPointToPixel(point);
    return Vec2(pixel.x * outputScaleX, pixel.y * outputScaleY);
}

void SdlRenderer::pushClip(const GLView& view, const Rect& worldRect) {
    // World y runs up and pixel y down, so the rectangle's top-left pixel comes from its top edge.
    Vec2 topLeft = toPixel(view, Vec2(worldRect.getMinX(), worldRect.getMaxY()));
    Vec2 bottomRight = toPixel(view, Vec2(worldRect.getMaxX(), worldRect.getMinY()));
    int left = int(std::lround(std::min(topLeft.x, bottomRight.x)));
    int right = int(std::lround(std::max(topLeft.x, bottomRight.x)));
    int top = int(std::lround(std::min(topLeft.y, bottomRight.y)));
    int bottom = int(std::lround(std::max(topLeft.y, bottomRight.y)));

    const PixelClip enclosing =
        clips.empty() ? PixelClip{0, 0, int(outputSize.width), int(outputSize.height)} : clips.back();
    left = std::max(left, enclosing.x);
    top = std::max(top, enclosing.y);
    right = std::min(right, enclosing.x + enclosing.w);
    bottom = std::min(bottom, enclosing.y + enclosing.h);
    clips.push_back(PixelClip{left, top, std::max(0, right - left), std::max(0, bottom - top)});
    applyClip();
}

void SdlRenderer::popClip() {
    if (clips.empty()) {
        if (!reportedUnbalancedClips)
            Log::write("SdlRenderer", "clip popped without a push: ignored");
        reportedUnbalancedClips = true;
        return;
    }
    clips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    if (clips.empty()) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    // An empty clip draws nothing: draw() skips its commands rather than relying on how SDL treats a
    // zero-sized clip rectangle.
    const PixelClip& clip = clips.back();
    if (clip.w > 0 && clip.h > 0) {
        SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
        SDL_RenderSetClipRect(renderer, &rect);
    }
}

void SdlRenderer::flush() {
    if (!indices.empty())
        SDL_RenderGeometry(renderer, batchTexture, vertices.data(), int(vertices.size()), indices.data(),
                           int(indices.size()));
    vertices.clear();
    indices.clear();
    batchTexture = nullptr;
}

void SdlRenderer::addQuad(const std::array<Vec2, 4>& pixels, const std::array<Vertex, 4>& quad) {
    int base = int(vertices.size());
    SDL_Vertex corners[4];
    for (size_t i = 0; i < 4; ++i)
        corners[i] = SDL_Vertex{
            SDL_FPoint{pixels[i].x, pixels[i].y}, toSdlColor(quad[i].color),
            SDL_FPoint{std::clamp(quad[i].uv.x, 0.0f, 1.0f), std::clamp(quad[i].uv.y, 0.0f, 1.0f)}};
    // SDL 2's software renderer draws two triangles that share a top-left to bottom-right diagonal and
    // form an upright rectangle as a plain (possibly mirrored) copy, several times faster than its
    // triangle path. So the diagonal is chosen to run that way on screen. A copy cannot express a
    // quarter turn, though: a quad whose bottom edge runs vertically on screen goes out as two
    // triangles with their own corners, which always take the triangle path.
    float edgeX = std::fabs(corners[1].position.x - corners[0].position.x);
    float edgeY = std::fabs(corners[1].position.y - corners[0].position.y);
    if (edgeX < 0.001f * edgeY) {
        for (int corner : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(int(vertices.size()));
            vertices.push_back(corners[corner]);
        }
        return;
    }
    vertices.insert(vertices.end(), std::begin(corners), std::end(corners));
    // Corners run bottom-left, bottom-right, top-right, top-left.
    if (isDescendingDiagonal(corners[0].position, corners[2].position))
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    else
        indices.insert(indices.end(), {base + 1, base + 2, base + 3, base + 1, base + 3, base});
}

bool SdlRenderer::isScaledCopyWorthMaking(const CachedTexture& cached, int64_t width, int64_t height) const {
    if (width <= 0 || height <= 0 ||
        (std::llabs(width - cached.width) <= 1 && std::llabs(height - cached.height) <= 1))
        return false;
    // Smaller than the picture, or no larger than the screens above: the rest is never on screen.
    int64_t widthLimit = std::max(int64_t(cached.width), maxScaledCopyScreens * int64_t(outputSize.width));
    int64_t heightLimit = std::max(int64_t(cached.height), maxScaledCopyScreens * int64_t(outputSize.height));
    return width <= widthLimit && height <= heightLimit && width * height <= maxScaledCopyPixels &&
           width * cached.height <= maxScaledCopyPixels;
}

uint64_t SdlRenderer::getScaledCopyPixels() const {
    uint64_t pixels = 0;
    for (const auto& [id, cached] : textures)
        for (const ScaledCopy& copy : cached.scaledCopies)
            if (copy.texture)
                pixels += uint64_t(copy.width) * uint64_t(copy.height);
    return pixels;
}

const SdlRenderer::ScaledCopy* SdlRenderer::getScaledCopy(const Texture2D& texture, CachedTexture& cached,
                                                          int64_t width, int64_t height) {
    if (!isScaledCopyWorthMaking(cached, width, height))
        return nullptr;

    std::vector<ScaledSize>& sizes = cached.scaledSizes;
    auto found = std::find_if(sizes.begin(), sizes.end(), [&](const ScaledSize& size) {
        return size.width == int(width) && size.height == int(height);
    });
    if (found == sizes.end()) {
        if (sizes.size() >= maxScaledSizes)
            sizes.erase(
                std::min_element(sizes.begin(), sizes.end(), [](const ScaledSize& a, const ScaledSize& b) {
                    return a.lastUsedFrame < b.lastUsedFrame;
                }));
        sizes.push_back(ScaledSize{int(width), int(height), frame, frame, false});
        return nullptr;
    }
    found->lastUsedFrame = frame;
    if (!found->drawn && found->firstWantedFrame < frame) {
        found->drawn = true;
        if (!makeScaledCopy(texture, cached, found->width, found->height))
            found->firstWantedFrame = UINT64_MAX; // never asked again until the pixels change
    }
    if (!found->drawn || found->firstWantedFrame == UINT64_MAX)
        return nullptr;
    return makeScaledCopy(texture, cached, found->width, found->height);
}

const SdlRenderer::ScaledCopy* SdlRenderer::makeScaledCopy(const Texture2D& texture, CachedTexture& cached,
                                                           int width, int height) {
    auto made =
        std::find_if(cached.scaledCopies.begin(), cached.scaledCopies.end(),
                     [&](const ScaledCopy& copy) { return copy.width == width && copy.height == height; });
    if (made != cached.scaledCopies.end()) {
        made->lastUsedFrame = frame;
        return &*made;
    }
    // The source: the upload itself where it can be read (software drawing), else the picture.
    PixelRows source;
    bool pictureRead = false;
    void* sourcePixels = nullptr;
    bool sourceLocked =
        cached.texture && SDL_LockTexture(cached.texture, nullptr, &sourcePixels, &source.pitch) == 0;
    if (sourceLocked) {
        source =
            PixelRows{static_cast<const uint8_t*>(sourcePixels), source.pitch, cached.width, cached.height};
    } else {
        const Image& image = texture.getImage();
        if (image.rgba.size() < size_t(image.width) * size_t(image.height) * 4)
            return nullptr;
        source = PixelRows{image.rgba.data(), image.width * 4, image.width, image.height};
        pictureRead = true;
    }
    SDL_Texture* copy =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    void* targetPixels = nullptr;
    int targetPitch = 0;
    bool opaque = true;
    if (copy && SDL_LockTexture(copy, nullptr, &targetPixels, &targetPitch) == 0) {
        auto* target = static_cast<uint8_t*>(targetPixels);
        resizeInto(source, target, targetPitch, width, height);
        for (int y = 0; y < height && opaque; ++y)
            for (int x = 0; x < width && opaque; ++x)
                opaque = target[size_t(y) * size_t(targetPitch) + size_t(x) * 4 + 3] == 255;
        SDL_UnlockTexture(copy);
        SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    } else if (copy) {
        SDL_DestroyTexture(copy);
        copy = nullptr;
    }
    if (sourceLocked)
        SDL_UnlockTexture(cached.texture);
    if (pictureRead)
        texture.releasePixels();
    if (!copy)
        return nullptr;
    cached.scaledCopies.push_back(ScaledCopy{copy, width, height, frame, opaque});
    return &cached.scaledCopies.back();
}

void SdlRenderer::copyTurnedRectangle(SDL_Texture* texture, const QuadShape& shape,
                                      const std::array<Vec2, 4>& pixels, const std::array<Vertex, 4>& quad) {
    int textureWidth = 0, textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    float u0 = std::clamp(quad[0].uv.x, 0.0f, 1.0f), u1 = std::clamp(quad[1].uv.x, 0.0f, 1.0f);
    float vTop = std::clamp(quad[3].uv.y, 0.0f, 1.0f), vBottom = std::clamp(quad[0].uv.y, 0.0f, 1.0f);
    // SDL mirrors the picture first, then turns it about the target's centre.
    int flip = SDL_FLIP_NONE;
    if (u0 > u1) {
        std::swap(u0, u1);
        flip ^= SDL_FLIP_HORIZONTAL;
    }
    if (vTop > vBottom) {
        std::swap(vTop, vBottom);
        flip ^= SDL_FLIP_VERTICAL;
    }
    if (shape.mirrored)
        flip ^= SDL_FLIP_HORIZONTAL;
    int left = int(std::lround(u0 * float(textureWidth))),
        top = int(std::lround(vTop * float(textureHeight)));
    SDL_Rect source{left, top, std::max(1, int(std::lround(u1 * float(textureWidth))) - left),
                    std::max(1, int(std::lround(vBottom * float(textureHeight))) - top)};
    Vec2 centre = (pixels[0] + pixels[2]) * 0.5f;
    SDL_FRect target{centre.x - shape.width / 2, centre.y - shape.height / 2, shape.width, shape.height};
    const Color4B& color = quad[0].color;
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_RenderCopyExF(renderer, texture, &source, &target, double(shape.angle), nullptr,
                      SDL_RendererFlip(flip));
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
}

bool SdlRenderer::fillUprightRectangle(const GLView& view, const std::vector<Vec2>& outline, Color4B color) {
    if (!softwareRenderer || outline.size() != 4)
        return false;
    Vec2 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = toPixel(view, outline[size_t(i)]);
    // Upright: every edge runs along x or along y, alternately.
    bool firstAlongX = corners[0].y == corners[1].y;
    for (int i = 0; i < 4; ++i) {
        const Vec2& from = corners[i];
        const Vec2& to = corners[(i + 1) % 4];
        bool alongX = (i % 2 == 0) == firstAlongX;
        if (alongX ? from.y != to.y : from.x != to.x)
            return false;
    }
    float left = std::min(corners[0].x, corners[2].x), right = std::max(corners[0].x, corners[2].x);
    float top = std::min(corners[0].y, corners[2].y), bottom = std::max(corners[0].y, corners[2].y);
    SDL_FRect rect{left, top, right - left, bottom - top};
    SDL_SetRenderDrawBlendMode(renderer, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
    SDL_RenderFillRectF(renderer, &rect);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

void SdlRenderer::findCovers(const DrawList& list, const GLView& view) {
    covers.clear();
    int clipDepth = 0;
    const std::vector<DrawCommand>& commands = list.getCommands();
    for (size_t index = 0; index < commands.size(); ++index) {
        const DrawCommand& command = commands[index];
        if (command.kind == DrawCommand::Kind::PushClip)
            ++clipDepth;
        else if (command.kind == DrawCommand::Kind::PopClip)
            --clipDepth;
        if (command.kind != DrawCommand::Kind::TexturedQuad || clipDepth != 0 || !command.texture)
            continue;
        auto cached = textures.find(command.texture->getId());
        if (cached == textures.end() || !cached->second.opaque ||
            cached->second.version != command.texture->getVersion())
            continue;
        std::array<Vec2, 4> pixels;
        for (size_t i = 0; i < 4; ++i)
            pixels[i] = toPixel(view, command.quad[i].position);
        QuadShape shape = measureQuad(pixels, command.quad);
        if (!shape.upright || !shape.uniformColor || command.quad[0].color.a != 255)
            continue;
        // A pixel of slack each side: where the edges round to is the drawing's business.
        auto [minX, maxX] = std::minmax({pixels[0].x, pixels[1].x, pixels[2].x, pixels[3].x});
        auto [minY, maxY] = std::minmax({pixels[0].y, pixels[1].y, pixels[2].y, pixels[3].y});
        if (maxX - minX > 2 && maxY - minY > 2)
            covers.push_back(Cover{index, minX + 1, minY + 1, maxX - 1, maxY - 1});
    }
}

bool SdlRenderer::isCovered(size_t command, const Vec2* pixels, size_t count) const {
    if (covers.empty() || covers.back().command <= command || count == 0)
        return false;
    float minX = pixels[0].x, maxX = pixels[0].x, minY = pixels[0].y, maxY = pixels[0].y;
    for (size_t i = 1; i < count; ++i) {
        minX = std::min(minX, pixels[i].x);
        maxX = std::max(maxX, pixels[i].x);
        minY = std::min(minY, pixels[i].y);
        maxY = std::max(maxY, pixels[i].y);
    }
    return std::any_of(covers.begin(), covers.end(), [&](const Cover& cover) {
        return cover.command > command && minX >= cover.left && maxX <= cover.right && minY >= cover.top &&
               maxY <= cover.bottom;
    });
}

void SdlRenderer::draw(const DrawList& list, const GLView& view) {
    ++frame;
    // A view sized in screen units on a HiDPI output: stretch its pixels to the output's.
    outputSize = getOutputSize();
    const Size& frameSize = view.getFrameSize();
    outputScaleX = frameSize.width > 0 && outputSize.width > 0 ? outputSize.width / frameSize.width : 1;
    outputScaleY = frameSize.height > 0 && outputSize.height > 0 ? outputSize.height / frameSize.height : 1;
    clips.clear();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    // What a window drawn over the whole stage hides is not drawn: software drawing costs by the pixel.
    findCovers(list, view);
    // Consecutive quads of one texture go out in one call; anything else ends the batch first.
    const std::vector<DrawCommand>& commands = list.getCommands();
    for (size_t index = 0; index < commands.size(); ++index) {
        const DrawCommand& command = commands[index];
        bool clippedAway = !clips.empty() && (clips.back().w <= 0 || clips.back().h <= 0);
        switch (command.kind) {
        case DrawCommand::Kind::TexturedQuad: {
            if (clippedAway || !command.texture)
                break;
            CachedTexture* cached = prepareUpload(*command.texture);
            if (!cached)
                break;
            const ScaledCopy* copy = nullptr;
            SDL_Texture* texture = nullptr;
            std::array<Vec2, 4> pixels;
            for (size_t i = 0; i < 4; ++i)
                pixels[i] = toPixel(view, command.quad[i].position);
            // A hidden quad still asks for its scaled copy, so the choice of copies stays what it was.
            const bool hidden = isCovered(index, pixels.data(), pixels.size());
            if (softwareRenderer) {
                QuadShape shape = measureQuad(pixels, command.quad);
                if (shape.rectangle)
                    copy = getScaledCopy(*command.texture, *cached, shape.pictureWidth, shape.pictureHeight);
                if (hidden)
                    break;
                texture = copy ? copy->texture : getUpload(*command.texture, *cached);
                if (!texture)
                    break;
                // A turned copy leaves the corners around it transparent: always blended.
                if (shape.rectangle && !shape.upright && shape.uniformColor) {
                    flush();
                    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                    copyTurnedRectangle(texture, shape, pixels, command.quad);
                    break;
                }
            }
            if (hidden || (!texture && !(texture = getUpload(*command.texture, *cached))))
                break;
            const bool opaque = (copy ? copy->opaque : cached->opaque) &&
                                std::all_of(command.quad.begin(), command.quad.end(),
                                            [](const Vertex& v) { return v.color.a == 255; });
            if (texture != batchTexture || opaque != batchOpaque)
                flush();
            if (texture != batchTexture)
                SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            batchTexture = texture;
            batchOpaque = opaque;
            addQuad(pixels, command.quad);
            break;
        }
        case DrawCommand::Kind::Polygon: {
            if (clippedAway || command.polygon.size() < 3)
                break;
            if (!covers.empty()) {
                std::vector<Vec2> outline;
                for (const Vec2& point : command.polygon)
                    outline.push_back(toPixel(view, point));
                if (isCovered(index, outline.data(), outline.size()))
                    break;
            }
            flush();
            if (fillUprightRectangle(view, command.polygon, command.color))
                break;
            SDL_Color color = toSdlColor(command.color);
            for (const Vec2& point : command.polygon) {
                Vec2 pixel = toPixel(view, point);
                vertices.push_back(SDL_Vertex{SDL_FPoint{pixel.x, pixel.y}, color, SDL_FPoint{0, 0}});
            }
            // Convex, so a fan covers it. For a rectangle the fan starts where its diagonal runs
            // top-left to bottom-right, so SDL's software renderer fills it as a rectangle (see addQuad).
            int count = int(command.polygon.size());
            int start =
                count == 4 && !isDescendingDiagonal(vertices[0].position, vertices[2].position) ? 1 : 0;
            for (int corner = 1; corner + 1 < count; ++corner)
                indices.insert(indices.end(),
                               {start, (start + corner) % count, (start + corner + 1) % count});
            // An opaque fill replaces what is below: no blending needed, and SDL fills far faster without.
            if (color.a == 255)
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            flush();
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            break;
        }
        case DrawCommand::Kind::PushClip:
            flush();
            pushClip(view, command.clip);
            break;
        case DrawCommand::Kind::PopClip:
            flush();
            popClip();
            break;
        }
    }
    flush();
    if (!clips.empty() && !reportedUnbalancedClips) {
        Log::format("SdlRenderer", "%zu clip(s) left pushed at the end of the frame: dropped", clips.size());
        reportedUnbalancedClips = true;
    }
    clips.clear();
    SDL_RenderSetClipRect(renderer, nullptr);
    purgeUnused();
}

void SdlRenderer::purgeUnused() {
    auto unused = [this](uint64_t lastUsedFrame) { return frame - lastUsedFrame > purgeAfterFrames; };
    for (auto entry = textures.begin(); entry != textures.end();) {
        if (unused(entry->second.lastUsedFrame)) {
            destroyUploads(entry->second);
            entry = textures.erase(entry);
            continue;
        }
        // Drawn only through its scaled copies for a while: those hold what is drawn, and the picture
        // can make the upload again.
        CachedTexture& cached = entry->second;
        if (softwareRenderer && cached.texture && !cached.scaledCopies.empty() &&
            frame - cached.lastDrawnWholeFrame > dropUploadAfterFrames) {
            SDL_DestroyTexture(cached.texture);
            cached.texture = nullptr;
            cached.uploadDropped = true;
        }
        // A size no longer drawn (a closed time line's labels) goes too, while the picture stays.
        std::erase_if(entry->second.scaledCopies, [&](const ScaledCopy& copy) {
            if (!unused(copy.lastUsedFrame))
                return false;
            SDL_DestroyTexture(copy.texture);
            return true;
        });
        ++entry;
    }
}

} // namespace engine
