// Sprite: a node showing one picture, its content size the picture's size.
#pragma once

#include <string>

#include "engine/core/node.hpp"
#include "engine/core/picture.hpp"

namespace engine {

class Sprite : public Node {
public:
    Sprite();
    explicit Sprite(const std::string& file);  // picture by file name, anchor (0.5, 0.5)
    // Changes the picture; the content size becomes the new picture's size.
    void setPicture(const std::string& file);
    [[nodiscard]] const std::string& pictureName() const { return file_; }
    [[nodiscard]] const Picture* picture() const { return picture_.get(); }
    void setFlippedX(bool f) { assign(flipX_, f); }
    void setFlippedY(bool f) { assign(flipY_, f); }
    [[nodiscard]] bool flippedX() const { return flipX_; }
    [[nodiscard]] bool flippedY() const { return flipY_; }
    [[nodiscard]] const char* typeName() const override { return "Sprite"; }

protected:
    void draw(DrawList& list, const Affine& toWorld) const override;

private:
    std::string file_;
    PictureRef picture_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
