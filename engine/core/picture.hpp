// Pictures by file name. Sizes are known without decoding pixels or opening a display; the
// pixels are decoded on first use by a renderer. Nodes hold their pictures through
// PictureRef. A picture that no node holds keeps its pixels (decoded, or as a backend's
// texture) until such idle pictures pass the cache's byte budget; then the least recently
// let go lose theirs first, and the backends are told to drop their textures. Picture
// objects themselves live as long as the cache's loader (a name and a size each).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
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

// A rectangle of whole pixels, rows counted from the top.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] bool empty() const { return width <= 0 || height <= 0; }
    bool operator==(const PixelBox&) const = default;
};

class PictureCache;

struct Picture {
    std::string name;
    Size size;                 // points = pixels, of the whole picture
    bool placeholder = false;  // the file was missing or unreadable
    // When set, the pixels hold only this part of the whole picture: what is not fully
    // transparent, with one transparent texel kept around it (empty: nothing is visible).
    // Decided when the picture is made, before any quad shows it, and never changed.
    std::optional<PixelBox> kept;
    // Decoded on request (again after being let go); a placeholder gives a checkered image
    // of `size`. The reference stays good while a PictureRef holds the picture, or until the
    // next call into the cache otherwise.
    [[nodiscard]] const Image& image() const;
    [[nodiscard]] bool decoded() const { return pixels_ != nullptr; }
    // What the pixels take, decoded or as a texture.
    [[nodiscard]] std::size_t bytes() const;

private:
    friend class PictureCache;
    friend class PictureRef;
    [[nodiscard]] Image decodeOrBlank() const;
    std::function<std::optional<Image>()> decode_;
    PictureCache* owner_ = nullptr;  // null once the cache has dropped it while still held
    mutable std::unique_ptr<Image> pixels_;
    mutable int users_ = 0;
    mutable bool resident_ = false;  // its pixels are held somewhere (decoded or a texture)
    mutable bool toldCut_ = false;   // the log has said the file does not fit its box
    mutable std::list<const Picture*>::iterator idleAt_;  // valid while resident and unheld
};

// A node's hold on a picture: while any is alive, the picture's pixels are never let go.
class PictureRef {
public:
    PictureRef() = default;
    explicit PictureRef(const Picture* picture);
    PictureRef(const PictureRef& other) : PictureRef(other.picture_) {}
    PictureRef(PictureRef&& other) noexcept : picture_(other.picture_) { other.picture_ = nullptr; }
    PictureRef& operator=(PictureRef other) noexcept;
    ~PictureRef();

    [[nodiscard]] const Picture* get() const { return picture_; }
    const Picture* operator->() const { return picture_; }
    const Picture& operator*() const { return *picture_; }
    explicit operator bool() const { return picture_ != nullptr; }

private:
    const Picture* picture_ = nullptr;
};

// Where pictures come from: a folder of PNG files in the game, a table of sizes in tests.
class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    // Size of the named picture, or nothing when it is missing or unreadable (log it).
    virtual std::optional<Size> probe(const std::string& name) = 0;
    virtual std::optional<Image> decode(const std::string& name) = 0;
    // The size a missing picture would have had, when the loader knows it.
    virtual std::optional<Size> expectedSize(const std::string& /*name*/) { return std::nullopt; }
    // The part of a present picture worth keeping (Picture::kept), when the loader knows it
    // without decoding; nothing keeps the whole picture.
    virtual std::optional<PixelBox> keptBox(const std::string& /*name*/) { return std::nullopt; }
};

class PictureCache {
public:
    // Pixels kept for pictures no node holds: about three backgrounds, so going back to the
    // scene just left decodes less, while the window stays near 100 MB and a tour never grows.
    static constexpr std::size_t kDefaultIdleBudget = 12u << 20;
    static constexpr Size kPlaceholderSize{64, 64};

    static PictureCache& get();
    void setLoader(std::shared_ptr<PictureLoader> loader);  // clears the cache
    // Never null: a missing picture gives a placeholder of the size it would have had (or
    // kPlaceholderSize), logged once.
    const Picture* picture(const std::string& name);
    PictureRef hold(const std::string& name) { return PictureRef(picture(name)); }
    void clear();

    void setIdleBudget(std::size_t bytes);
    // Bytes of pixels held (decoded or as textures): by every picture, by unheld ones.
    [[nodiscard]] std::size_t residentBytes() const { return residentBytes_; }
    [[nodiscard]] std::size_t idleBytes() const { return idleBytes_; }

    // A backend that has made a texture of the picture: the decoded copy goes, the picture
    // still counts as holding its pixels until it is let go under the budget.
    void uploaded(const Picture& picture);
    // Told when a picture's pixels are let go for good (evicted, or the cache cleared), so
    // a backend drops its texture. Returns an id for removeListener.
    int addReleaseListener(std::function<void(const Picture&)> listener);
    void removeListener(int id);

private:
    friend struct Picture;
    friend class PictureRef;
    const Image& pixelsOf(const Picture& picture);
    void held(const Picture& picture);
    void unheld(const Picture& picture);
    void makeResident(const Picture& picture);
    void evict(const Picture& picture);
    void trim(const Picture* keep);

    std::shared_ptr<PictureLoader> loader_;
    std::unordered_map<std::string, std::unique_ptr<Picture>> cache_;
    std::vector<std::unique_ptr<Picture>> dropped_;  // cleared while still held
    std::list<const Picture*> idle_;                 // least recently let go first
    std::size_t residentBytes_ = 0, idleBytes_ = 0;
    std::size_t idleBudget_ = kDefaultIdleBudget;
    std::vector<std::pair<int, std::function<void(const Picture&)>>> listeners_;
    int nextListener_ = 0;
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
