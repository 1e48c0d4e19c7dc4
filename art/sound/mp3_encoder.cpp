/*
 * Encodes mono float samples to MP3 through LAME, and reads MP3 bytes back as samples or as trim
 * figures. encodeMp3 converts to 16 bits, encodes, flushes, then overwrites the reserved first
 * frame with the finished tag and, for a loop, widens the trim stored there. The widening and
 * readTrimInfo find the tag with the same parser and use the same checksum, so the two must agree
 * on the layout. decodeMp3 stands apart: it ignores the trim figures and returns every decoded
 * sample.
 */
#include "art/sound/mp3_encoder.hpp"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>

namespace art::sound {
namespace {

// Closes the encoder on every early return in openEncoder and encodeMp3.
struct LameDeleter {
    void operator()(lame_global_flags* g) const { lame_close(g); }
};
using Lame = std::unique_ptr<lame_global_flags, LameDeleter>;

// Field offsets inside the LAME extension that follows the Xing/Info header.
constexpr std::size_t kDelayField = 21;    // 12 bits delay, 12 bits padding
constexpr std::size_t kTagCrcField = 34;   // CRC-16 of the frame up to here
constexpr int kTwelveBits = 0xFFF;

// For a loop the result is tail, whole sound, head: 44100 samples become 1152 + 44100 + 1152 =
// 46404. A loop shorter than kLoopContext lends its whole length at each end, and a one-shot gets
// nothing added.
std::vector<short> toPcm16(const Samples& s, bool loop) {
    const std::size_t pre = loop ? std::min(kLoopContext, s.size()) : 0;
    std::vector<short> out;
    out.reserve(s.size() + 2 * pre);
    // Clamped first because a value outside -1 to 1 would not fit a short; full scale maps to
    // 32767 and -32767.
    auto push = [&](float v) { out.push_back(short(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))); };
    for (std::size_t i = s.size() - pre; i < s.size(); ++i) push(s[i]);
    for (float v : s) push(v);
    for (std::size_t i = 0; i < pre; ++i) push(s[i]);
    return out;
}

Lame openEncoder(int kbps) {
    Lame g(lame_init());
    if (!g) return nullptr;
    lame_set_num_channels(g.get(), 1);
    lame_set_in_samplerate(g.get(), kSampleRate);
    // Pinned to the input rate, since LAME may otherwise choose a lower one to suit the bit rate.
    lame_set_out_samplerate(g.get(), kSampleRate);
    lame_set_mode(g.get(), MONO);
    lame_set_VBR(g.get(), vbr_off);
    lame_set_brate(g.get(), kbps);
    lame_set_quality(g.get(), 2);
    // Reserves the first frame for the tag that encodeMp3 copies in after the flush.
    lame_set_bWriteVbrTag(g.get(), 1);
    if (lame_init_params(g.get()) < 0) return nullptr;
    return g;
}

// Bitwise CRC-16, low bit first, starting from 0; the single byte 1 gives 0xC0C1.
std::uint16_t crc16(const std::uint8_t* data, std::size_t n) {
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int b = 0; b < 8; ++b) crc = (crc & 1) ? std::uint16_t((crc >> 1) ^ 0xA001) : std::uint16_t(crc >> 1);
    }
    return crc;
}

// Offset of the LAME extension in the first frame, or 0 when there is none.
std::size_t lameExtension(const Bytes& mp3, std::uint32_t* framesOut = nullptr) {
    constexpr std::size_t kSearch = 64;
    // Starts past the 4-byte frame header and searches, because the side information before the
    // tag varies in length with the MPEG version and channel mode. The bound keeps the four flag
    // bytes readable.
    for (std::size_t i = 4; i + 8 < std::min(mp3.size(), kSearch); ++i) {
        if (std::memcmp(&mp3[i], "Info", 4) != 0 && std::memcmp(&mp3[i], "Xing", 4) != 0) continue;
        const std::uint32_t flags = std::uint32_t(mp3[i + 4]) << 24 | std::uint32_t(mp3[i + 5]) << 16 |
                                    std::uint32_t(mp3[i + 6]) << 8 | mp3[i + 7];
        // Each flag bit announces an optional field to step over. With a tag at 21 and all four
        // present, the extension starts at 21 + 8 + 4 + 4 + 100 + 4 = 141.
        std::size_t off = i + 8;
        if (flags & 1) {
            if (framesOut && off + 4 <= mp3.size())
                *framesOut = std::uint32_t(mp3[off]) << 24 | std::uint32_t(mp3[off + 1]) << 16 |
                             std::uint32_t(mp3[off + 2]) << 8 | mp3[off + 3];
            off += 4;
        }
        if (flags & 2) off += 4;
        if (flags & 4) off += 100;
        if (flags & 8) off += 4;
        if (off + kTagCrcField + 2 > mp3.size() || std::memcmp(&mp3[off], "LAME", 4) != 0) return 0;
        return off;
    }
    return 0;
}

// Cuts `lead` more samples at each end: the loop's borrowed tail and head.
bool widenTrim(Bytes& mp3, int lead) {
    const std::size_t off = lameExtension(mp3);
    if (off == 0) return false;
    std::uint8_t* f = &mp3[off + kDelayField];
    // Two 12-bit numbers share three bytes. Delay 576 and padding 1000 are stored as 24 03 E8 in
    // hex; with a lead of 1152 they become 1728 and 2152, stored as 6C 08 68.
    const int delay = f[0] << 4 | f[1] >> 4;
    const int padding = (f[1] & 0x0F) << 8 | f[2];
    const int newDelay = delay + lead, newPadding = padding + lead;
    // A sum above 4095 would spill into its neighbour's bits, so the tag is left untouched and
    // encodeMp3 returns nothing.
    if (newDelay > kTwelveBits || newPadding > kTwelveBits) return false;
    f[0] = std::uint8_t(newDelay >> 4);
    f[1] = std::uint8_t((newDelay & 0x0F) << 4 | newPadding >> 8);
    f[2] = std::uint8_t(newPadding & 0xFF);
    // Must follow the edits above, since the checksum covers those bytes and readTrimInfo rejects
    // a mismatch.
    const std::uint16_t crc = crc16(mp3.data(), off + kTagCrcField);
    mp3[off + kTagCrcField] = std::uint8_t(crc >> 8);
    mp3[off + kTagCrcField + 1] = std::uint8_t(crc & 0xFF);
    return true;
}

}  // namespace

Bytes encodeMp3(const Samples& pcm, int kbps, bool loop) {
    if (pcm.empty()) return {};
    Lame g = openEncoder(kbps);
    if (!g) return {};
    const std::vector<short> in = toPcm16(pcm, loop);
    Bytes out(in.size() * 5 / 4 + 7200 + 4 * 1152);
    const int n = lame_encode_buffer(g.get(), in.data(), in.data(), int(in.size()), out.data(), int(out.size()));
    if (n < 0) return {};
    const int m = lame_encode_flush(g.get(), out.data() + n, int(out.size()) - n);
    if (m < 0) return {};
    out.resize(std::size_t(n + m));
    // The first frame was written as a blank placeholder; now that the stream is complete,
    // LAME can fill in the tag.
    std::uint8_t tag[2880];
    const std::size_t tagSize = lame_get_lametag_frame(g.get(), tag, sizeof tag);
    if (tagSize == 0 || tagSize > out.size()) return {};
    std::memcpy(out.data(), tag, tagSize);
    // Half the added length is what toPcm16 really borrowed at each end: a 500-sample loop is fed
    // as 1500, so 500 more are cut per side, not 1152.
    if (loop && !widenTrim(out, int(in.size() - pcm.size()) / 2)) return {};
    return out;
}

std::optional<Decoded> decodeMp3(const Bytes& mp3) {
    // LAME's decoder fills shared tables when it starts: one decode at a time.
    static std::mutex oneAtATime;
    std::lock_guard lock(oneAtATime);
    hip_t hip = hip_decode_init();
    if (!hip) return std::nullopt;
    Decoded out;
    std::vector<short> left(1 << 16), right(1 << 16);
    mp3data_struct info{};
    // A copy, because hip takes a non-const pointer.
    std::vector<unsigned char> in(mp3.begin(), mp3.end());
    constexpr std::size_t kChunk = 1024;
    auto take = [&](unsigned char* bytes, std::size_t n) {
        const int got = hip_decode1_headers(hip, bytes, n, left.data(), right.data(), &info);
        // The rate stays 0 until a frame header has been parsed, which is how the end of the
        // function recognises input without MP3 frames.
        if (info.header_parsed) out.rate = info.samplerate;
        const bool stereo = info.stereo == 2;
        for (int i = 0; i < got; ++i)
            out.samples.push_back(stereo ? float(left[i] + right[i]) / 65536.0f : float(left[i]) / 32768.0f);
        return got;
    };
    // Each chunk in, then every frame it completed out.
    for (std::size_t at = 0; at < in.size(); at += kChunk)
        if (take(in.data() + at, std::min(kChunk, in.size() - at)) >= 0)
            while (take(in.data(), 0) > 0) {
            }
    hip_decode_exit(hip);
    if (out.rate == 0) return std::nullopt;
    return out;
}

// Gives nothing when the extension is absent or its checksum does not match. The frame count stays
// 0 when the tag does not carry one.
std::optional<TrimInfo> readTrimInfo(const Bytes& mp3) {
    std::uint32_t count = 0;
    const std::size_t off = lameExtension(mp3, &count);
    if (off == 0) return std::nullopt;
    if (crc16(mp3.data(), off + kTagCrcField) != (mp3[off + kTagCrcField] << 8 | mp3[off + kTagCrcField + 1]))
        return std::nullopt;
    const std::uint8_t* f = &mp3[off + kDelayField];
    return TrimInfo{f[0] << 4 | f[1] >> 4, (f[1] & 0x0F) << 8 | f[2], count};
}

}  // namespace art::sound
