#include "runner/tour_recording.hpp"

#include <cmath>
#include <sstream>

#include "engine/core/draw_list.hpp"
#include "runner/autoplay.hpp"
#include "runner/session.hpp"

namespace runner {

std::vector<RecordedInput> recordTour(std::uint32_t seed, const std::function<void(long frame)>& afterFrame) {
    std::vector<RecordedInput> inputs;
    std::ostringstream unseen;
    Session session(unseen);
    session.setSeed(seed);
    long frames = 0;
    session.onFrame = [&] {
        ++frames;
        if (afterFrame) afterFrame(frames);
        return true;
    };
    auto& director = engine::Director::get();
    director.onInputQueued = [&](const engine::InputEvent& e) { inputs.push_back({frames, e}); };
    Autoplay(session).tour();
    director.onInputQueued = nullptr;
    return inputs;
}

BusiestFrame findBusiestFrame(std::uint32_t seed) {
    BusiestFrame busiest;
    engine::DrawList list;
    list.decodeImages = false;
    busiest.inputs = recordTour(seed, [&](long frame) {
        list.clear();
        engine::Director::get().render(list);
        double area = 0;
        for (const engine::DrawQuad& q : list.quads)
            area += std::fabs(double(q.transform.a) * q.transform.d - double(q.transform.b) * q.transform.c) *
                    q.size.width * q.size.height;
        if (area > busiest.coveredPoints) busiest.frame = frame, busiest.coveredPoints = area;
    });
    return busiest;
}

void InputReplay::step(Session& session) {
    while (next_ < inputs_.size() && inputs_[next_].frame == frame_)
        engine::Director::get().queueInput(inputs_[next_++].event);
    session.frames(1);
    ++frame_;
}

}  // namespace runner
