// Copies of one file started in the same frame begin on the same sample and add up sample
// for sample: four germs giggling at once would be four times as loud as one. A player asks
// here before it starts an effect: the first copy of a file in a frame is heard, the later
// ones join it. Every copy keeps its own id (the game and its JSON lines see no difference);
// the heard copy stops only once every id that joined it has been stopped, and an id that
// was stopped is no longer playing even while its group plays on.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace engine {

class SameFrameCopies {
public:
    using FrameClock = std::function<std::uint64_t()>;
    // Without a clock the director's frame count tells the frames apart.
    explicit SameFrameCopies(FrameClock clock = {});

    // The id of the heard copy a new play of `file` in this frame would join, or 0 when it
    // must be heard on its own. Looping and one-shot plays never join each other.
    [[nodiscard]] unsigned heardCopyOf(const std::string& file, bool loop);
    void heard(const std::string& file, bool loop, unsigned id);  // started on its own
    void join(unsigned id, unsigned heardId, bool loop);

    // `id` stops: the heard id to halt, or 0 while other ids still hold it.
    [[nodiscard]] unsigned release(unsigned id);
    // The heard copy behind `id` (itself when it joined nothing), 0 once `id` is released.
    [[nodiscard]] unsigned heardIdOf(unsigned id) const;
    void clear();  // everything stopped

    // Groups of one-shots are forgotten after this many newer ids: they have long ended.
    static constexpr unsigned kRemembered = 1024;

private:
    struct Group {
        int holders = 0;
        bool loop = false;
    };
    void forgetOldOneShots(unsigned newest);

    FrameClock clock_;
    std::uint64_t frame_ = 0;
    std::map<std::pair<std::string, bool>, unsigned> startedThisFrame_;  // (file, loop) -> heard id
    std::map<unsigned, unsigned> memberOf_;  // id -> heard id, only for groups of two or more
    std::map<unsigned, Group> groups_;       // heard id -> its group
};

}  // namespace engine
