// Inside the SDL window: its drawing. Frames are painted into a canvas texture of the
// frame's pixel size that keeps the last frame, so a new frame repaints only the boxes where
// it differs from the last; the canvas is then copied into the window between plain bars.
// On a GPU the boxes are redrawn by SDL into a render-target canvas (each picture becomes a
// texture on its first drawing and its decoded copy goes: see PictureTextures). Where the
// CPU draws anyway (SDL's software renderer, OpenGL on llvmpipe) our software renderer draws
// the boxes into a picture of its own; the window copies them from there to the screen, and
// the streaming canvas texture takes them only when SDL shows the frame whole. A renderer
// with neither draws every frame whole, straight into the window.
#pragma once

#include <SDL.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/draw_list.hpp"
#include "engine/core/math.hpp"
#include "engine/core/picture.hpp"
#include "engine/render/software_renderer.hpp"
#include "engine/sdl/picture_textures.hpp"

namespace engine {

class SdlCanvas {
public:
    // With `ownRaster`, our software renderer draws the frames (where the CPU draws anyway).
    SdlCanvas(SDL_Renderer* renderer, bool ownRaster);
    // Our renderer reads the pictures' pixels: they stay decoded.
    [[nodiscard]] bool needsDecodedPictures() const { return ownRaster_; }
    ~SdlCanvas();
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // Where the frame goes in the window, in pixels; a new size starts the canvas afresh.
    void place(SDL_Rect viewport, Size design);
    // Paints where `frame` differs from the last frame and keeps it; `frame` gets the old
    // one back. False when nothing differed.
    bool take(DrawList& frame);
    // The canvas was lost (a device reset): everything is painted again on the next show.
    void invalidate() { stale_ = true; }
    // Onto the window's back buffer: bars and the frame. The caller presents.
    void show();
    // Onto the back buffer, only the boxes the last take painted; where they went, in window
    // pixels. None when that take painted the frame whole.
    [[nodiscard]] std::vector<SDL_Rect> showPainted();
    // Off by default. On (our renderer draws): the painted boxes stay in our renderer's
    // picture for the window to put up itself, and the canvas texture catches up whole only
    // when SDL next shows the frame.
    void keepBoxesInPicture(bool on) { keepBoxes_ = on; }
    // Our renderer's picture of the frame at the canvas's size, null when SDL draws.
    [[nodiscard]] const Image* picture() const;
    // The boxes the last take painted, in canvas pixels; none when it painted the frame whole.
    [[nodiscard]] const std::vector<SDL_Rect>& painted() const;
    // Where the canvas's top left sits in the window, in pixels.
    [[nodiscard]] SDL_Point origin() const { return {viewport_.x, viewport_.y}; }
    [[nodiscard]] double lastShare() const { return share_; }
    // SDL drawing calls the last painting made (quads that share a texture share a call).
    [[nodiscard]] int lastDrawCalls() const { return drawCalls_; }
    [[nodiscard]] bool hasFrame() const { return hasFrame_; }
    // Off: small pictures get textures of their own instead of sharing atlas pages.
    void shareSmallPictures(bool on) { pictures_.shareSmallPictures(on); }
    void dropTextures();

private:
    struct Texture {
        SDL_Texture* handle = nullptr;
        const std::uint32_t* pixels = nullptr;  // to notice an Image reborn at the same address
        int width = 0, height = 0;
    };

    [[nodiscard]] SDL_Texture* textureFor(const Image& img);
    bool ensureCanvas();
    [[nodiscard]] std::vector<SDL_Rect> pixelAreas(const std::vector<Rect>& world) const;
    void joinNearAreas(std::vector<SDL_Rect>& areas) const;
    void paintCanvas(const std::vector<SDL_Rect>& areas);
    void paint(const std::vector<SDL_Rect>& areas, const Affine& toPixel);
    void paintPass(const std::vector<SDL_Rect>& areas, const Affine& toPixel);
    void rasterize(const std::vector<SDL_Rect>& areas);
    void queue(SDL_Texture* tex, SDL_BlendMode mode, const std::vector<Rect>* clip, const SDL_Vertex* v, int count);
    void flush();
    void drawBatch();
    void drawQuad(const DrawQuad& q, const std::vector<Rect>* clip);
    [[nodiscard]] Affine designToPixel(int offsetX, int offsetY) const;

    SDL_Renderer* renderer_;
    bool ownRaster_;
    bool onePass_ = false;  // a GPU: every changed area in one pass
    std::unique_ptr<SoftwareRenderer> raster_;  // ownRaster_: at the canvas's size
    DrawList restricted_;                       // ownRaster_: the frame seen through the boxes
    std::vector<PixelBox> clearBoxes_;          // ownRaster_: where restricted_ draws
    std::unordered_map<const Image*, Texture> textures_;
    PictureTextures pictures_;  // quads that carry only their picture
    SDL_Texture* canvas_ = nullptr;
    bool noTargets_ = false;  // the renderer cannot draw into textures
    bool stale_ = true;       // the canvas does not hold the last frame
    bool keepBoxes_ = false;  // ownRaster_: painted boxes are not sent to the canvas texture
    bool textureBehind_ = false;  // keepBoxes_: the canvas texture lacks boxes raster_ holds
    SDL_Rect viewport_{0, 0, 0, 0};
    Size design_{768, 1024};
    DrawList last_;
    bool hasFrame_ = false;
    std::vector<SDL_Rect> painted_;  // by the last take, in canvas pixels; empty if whole
    double share_ = 0;
    struct Pass {  // the painting under way
        std::vector<SDL_Rect> areas;  // apart from each other
        SDL_Rect reach{0, 0, 0, 0};    // their bounding box
        Affine toPixel;
    } pass_;
    struct Batch {
        SDL_Texture* texture = nullptr;
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        const std::vector<Rect>* clip = nullptr;  // a stencil's rectangles (world)
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    } batch_;
    int drawCalls_ = 0;
};

}  // namespace engine
