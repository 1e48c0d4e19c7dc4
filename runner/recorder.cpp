#include "runner/recorder.hpp"

#include <cstdio>
#include <ostream>

#include "runner/session.hpp"

namespace runner {
namespace {

// Enough digits that a float read back is the same float.
std::string exact(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

}  // namespace

ScriptRecorder::ScriptRecorder(std::ostream& out, std::uint32_t seed, engine::Size frame)
    : out_(out) {
    out_ << "# Smile Clinic recording: replay with clinic --replay FILE, or headless with\n"
            "# clinic --headless --script FILE\n";
    out_ << "seed " << seed << '\n';
    out_ << "frame " << static_cast<long>(frame.width) << ' ' << static_cast<long>(frame.height) << '\n';
}

void ScriptRecorder::flushWait() {
    if (pendingFrames_ == 0) return;
    char text[48];
    // Six decimals: seconds * 60 rounds back to exactly this many frames.
    std::snprintf(text, sizeof text, "wait %.6f\n", pendingFrames_ * Session::kStep);
    out_ << text;
    pendingFrames_ = 0;
}

void ScriptRecorder::input(const engine::InputEvent& e) {
    using Kind = engine::InputEvent::Kind;
    flushWait();
    switch (e.kind) {
        case Kind::TouchBegan: out_ << "down " << exact(e.point.x) << ' ' << exact(e.point.y) << '\n'; break;
        case Kind::TouchMoved: out_ << "move " << exact(e.point.x) << ' ' << exact(e.point.y) << '\n'; break;
        case Kind::TouchEnded: out_ << "up " << exact(e.point.x) << ' ' << exact(e.point.y) << '\n'; break;
        case Kind::Key: out_ << "key " << (e.key == engine::Key::Back ? "back" : "other") << '\n'; break;
    }
    out_.flush();
}

void ScriptRecorder::finish() {
    flushWait();
    out_ << "dump\n";
    out_.flush();
}

}  // namespace runner
