// SkeletonNode: a skeleton (JSON) dressed in atlas regions, playing one named animation on
// track 0. The skeleton's origin is the node's origin; `scale` scales the whole skeleton.
// Bad files give a skeleton without the broken parts (no bones, no pictures, or just the
// attachments whose regions are missing), each fault told in one log line.
// Only a playing animation costs per-frame work; a finished one-shot stops updating, and a
// hidden skeleton stands still.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/picture.hpp"
#include "engine/skeleton/atlas.hpp"
#include "engine/skeleton/skeleton_data.hpp"
#include "engine/skeleton/skeleton_pose.hpp"

namespace engine {

class SkeletonNode : public Node {
public:
    static std::unique_ptr<SkeletonNode> create(const std::string& jsonFile,
                                                const std::string& atlasFile, float scale);
    // Parses the files now (at launch), so that building a scene later parses nothing.
    static void preload(const std::string& jsonFile, const std::string& atlasFile);
    // From files already read; nothing stands for a file that could not be read.
    SkeletonNode(std::optional<SkeletonData> data, std::optional<Atlas> atlas, float scale,
                 std::string jsonFile = {}, std::string atlasFile = {});
    // From parsed files shared with other nodes; null stands for a file that could not be read.
    SkeletonNode(std::shared_ptr<const SkeletonData> data, std::shared_ptr<const Atlas> atlas,
                 float scale, std::string jsonFile, std::string atlasFile);

    // Starts the named animation from its beginning. Only track 0 plays; another track or an
    // unknown name is logged and changes nothing (false).
    bool setAnimation(int track, const std::string& name, bool loop);
    void setTimeScale(float s) { timeScale_ = s; }
    [[nodiscard]] float timeScale() const { return timeScale_; }
    // "" before any animation.
    [[nodiscard]] const std::string& currentAnimation() const;
    // Seconds into the current animation: wrapped when it loops, held at its end when not.
    [[nodiscard]] float animationTime() const { return static_cast<float>(time_); }
    [[nodiscard]] bool isLooping() const { return loop_; }
    // A one-shot animation has reached its end.
    [[nodiscard]] bool isComplete() const;

    // A bone's transform into the node's space (skeleton scale included), if it exists.
    [[nodiscard]] std::optional<Affine> boneTransform(std::string_view bone) const;
    // The attachment a slot shows now, "" when it shows nothing or does not exist.
    [[nodiscard]] std::string slotAttachment(std::string_view slot) const;
    [[nodiscard]] float skeletonScale() const { return scale_; }
    [[nodiscard]] const char* typeName() const override { return "Skeleton"; }

protected:
    void draw(DrawList& list, const Affine& toWorld) const override;

private:
    // One attachment ready to draw: its page, source pixels and quad placement in bone space.
    struct Piece {
        PictureRef page;  // none: its region is missing, nothing is drawn
        Rect source;
        Size size;
        Affine local;
    };
    void preparePieces();
    [[nodiscard]] Piece piece(const RegionAttachment& a, const AtlasRegion& r) const;
    void advance(double dt);
    [[nodiscard]] bool shownInTree() const;

    std::string jsonFile_, atlasFile_;
    std::shared_ptr<const SkeletonData> data_;  // never null (empty for a bad file)
    std::shared_ptr<const Atlas> atlas_;
    SkeletonPose pose_;
    float scale_;
    std::vector<std::vector<Piece>> pieces_;  // per slot, per attachment
    const AnimationData* animation_ = nullptr;
    bool loop_ = false;
    double time_ = 0;  // summed in double so whole frames land on their keys
    float timeScale_ = 1;
    bool updating_ = false;
};

}  // namespace engine
