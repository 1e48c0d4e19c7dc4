// Pictures by file name. Sizes are known without decoding pixels or opening a display; the
// pixels are decoded once, on first use by a renderer. Each file is read once per process.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.hpp"

namespace engine {

// What a renderer keeps with an image it has drawn (its own image objects over the pixels):
// made on first draw, freed with the image. A copy of an image starts without one.
class RendererSlot {
public:
    struct Data {
        virtual ~Data() = default;
    };
    RendererSlot() = default;
    RendererSlot(const RendererSlot&) {}
    RendererSlot& operator=(const RendererSlot&) {
        data.reset();
        return *this;
    }
    RendererSlot(RendererSlot&&) noexcept = default;
    RendererSlot& operator=(RendererSlot&&) noexcept = default;

    mutable std::unique_ptr<Data> data;
};

// Premultiplied ARGB words (see argb.hpp), rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
    RendererSlot renderer;
};

struct Picture {
    std::string name;
    Size size;                 // points = pixels
    bool placeholder = false;  // the file was missing or unreadable
    // Decoded on first request; a placeholder gives a checkered image of `size`.
    [[nodiscard]] const Image& image() const;

    std::function<std::optional<Image>()> decode;  // set by the loader
    mutable std::unique_ptr<Image> pixels;
};

// Where pictures come from: a folder of PNG files in the game, a table of sizes in tests.
class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    // Size of the named picture, or nothing when it is missing or unreadable (log it).
    virtual std::optional<Size> probe(const std::string& name) = 0;
    virtual std::optional<Image> decode(const std::string& name) = 0;
};

class PictureCache {
public:
    static PictureCache& get();
    void setLoader(std::shared_ptr<PictureLoader> loader);  // clears the cache
    // Never null: a missing picture gives a placeholder of kPlaceholderSize, logged once.
    const Picture* picture(const std::string& name);
    void clear();
    static constexpr Size kPlaceholderSize{64, 64};

private:
    std::shared_ptr<PictureLoader> loader_;
    std::unordered_map<std::string, std::unique_ptr<Picture>> cache_;
};

// Test loader: a fixed table of sizes; unknown names are missing. Pixels are solid white.
class SizeTableLoader : public PictureLoader {
public:
    explicit SizeTableLoader(std::unordered_map<std::string, Size> sizes, Size fallback = {});
    std::optional<Size> probe(const std::string& name) override;
    std::optional<Image> decode(const std::string& name) override;

private:
    std::unordered_map<std::string, Size> sizes_;
    Size fallback_;  // used for unknown names when non-zero
};

}  // namespace engine
