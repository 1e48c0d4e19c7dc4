/*
 * Plays skeleton animations and draws the result. Construction resolves each attachment into a
 * ready Piece; setAnimation and advance then pose the bones and slots, and draw joins that pose
 * with the pieces. Slot and attachment numbers index data_, the pose and pieces_ alike, so the
 * three must keep the same order. animation_ points into data_, which the node holds for its whole
 * life.
 */
#include "engine/skeleton/skeleton_node.hpp"

#include <cmath>
#include <exception>

#include "engine/assets/asset_files.hpp"
#include "engine/assets/format_readers.hpp"
#include "engine/assets/parsed_files.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/log.hpp"
#include "engine/core/picture.hpp"
#include "engine/skeleton/fault_list.hpp"

namespace engine {
namespace {

// A named object because currentAnimation returns a reference, which a temporary would leave
// dangling.
const std::string kNoAnimation;
// Absorbs the drift of summing frame steps, so the end is reached on its frame.
constexpr double kTimeSlack = 1e-9;

// A parse through `reader` that survives the reader throwing (out of memory on a monstrous
// file); a missing file was already logged by the asset reader.
template <class Reader>
auto guarded(Reader reader) {
    // The return type is spelled out because the two returns differ: nullopt alone would not
    // deduce to the reader's optional.
    return [reader](std::string_view text, const std::string& file) -> decltype(reader(text, file)) {
        try {
            return reader(text, file);
        } catch (const std::exception& e) {
            logOnce(file + ": cannot be read (" + e.what() + ")");
            return std::nullopt;
        }
    };
}

// Each skeleton and atlas is parsed once and shared by every node that shows it.
ParsedFiles<SkeletonData>& skeletonFiles() {
    static ParsedFiles<SkeletonData> files;
    return files;
}
ParsedFiles<Atlas>& atlasFiles() {
    static ParsedFiles<Atlas> files;
    return files;
}

template <class T>
std::shared_ptr<const T> shared(std::optional<T> value) {
    return value ? std::make_shared<const T>(std::move(*value)) : nullptr;
}

}  // namespace

std::unique_ptr<SkeletonNode> SkeletonNode::create(const std::string& jsonFile,
                                                   const std::string& atlasFile, float scale) {
    auto data = skeletonFiles().load(jsonFile, guarded(readSkeletonText));
    auto atlas = atlasFiles().load(atlasFile, guarded(readAtlas));
    return std::make_unique<SkeletonNode>(std::move(data), std::move(atlas), scale, jsonFile,
                                          atlasFile);
}

// Fills the same two stores create loads from, so a later create with these names has nothing left
// to parse.
void SkeletonNode::preload(const std::string& jsonFile, const std::string& atlasFile) {
    skeletonFiles().load(jsonFile, guarded(readSkeletonText));
    atlasFiles().load(atlasFile, guarded(readAtlas));
}

SkeletonNode::SkeletonNode(std::optional<SkeletonData> data, std::optional<Atlas> atlas,
                           float scale, std::string jsonFile, std::string atlasFile)
    : SkeletonNode(shared(std::move(data)), shared(std::move(atlas)), scale, std::move(jsonFile),
                   std::move(atlasFile)) {}

// Null data becomes an empty skeleton, so the other methods use data_ unchecked: nothing is drawn
// and setAnimation finds no name. The atlas may stay null. pose_ is built from *data_, so data_
// has to be declared before it.
SkeletonNode::SkeletonNode(std::shared_ptr<const SkeletonData> data,
                           std::shared_ptr<const Atlas> atlas, float scale, std::string jsonFile,
                           std::string atlasFile)
    : jsonFile_(std::move(jsonFile)),
      atlasFile_(std::move(atlasFile)),
      data_(data ? std::move(data) : std::make_shared<const SkeletonData>()),
      atlas_(std::move(atlas)),
      pose_(*data_),
      scale_(scale) {
    preparePieces();
}

void SkeletonNode::preparePieces() {
    FaultList faults("skeleton", jsonFile_);
    for (const SlotData& slot : data_->slots) {
        std::vector<Piece>& pieces = pieces_.emplace_back();
        for (const RegionAttachment& a : slot.attachments) {
            const AtlasRegion* region = atlas_ ? atlas_->find(a.name) : nullptr;
            // Without an atlas the reader has told it already; no line per attachment.
            if (!region && atlas_) faults.add("region " + a.name + " is not in " + atlasFile_);
            // A missing region still takes its place, as an empty Piece that draw skips; leaving
            // it out would shift the numbers of the attachments after it.
            pieces.push_back(region ? piece(a, *region) : Piece{});
        }
    }
    faults.report("those attachments not shown");
}

SkeletonNode::Piece SkeletonNode::piece(const RegionAttachment& a, const AtlasRegion& r) const {
    Piece p;
    const std::string& pageName = atlas_->pages[static_cast<std::size_t>(r.page)];
    p.page = PictureCache::get().hold(pageName);
    // A missing page shows its placeholder whole, so the fault stays visible.
    p.source = p.page->placeholder ? Rect(0, 0, p.page->size.width, p.page->size.height)
                                   : r.bounds;
    // The packer may have stripped blank borders: the drawn part sits inside `orig`.
    const float fx = a.width / r.orig.width, fy = a.height / r.orig.height;
    // fx and fy turn atlas pixels into attachment units. A region of 80 x 40 at offset (10, 5) in
    // an orig of 100 x 50, shown by a 200 x 100 attachment, gets factors of 2: it is drawn 160 x
    // 80 with its corner at (-80, -40) from the attachment's centre.
    const float w = r.size.width * fx, h = r.size.height * fy;
    const Vec2 corner{-a.width / 2 + r.offset.x * fx, -a.height / 2 + r.offset.y * fy};
    Affine placement = Affine::translation(corner);
    p.size = {w, h};
    if (r.rotated) {
        // Stored turned clockwise: draw it as stored (h x w) and turn it back.
        p.size = {h, w};
        // The quarter turn swings the quad to the left of its origin, so it is moved right by w.
        // With w 160, h 80 and the corner at (-80, -40), the 80 x 160 quad lands on x -80 to 80
        // and y -40 to 40, the same place as an unrotated one.
        placement = Affine::translation({corner.x + w, corner.y}) * Affine::rotation(-90);
    }
    // Applied from right to left: place, scale, turn, then move. The angle is negated because the
    // file counts counter-clockwise and Affine::rotation clockwise.
    p.local = Affine::translation({a.x, a.y}) * Affine::rotation(-a.rotation) *
              Affine::scaling(a.scaleX, a.scaleY) * placement;
    return p;
}

// A refused call leaves the running animation untouched. Naming the current animation again starts
// it over from 0.
bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
    const std::string file = jsonFile_.empty() ? "skeleton" : "skeleton " + jsonFile_;
    if (track != 0) {
        logOnce(file + ": only track 0 plays; animation " + name + " on track " +
            std::to_string(track) + " ignored");
        return false;
    }
    const AnimationData* animation = data_->findAnimation(name);
    if (!animation) {
        logOnce(file + ": no animation named " + name);
        return false;
    }
    animation_ = animation;
    dirty();
    loop_ = loop;
    time_ = 0;
    // Posed at once, so a draw before the first update does not show the previous pose.
    pose_.apply(*animation_, 0);
    // An update still running is kept; a second one would advance the time twice a frame.
    if (!updating_) {
        updating_ = true;
        scheduleUpdate([this](double dt) { advance(dt); });
    }
    return true;
}

const std::string& SkeletonNode::currentAnimation() const {
    return animation_ ? animation_->name : kNoAnimation;
}

bool SkeletonNode::isComplete() const {
    return animation_ && !loop_ && time_ >= animation_->duration;
}

bool SkeletonNode::shownInTree() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

void SkeletonNode::advance(double dt) {
    // The clock stands still while the node or an ancestor is hidden, and goes on from the same
    // time afterwards.
    if (!shownInTree()) return;
    const double duration = animation_->duration;
    time_ = std::max(time_ + dt * timeScale_, 0.0);
    // A loop keeps the remainder: with a duration of 1, time 2.25 becomes 0.25. A time just short
    // of the end, within the slack, counts as a full round, and max lifts the tiny negative
    // remainder to 0. A zero duration is caught before the division.
    if (time_ + kTimeSlack >= duration) {
        // Set to the exact duration, since isComplete compares without the slack.
        if (!loop_) time_ = duration;
        else if (duration <= 0) time_ = 0;
        else time_ = std::max(time_ - duration * std::floor((time_ + kTimeSlack) / duration), 0.0);
    }
    pose_.apply(*animation_, static_cast<float>(time_));
    if (isComplete()) {
        // Cleared so that the next setAnimation schedules an update again.
        updating_ = false;
        unscheduleUpdate();  // the last thing done here: this callback is gone
    }
}

std::optional<Affine> SkeletonNode::boneTransform(std::string_view bone) const {
    const int i = data_->findBone(bone);
    if (i < 0) return std::nullopt;
    // The scale goes on the left so that it stretches the bone's position too: at scale 2 a bone
    // at (10, 0) is reported at (20, 0).
    return Affine::scaling(scale_, scale_) * pose_.boneWorld()[static_cast<std::size_t>(i)];
}

// An unknown slot and a slot showing nothing give the same empty answer.
std::string SkeletonNode::slotAttachment(std::string_view slot) const {
    const int i = data_->findSlot(slot);
    if (i < 0) return {};
    const auto slotIndex = static_cast<std::size_t>(i);
    const int a = pose_.slotAttachments()[slotIndex];
    if (a < 0) return {};
    return data_->slots[slotIndex].attachments[static_cast<std::size_t>(a)].name;
}

void SkeletonNode::draw(DrawList& list, const Affine& toWorld) const {
    const Affine skeletonToWorld = toWorld * Affine::scaling(scale_, scale_);
    const auto alpha = static_cast<std::uint8_t>(opacity());
    // Slot order is drawing order, so later slots cover earlier ones.
    for (std::size_t s = 0; s < data_->slots.size(); ++s) {
        const int a = pose_.slotAttachments()[s];
        if (a < 0) continue;
        const Piece& p = pieces_[s][static_cast<std::size_t>(a)];
        if (!p.page) continue;
        DrawQuad q;
        q.picture = p.page.get();
        q.image = list.pixelsOf(*p.page);
        q.source = p.source;
        q.size = p.size;
        // Read from the right: the piece onto its bone, the bone into the skeleton, the scaled
        // skeleton into the world.
        q.transform = skeletonToWorld *
                      pose_.boneWorld()[static_cast<std::size_t>(data_->slots[s].bone)] * p.local;
        q.tint.a = alpha;
        list.add(q);
    }
}

}  // namespace engine
