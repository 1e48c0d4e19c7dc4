// Helpers of the drawing tests: a scratch folder, captured log lines and PNG fixtures
// written on the spot.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/argb.hpp"
#include "engine/core/draw_list.hpp"
#include "engine/core/log.hpp"
#include "engine/core/picture.hpp"

namespace render_test {

// A fresh folder under the system's temporary one, removed afterwards.
class TempDir {
public:
    TempDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string tag = info ? std::string(info->test_suite_name()) + "_" + info->name() : "x";
        for (char& c : tag)
            if (c == '/') c = '_';
        path_ = std::filesystem::temp_directory_path() /
                ("clinic_render_" + tag + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    [[nodiscard]] std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// Collects log lines while alive.
class LogCapture {
public:
    LogCapture() {
        engine::setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { engine::setLogSink(nullptr); }
    [[nodiscard]] bool mentions(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> lines;
};

// Images hold premultiplied words; fixtures speak straight colours.
inline std::uint32_t word(engine::Color c) { return engine::premultiply(engine::packArgb(c.a, c.r, c.g, c.b)); }

inline engine::Image solidImage(int w, int h, engine::Color c) {
    engine::Image img;
    img.width = w;
    img.height = h;
    img.argb.assign(std::size_t(w) * std::size_t(h), word(c));
    return img;
}

inline void setTexel(engine::Image& img, int x, int y, engine::Color c) {
    img.argb[std::size_t(y) * std::size_t(img.width) + std::size_t(x)] = word(c);
}

inline engine::Color texel(const engine::Image& img, int x, int y) {
    const std::uint32_t w = engine::unpremultiply(img.argb[std::size_t(y) * std::size_t(img.width) + std::size_t(x)]);
    return {engine::redOf(w), engine::greenOf(w), engine::blueOf(w), engine::alphaOf(w)};
}

inline bool sameColor(engine::Color a, engine::Color b, int tolerance = 0) {
    auto near = [&](int x, int y) { return std::abs(x - y) <= tolerance; };
    return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b) && near(a.a, b.a);
}

inline std::string str(engine::Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
           "," + std::to_string(c.a) + ")";
}

constexpr engine::Color kRed{255, 0, 0, 255};
constexpr engine::Color kGreen{0, 255, 0, 255};
constexpr engine::Color kBlue{0, 0, 255, 255};
constexpr engine::Color kWhite{255, 255, 255, 255};
constexpr engine::Color kBlack{0, 0, 0, 255};

}  // namespace render_test

#define EXPECT_COLOR(actual, expected, tol)                                                  \
    EXPECT_TRUE(render_test::sameColor((actual), (expected), (tol)))                         \
        << "got " << render_test::str(actual) << " want " << render_test::str(expected)
