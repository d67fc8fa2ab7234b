#pragma once

#include "engine/base/Geometry.h"
#include "engine/render/DrawList.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine {

class GLView;
class Texture2D;

// Draws the engine's draw list on an SDL renderer, a window's or a software one on a surface, with
// SDL_RenderGeometry. Textures are uploaded on first use and again when their version changes; an
// upload not drawn for a while is destroyed. Main thread only (SDL's rule for renderers).
//
// On SDL's software renderer (headless screenshots, machines without a GPU) the same pixels are drawn
// the fast way that renderer offers: quads whose corners form a turned rectangle go out as turned
// copies, upright rectangles of one colour as rectangle fills, and pictures drawn at another size come
// from resized (area-averaged) copies, because its scaled and triangle paths are several times slower.
class SdlRenderer {
public:
    // Frames an unused upload survives by default: a few seconds at 60 frames per second.
    static constexpr unsigned DEFAULT_PURGE_AFTER_FRAMES = 300;

    // The SDL renderer is not owned and must outlive this object, which destroys its uploads.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Fills the whole output, whatever clip is active.
    void clear(Color4B color);
    // World points go to pixels through the view's no-border mapping; when the renderer's output is
    // larger than the view's frame (a HiDPI window sized in screen units) the pixels scale to fit it.
    // The textures named in the list must be alive for the duration of the call.
    void draw(const DrawList& list, const GLView& view);

    // Uploads not drawn in this many draw calls are destroyed at the end of a draw.
    void setPurgeAfterFrames(unsigned frames) { purgeAfterFrames = frames; }
    // Destroys every upload now; the next draw uploads again what it needs.
    void purgeTextures();
    size_t getTextureCount() const { return textures.size(); }
    // Texture uploads so far (new or changed pixels), for tests and measurements.
    uint64_t getUploadCount() const { return uploadCount; }
    // The renderer's output in pixels.
    Size getOutputSize() const;
    // Pixels held in scaled copies now, for tests and measurements.
    uint64_t getScaledCopyPixels() const;

private:
    // The picture resized to the size it is drawn at, for SDL's software renderer, whose scaled copies
    // are several times slower than its 1:1 ones (and sample the nearest pixel). A picture draws from
    // at most three sizes, each asked for in two frames running (so a sprite whose scale animates does
    // not resize every frame); a fourth size pushes out the one used longest ago. Every screen's look
    // follows from that rule, so it stays, but it only chooses: the resized pixels are kept aside by
    // size, and a size pushed out and wanted again (a font page under labels of many sizes, every
    // frame) draws from the copy already made.
    struct ScaledSize {
        int width = 0;
        int height = 0;
        uint64_t firstWantedFrame = 0;
        uint64_t lastUsedFrame = 0;
        bool drawn = false;
    };
    struct ScaledCopy {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        uint64_t lastUsedFrame = 0;
        bool opaque = false;
    };
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        unsigned version = 0;
        int width = 0;
        int height = 0;
        uint64_t lastUsedFrame = 0;
        // The last frame that drew from the upload itself rather than from a scaled copy.
        uint64_t lastDrawnWholeFrame = 0;
        // Let go while only its scaled copies were drawn; made again from the picture when needed.
        bool uploadDropped = false;
        // Every pixel fully opaque: drawn at full colour it hides whatever lies below.
        bool opaque = false;
        std::vector<ScaledSize> scaledSizes;
        std::vector<ScaledCopy> scaledCopies;
    };
    // How a textured quad lands on screen (defined with the drawing code).
    struct QuadShape;
    struct PixelClip {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // An opaque upright picture drawn unclipped at full colour, and the pixels it surely covers.
    struct Cover {
        size_t command = 0;
        float left = 0, top = 0, right = 0, bottom = 0;
    };

    // The picture's entry, uploaded again when its pixels changed; null when it has nothing to draw.
    CachedTexture* prepareUpload(const Texture2D& texture);
    // The upload itself, to draw from: made again when it was let go.
    SDL_Texture* getUpload(const Texture2D& texture, CachedTexture& cached);
    void upload(const Texture2D& texture, CachedTexture& cached);
    Vec2 toPixel(const GLView& view, Vec2 point) const;
    static QuadShape measureQuad(const std::array<Vec2, 4>& pixels, const std::array<Vertex, 4>& quad);
    // A scaled copy of the picture at this whole-picture size when one is ready.
    // Null where the upload itself is to be drawn.
    const ScaledCopy* getScaledCopy(const Texture2D& texture, CachedTexture& cached, int64_t width,
                                    int64_t height);
    // The copy at this size, made now unless it was made before; null when SDL refuses it.
    const ScaledCopy* makeScaledCopy(const Texture2D& texture, CachedTexture& cached, int width, int height);
    static void destroyScaledCopies(CachedTexture& cached);
    // A copy at another size than the upload's, bounded in memory and by what the screen can show.
    bool isScaledCopyWorthMaking(const CachedTexture& cached, int64_t width, int64_t height) const;
    // SDL's software renderer draws turned triangles several times slower than a turned copy.
    void copyTurnedRectangle(SDL_Texture* texture, const QuadShape& shape, const std::array<Vec2, 4>& pixels,
                             const std::array<Vertex, 4>& quad);
    void addQuad(const std::array<Vec2, 4>& pixels, const std::array<Vertex, 4>& quad);
    // SDL's software renderer fills triangles slowly; an upright rectangle goes out as a rectangle fill.
    bool fillUprightRectangle(const GLView& view, const std::vector<Vec2>& outline, Color4B color);
    // The list's covers, in drawing order; only pictures uploaded before this frame count.
    void findCovers(const DrawList& list, const GLView& view);
    // True when a later cover hides every pixel within these corners.
    bool isCovered(size_t command, const Vec2* pixels, size_t count) const;
    void pushClip(const GLView& view, const Rect& worldRect);
    void popClip();
    void applyClip();
    void flush();
    void purgeUnused();
    static void destroyUploads(CachedTexture& cached);

    SDL_Renderer* renderer;
    bool softwareRenderer = false;
    std::unordered_map<uint64_t, CachedTexture> textures;
    unsigned purgeAfterFrames = DEFAULT_PURGE_AFTER_FRAMES;
    uint64_t frame = 0;
    uint64_t uploadCount = 0;

    // The frame being drawn: output scale, clip stack and the batch of triangles waiting for one call.
    float outputScaleX = 1;
    float outputScaleY = 1;
    Size outputSize;
    std::vector<PixelClip> clips;
    std::vector<Cover> covers;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* batchTexture = nullptr;
    // The batch is opaque pixels at full colour, drawn without blending (the same pixels, sooner).
    bool batchOpaque = false;
    // A scene that unbalances its clips does so every frame: say it once.
    bool reportedUnbalancedClips = false;
};

} // namespace engine
