#include "art/mp3_check.hpp"

#include <mpg123.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace art {
namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// A cut of less than this is the rounding of the length estimate, not a lost tail.
constexpr double kShortfallSlack = 0.01;

std::string seconds(double samples, long rate) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", samples / static_cast<double>(rate));
    return text;
}

}  // namespace

std::string mp3Fault(const std::filesystem::path& file) {
    // Safe to call again: libmpg123 counts its users since 1.27.
    if (mpg123_init() != MPG123_OK) return "no MP3 decoder";
    int error = MPG123_OK;
    Handle h(mpg123_new(nullptr, &error));
    if (!h) return "no MP3 decoder";
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    if (mpg123_open(h.get(), file.c_str()) != MPG123_OK) return "cannot open as MP3";
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK || rate <= 0)
        return "no MP3 audio in it";
    // What the header declares (the encoder's frame count when it wrote one), before reading.
    const off_t declared = mpg123_length(h.get());

    std::vector<unsigned char> buffer(1 << 16);
    off_t decoded = 0;
    for (;;) {
        size_t got = 0;
        const int status = mpg123_read(h.get(), buffer.data(), buffer.size(), &got);
        decoded += static_cast<off_t>(got / (static_cast<size_t>(channels) * mpg123_encsize(encoding)));
        if (status == MPG123_DONE) break;
        if (status == MPG123_NEW_FORMAT) continue;
        if (status != MPG123_OK)
            return "MP3 does not decode after " + seconds(double(decoded), rate);
    }
    if (decoded == 0) return "no MP3 audio in it";
    if (declared > 0 && double(decoded) < double(declared) * (1 - kShortfallSlack))
        return "MP3 cut short: " + seconds(double(decoded), rate) + " of the " +
               seconds(double(declared), rate) + " its header declares";
    return "";
}

}  // namespace art
