/*
 * Turns skeleton JSON into bones, slots, attachments and animations that refer to one another by
 * index instead of by name. The parsed tree is read in order of dependency: bones, slots, the
 * default skin, then animations, with names looked up among what was read before. A missing value
 * takes a fallback; a broken part is noted as a fault and, as a rule, left out while the rest is
 * read on. Only text that is not a JSON object yields no skeleton. The faults go out in one report
 * at the end.
 */
#include "engine/skeleton/skeleton_data.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/skeleton/fault_list.hpp"

namespace engine {
namespace {

using Json = nlohmann::json;

// Beyond this a value is a broken file, and transforms built of it would overflow.
constexpr double kMaxMagnitude = 1e7;

// Where the first byte that is not UTF-8 text sits (JSON must be UTF-8), or npos. Lead
// bytes and continuation bytes only: the rarer faults the parser still tells apart.
std::size_t firstNonUtf8(std::string_view text) {
    // Plain char may be signed, and then a byte such as 0xC3 would pass as less than 0x80.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = byte(i);
        // The lead byte tells the length: 0xE2 starts 3 bytes. Length 0 marks bytes that cannot
        // start a character: 0x80 to 0xC1, and 0xF5 upwards.
        const std::size_t length = b < 0x80 ? 1 : b < 0xC2 ? 0 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF5 ? 4 : 0;
        // A character cut off by the end of the text is reported at its lead byte, and this test
        // keeps the loop below inside the text.
        if (length == 0 || i + length > text.size()) return i;
        for (std::size_t k = 1; k < length; ++k)
            if ((byte(i + k) & 0xC0) != 0x80) return i;
        i += length;
    }
    return std::string_view::npos;
}

// Every access below checks the type first, so a hostile file never throws.
class SkeletonReader {
public:
    explicit SkeletonReader(const std::string& file) : faults_("skeleton", file) {}

    std::optional<SkeletonData> read(std::string_view text) {
        const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
        if (root.is_discarded() || !root.is_object()) {
            faults_.add(root.is_discarded() ? notJson(text) : "not a JSON object");
            faults_.report("nothing shown");
            return std::nullopt;
        }
        if (const Json* s = member(root, "skeleton"); s && s->is_object()) {
            data_.width = number(*s, "width", 0, "skeleton");
            data_.height = number(*s, "height", 0, "skeleton");
        }
        // The order matters: slots look up bones, skins fill slots with attachments, and
        // animations look up all three. Read earlier, a timeline would find its bones and slots
        // unknown.
        readBones(root);
        readSlots(root);
        readSkins(root);
        readAnimations(root);
        faults_.report("those parts left out");
        return std::move(data_);
    }

private:
    static std::string notJson(std::string_view text) {
        const std::size_t bad = firstNonUtf8(text);
        if (bad == std::string_view::npos) return "not JSON (truncated or corrupt)";
        return "not JSON: byte " + std::to_string(bad) + " is not UTF-8 text";
    }

    // Gives null for a missing key and also when obj is not an object, so callers may ask without
    // testing the type. The pointer leads into the parsed tree and holds while read runs.
    static const Json* member(const Json& obj, const char* key) {
        if (!obj.is_object()) return nullptr;
        const auto it = obj.find(key);
        return it == obj.end() ? nullptr : &*it;
    }

    // A missing key takes the fallback silently; a wrong type or a value out of range takes it
    // too, but with a fault. With a fallback of 1, a scaleX of 2e7 reads as 1.
    float number(const Json& obj, const char* key, float fallback, const std::string& where) {
        const Json* v = member(obj, key);
        if (!v) return fallback;
        if (v->is_number()) {
            const double d = v->get<double>();
            if (std::fabs(d) <= kMaxMagnitude) return static_cast<float>(d);
            faults_.add(where + ": " + key + " is out of range");
            return fallback;
        }
        faults_.add(where + ": " + key + " is not a number");
        return fallback;
    }

    // A string member, or nothing (a wrong type is a fault unless null is allowed).
    std::optional<std::string> text(const Json& obj, const char* key, const std::string& where,
                                    bool nullAllowed = false) {
        const Json* v = member(obj, key);
        if (!v || (nullAllowed && v->is_null())) return std::nullopt;
        if (v->is_string()) return v->get<std::string>();
        faults_.add(where + ": " + key + " is not a string");
        return std::nullopt;
    }

    // A missing member gives null without a fault; one of the wrong type gives null with one.
    const Json* list(const Json& obj, const char* key, Json::value_t type, const std::string& where) {
        const Json* v = member(obj, key);
        if (!v) return nullptr;
        if (v->type() == type) return v;
        faults_.add(where + ": " + key + " has the wrong type");
        return nullptr;
    }

    void readBones(const Json& root) {
        const Json* bones = list(root, "bones", Json::value_t::array, "skeleton");
        if (!bones) return;
        int index = 0;
        for (const Json& b : *bones) {
            // Numbers the bone by its position in the file, counting dropped ones, so it can
            // differ from its index in data_.bones.
            const std::string where = "bone " + std::to_string(index++);
            const auto name = text(b, "name", where);
            if (!name || data_.findBone(*name) >= 0) {
                faults_.add(where + (name ? " repeats the name " + *name : " has no name"));
                continue;
            }
            BoneData bone;
            bone.name = *name;
            if (const auto parent = text(b, "parent", where)) {
                // Parents are looked up among the bones kept so far, so a parent has to stand
                // earlier in the file and its index is lower than its child's. This rules out
                // cycles, and a bone whose parent was dropped is dropped as well.
                bone.parent = data_.findBone(*parent);
                if (bone.parent < 0) {
                    faults_.add("bone " + *name + " has an unknown parent " + *parent);
                    continue;
                }
            }
            const std::string at = "bone " + *name;
            bone.x = number(b, "x", 0, at);
            bone.y = number(b, "y", 0, at);
            bone.rotation = number(b, "rotation", 0, at);
            bone.scaleX = number(b, "scaleX", 1, at);
            bone.scaleY = number(b, "scaleY", 1, at);
            bone.length = number(b, "length", 0, at);
            data_.bones.push_back(std::move(bone));
        }
    }

    void readSlots(const Json& root) {
        const Json* slots = list(root, "slots", Json::value_t::array, "skeleton");
        if (!slots) return;
        int index = 0;
        for (const Json& s : *slots) {
            const std::string where = "slot " + std::to_string(index++);
            const auto name = text(s, "name", where);
            const auto bone = name ? text(s, "bone", "slot " + *name) : std::nullopt;
            if (!name || data_.findSlot(*name) >= 0 || !bone || data_.findBone(*bone) < 0) {
                faults_.add(where + (name ? " (" + *name + ") has no known bone or repeats a name"
                                          : " has no name"));
                continue;
            }
            SlotData slot;
            slot.name = *name;
            slot.bone = data_.findBone(*bone);
            data_.slots.push_back(std::move(slot));
            // Pushed along with the slot, so setupNames_[i] belongs to data_.slots[i]; slots
            // skipped above add to neither. A missing or null name is stored empty, and readSkins
            // passes over it.
            setupNames_.push_back(text(s, "attachment", "slot " + *name, true).value_or(""));
        }
    }

    const Json* defaultSkin(const Json& root) {
        const Json* skins = member(root, "skins");
        if (!skins) return nullptr;
        // In this layout the skins are keyed by name. Having no default one gives null without a
        // fault.
        if (skins->is_object()) return member(*skins, "default");
        if (skins->is_array()) {  // newer layout: [{ "name": "default", "attachments": {} }]
            for (const Json& s : *skins)
                if (const Json* n = member(s, "name"); n && *n == "default")
                    return member(s, "attachments");
        }
        faults_.add("skins have the wrong type");
        return nullptr;
    }

    // Works in two steps: first the skin's attachments are put into their slots, then the names
    // saved by readSlots are turned into indexes. The second step runs even without a default
    // skin, so a slot that names an attachment still gets its fault.
    void readSkins(const Json& root) {
        if (const Json* skin = defaultSkin(root); skin && skin->is_object()) {
            for (const auto& [slotName, attachments] : skin->items()) {
                const int slot = data_.findSlot(slotName);
                if (slot < 0 || !attachments.is_object()) {
                    faults_.add("skin entry for unknown slot " + slotName);
                    continue;
                }
                // nlohmann::json keeps object members sorted by key, so attachment indexes follow
                // name order, not file order.
                for (const auto& [name, a] : attachments.items())
                    readAttachment(data_.slots[static_cast<std::size_t>(slot)], name, a);
            }
        }
        for (std::size_t i = 0; i < data_.slots.size(); ++i) {
            SlotData& slot = data_.slots[i];
            if (setupNames_[i].empty()) continue;
            slot.attachment = attachmentIndex(slot, setupNames_[i]);
            if (slot.attachment < 0)
                faults_.add("slot " + slot.name + " shows " + setupNames_[i] + ", which the skin lacks");
        }
    }

    void readAttachment(SlotData& slot, const std::string& name, const Json& a) {
        const std::string where = "attachment " + slot.name + "/" + name;
        if (!a.is_object()) {
            faults_.add(where + " is not an object");
            return;
        }
        // No type counts as a region. Other kinds are left out, so a slot or key naming one finds
        // no attachment and is noted as a fault as well.
        if (const auto type = text(a, "type", where); type && *type != "region") {
            faults_.add(where + " is a " + *type + ", not a region");
            return;
        }
        RegionAttachment r;
        r.name = name;
        r.x = number(a, "x", 0, where);
        r.y = number(a, "y", 0, where);
        r.rotation = number(a, "rotation", 0, where);
        r.scaleX = number(a, "scaleX", 1, where);
        r.scaleY = number(a, "scaleY", 1, where);
        r.width = number(a, "width", 0, where);
        r.height = number(a, "height", 0, where);
        slot.attachments.push_back(std::move(r));
    }

    // The index counts within this slot's own attachments, so it means nothing for another slot;
    // -1 stands for a name the slot lacks.
    static int attachmentIndex(const SlotData& slot, const std::string& name) {
        for (std::size_t i = 0; i < slot.attachments.size(); ++i)
            if (slot.attachments[i].name == name) return static_cast<int>(i);
        return -1;
    }

    void readAnimations(const Json& root) {
        const Json* animations = list(root, "animations", Json::value_t::object, "skeleton");
        if (!animations) return;
        for (const auto& [name, a] : animations->items()) {
            if (!a.is_object()) {
                faults_.add("animation " + name + " is not an object");
                continue;
            }
            AnimationData anim;
            // Set before the timelines are read, as their fault texts take the name from here.
            anim.name = name;
            readBoneTimelines(a, anim);
            readSlotTimelines(a, anim);
            data_.animations.push_back(std::move(anim));
        }
    }

    // Reads one bone timeline's keys: `ka`/`kb` name the values, defaulting to `fallback`.
    std::vector<BoneKey> boneKeys(const Json& keys, const char* ka, const char* kb,
                                  float fallback, const std::string& where, float& duration) {
        std::vector<BoneKey> out;
        if (!keys.is_array()) {
            faults_.add(where + " is not a list of keys");
            return out;
        }
        for (const Json& k : keys) {
            if (!k.is_object()) {
                faults_.add(where + " has a key that is not an object");
                continue;
            }
            BoneKey key;
            key.time = number(k, "time", 0, where);
            if (key.time < 0) {
                faults_.add(where + " has a negative time");
                continue;
            }
            key.a = number(k, ka, fallback, where);
            // Rotation has one value per key, passes no kb, and leaves b at 0.
            key.b = kb ? number(k, kb, fallback, where) : 0;
            const Json* curve = member(k, "curve");
            // A curve of another kind, such as one given by numbers, counts as not stepped, with
            // no fault.
            key.stepped = curve && *curve == "stepped";
            // Shared by the animation's timelines, so it ends as the latest key time: keys up to
            // 0.5 on one and 1.25 on another give 1.25.
            duration = std::max(duration, key.time);
            out.push_back(key);
        }
        // Puts keys in time order whatever the file's order; the sort is stable, so keys with the
        // same time stay as the file lists them.
        std::stable_sort(out.begin(), out.end(),
                         [](const BoneKey& l, const BoneKey& r) { return l.time < r.time; });
        return out;
    }

    void readBoneTimelines(const Json& anim, AnimationData& out) {
        const std::string where = "animation " + out.name;
        const Json* bones = list(anim, "bones", Json::value_t::object, where);
        if (!bones) return;
        for (const auto& [boneName, timelines] : bones->items()) {
            const int bone = data_.findBone(boneName);
            if (bone < 0 || !timelines.is_object()) {
                faults_.add(where + " moves unknown bone " + boneName);
                continue;
            }
            BoneTimeline t;
            t.bone = bone;
            const std::string at = where + " bone " + boneName;
            for (const auto& [kind, keys] : timelines.items()) {
                // A missing scale value reads as 1, a missing angle or shift as 0. Kinds of
                // timeline not named here are passed over without a fault.
                if (kind == "rotate") t.rotate = boneKeys(keys, "angle", nullptr, 0, at + " rotate", out.duration);
                else if (kind == "translate") t.translate = boneKeys(keys, "x", "y", 0, at + " translate", out.duration);
                else if (kind == "scale") t.scale = boneKeys(keys, "x", "y", 1, at + " scale", out.duration);
            }
            out.bones.push_back(std::move(t));
        }
    }

    void readSlotTimelines(const Json& anim, AnimationData& out) {
        const std::string where = "animation " + out.name;
        const Json* slots = list(anim, "slots", Json::value_t::object, where);
        if (!slots) return;
        for (const auto& [slotName, timelines] : slots->items()) {
            const int slot = data_.findSlot(slotName);
            const Json* keys = slot >= 0 ? member(timelines, "attachment") : nullptr;
            if (slot < 0) faults_.add(where + " changes unknown slot " + slotName);
            if (!keys) continue;
            const std::string at = where + " slot " + slotName;
            if (!keys->is_array()) {
                faults_.add(at + " attachment is not a list of keys");
                continue;
            }
            SlotTimeline t;
            t.slot = slot;
            const SlotData& data = data_.slots[static_cast<std::size_t>(slot)];
            for (const Json& k : *keys) {
                AttachmentKey key;
                key.time = number(k, "time", 0, at);
                const auto name = k.is_object() ? text(k, "name", at, true) : std::nullopt;
                // For a key that is not an object, number gave 0, so the type is tested here too;
                // the bad key goes and the rest of the list stays.
                if (!k.is_object() || key.time < 0) {
                    faults_.add(at + " has a bad key");
                    continue;
                }
                // Without a name, or with null, the key keeps its default attachment. A name the
                // skin lacks gives -1; that key is still kept, so its time counts towards the
                // duration.
                if (name) {
                    key.attachment = attachmentIndex(data, *name);
                    if (key.attachment < 0) faults_.add(at + " shows " + *name + ", which the skin lacks");
                }
                out.duration = std::max(out.duration, key.time);
                t.keys.push_back(key);
            }
            std::stable_sort(t.keys.begin(), t.keys.end(),
                             [](const AttachmentKey& l, const AttachmentKey& r) { return l.time < r.time; });
            out.slots.push_back(std::move(t));
        }
    }

    FaultList faults_;
    SkeletonData data_;
    std::vector<std::string> setupNames_;  // per slot, until the skin is known
};

}  // namespace

std::optional<SkeletonData> readSkeleton(std::string_view text, const std::string& fileName) {
    return SkeletonReader(fileName).read(text);
}

}  // namespace engine
