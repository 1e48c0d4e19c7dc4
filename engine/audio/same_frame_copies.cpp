/*
 * Groups plays of one file and loop flag that start in the same frame. A player calls heardCopyOf
 * first: on 0 it starts the effect and reports its id through heard, otherwise it passes its new
 * id to join. release then counts the ids down and names the sound to halt, while
 * forgetOldOneShots, run from heard, trims the groups.
 */
#include "engine/audio/same_frame_copies.hpp"

#include <iterator>

#include "engine/core/director.hpp"

namespace engine {

SameFrameCopies::SameFrameCopies(FrameClock clock) : clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return Director::get().frameCount(); };
}

unsigned SameFrameCopies::heardCopyOf(const std::string& file, bool loop) {
    if (const std::uint64_t now = clock_(); now != frame_) {
        frame_ = now;
        startedThisFrame_.clear();
    }
    const auto it = startedThisFrame_.find({file, loop});
    return it == startedThisFrame_.end() ? 0 : it->second;
}

void SameFrameCopies::heard(const std::string& file, bool loop, unsigned id) {
    startedThisFrame_[{file, loop}] = id;
    forgetOldOneShots(id);
}

// With 5 heard and 6 joining it, holders ends at 2; release(5) then returns 0 and release(6)
// returns 5.
void SameFrameCopies::join(unsigned id, unsigned heardId, bool loop) {
    Group& group = groups_[heardId];
    if (group.holders == 0) {  // the heard copy's own hold, taken when the first copy joins
        group = {.holders = 1, .loop = loop};
        memberOf_[heardId] = heardId;
    }
    ++group.holders;
    memberOf_[id] = heardId;
}

unsigned SameFrameCopies::release(unsigned id) {
    unsigned heardId = id;
    if (const auto it = memberOf_.find(id); it != memberOf_.end()) {
        heardId = it->second;
        memberOf_.erase(it);
        if (--groups_[heardId].holders > 0) return 0;
        groups_.erase(heardId);
    } else if (groups_.contains(id)) {
        return 0;  // released before, and others still hold the sound
    }
    // A play later in this frame must not join a sound that is being halted.
    std::erase_if(startedThisFrame_, [&](const auto& entry) { return entry.second == heardId; });
    return heardId;
}

unsigned SameFrameCopies::heardIdOf(unsigned id) const {
    if (const auto it = memberOf_.find(id); it != memberOf_.end()) return it->second;
    return groups_.contains(id) ? 0 : id;
}

void SameFrameCopies::clear() {
    startedThisFrame_.clear();
    memberOf_.clear();
    groups_.clear();
}

void SameFrameCopies::forgetOldOneShots(unsigned newest) {
    // Without this test the unsigned subtraction would wrap for small ids.
    if (newest <= kRemembered) return;
    const unsigned oldest = newest - kRemembered;
    // The map is sorted by heard id, so the walk can end at the first recent group: with newest
    // 1500 it covers ids below 476.
    for (auto it = groups_.begin(); it != groups_.end() && it->first < oldest;) {
        if (it->second.loop) {
            ++it;
            continue;
        }
        std::erase_if(memberOf_, [&](const auto& m) { return m.second == it->first; });
        it = groups_.erase(it);
    }
}

}  // namespace engine
