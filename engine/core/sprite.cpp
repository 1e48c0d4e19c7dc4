#include "engine/core/sprite.hpp"

#include <algorithm>

#include "engine/core/director.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/picture.hpp"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite::Sprite(const std::string& file) : Sprite() { setPicture(file); }

void Sprite::setPicture(const std::string& file) {
    if (file != file_) dirty();
    file_ = file;
    if (file.empty()) {
        picture_ = {};
        setContentSize({});
        return;
    }
    picture_ = PictureCache::get().hold(file);
    setContentSize(picture_->size);
}

void Sprite::draw(DrawList& list, const Affine& toWorld) const {
    if (!picture_) return;
    Size size = contentSize();
    if (children().empty()) {
        // A leaf far off screen adds nothing (a parent's box says nothing of its children).
        Size screen = Director::get().visibleSize();
        float margin = std::max(screen.width, screen.height);
        Rect view(-margin, -margin, screen.width + 2 * margin, screen.height + 2 * margin);
        Rect box = toWorld.apply(Rect(0, 0, size.width, size.height));
        if (box.maxX() < view.minX() || box.minX() > view.maxX() || box.maxY() < view.minY() ||
            box.minY() > view.maxY())
            return;
    }
    DrawQuad q;
    q.picture = picture_.get();
    q.image = list.pixelsOf(*picture_);
    q.source = wholePicture(*picture_, q.image);
    q.size = size;
    q.transform = toWorld;
    q.tint.a = static_cast<std::uint8_t>(opacity());
    q.flipX = flipX_;
    q.flipY = flipY_;
    list.add(q);
}

}  // namespace engine
