/*
 * Parses the text that names page pictures and their regions, line by line. Two bits of state,
 * whether a page name is due and whether a region is open, decide what a line means, and a
 * region's values gather in a pending record. The next name, a blank line or the end of the text
 * closes that record, which is then checked and kept or dropped. Faults gather along the way and
 * are reported once at the end.
 */
#include "engine/skeleton/atlas.hpp"

#include "engine/core/number_text.hpp"
#include "engine/skeleton/fault_list.hpp"

namespace engine {
namespace {

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    // Blank text gives an empty view, which the reader takes as a blank line; \r is cut so that
    // files with Windows line ends read the same.
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Beyond this a value is a broken file, and transforms built of it would overflow.
constexpr double kMaxMagnitude = 1e7;

// "2, 2" or "2,2,120,200": exactly `count` finite numbers.
bool readNumbers(std::string_view text, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        const auto comma = text.find(',');
        // A comma has to follow each number but the last. For a count of 2, "2,2,5" fails at the
        // second number, after out[0] is written, so callers use the values only on success.
        if ((comma == std::string_view::npos) != (i == count - 1)) return false;
        const std::string_view part = trimmed(text.substr(0, comma));
        const ParsedNumber v = parseNumber(part, {-kMaxMagnitude, kMaxMagnitude});
        if (!v) return false;
        out[i] = static_cast<float>(v.value);
        if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
    }
    return true;
}

// A region as its lines are read; checked once its block ends.
struct PendingRegion {
    AtlasRegion region;
    bool hasXY = false, hasSize = false, hasOrig = false, bad = false;
};

class AtlasReader {
public:
    explicit AtlasReader(const std::string& file) : faults_("atlas", file) {}

    std::optional<Atlas> read(std::string_view text) {
        while (!text.empty()) {
            const auto nl = text.find('\n');
            line(trimmed(text.substr(0, nl)));
            text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
        }
        // The last region may have no blank line after it, so the end of the text closes it too.
        finishRegion();
        if (atlas_.pages.empty()) {
            faults_.add("no page picture named");
            faults_.report("no pictures");
            return std::nullopt;
        }
        faults_.report("those regions left out");
        return std::move(atlas_);
    }

private:
    void line(std::string_view l) {
        if (l.empty()) {
            finishRegion();
            expectPage_ = true;
        } else if (expectPage_) {
            // Tested before the colon, so a page name with a colon in it is still read as a name.
            atlas_.pages.emplace_back(l);
            expectPage_ = false;
        } else if (const auto colon = l.find(':'); colon != std::string_view::npos) {
            if (pending_) property(trimmed(l.substr(0, colon)), trimmed(l.substr(colon + 1)));
            // page header lines (size, format, filter, repeat) change nothing we draw
        } else {
            finishRegion();
            pending_ = PendingRegion{};
            pending_->region.name = std::string(l);
            // Never -1: expectPage_ starts out true, so the first line with text has already named
            // a page.
            pending_->region.page = static_cast<int>(atlas_.pages.size()) - 1;
        }
    }

    void property(std::string_view key, std::string_view value) {
        PendingRegion& p = *pending_;
        AtlasRegion& r = p.region;
        float v[4];
        bool ok = true;
        if (key == "rotate") {
            ok = value == "true" || value == "false" || value == "90" || value == "0";
            r.rotated = value == "true" || value == "90";
        } else if (key == "xy" || key == "bounds") {
            const bool bounds = key == "bounds";
            ok = readNumbers(value, v, bounds ? 4 : 2);
            if (ok) r.bounds.origin = {v[0], v[1]};
            if (ok && bounds) r.size = {v[2], v[3]};
            p.hasXY = p.hasXY || ok;
            p.hasSize = p.hasSize || (ok && bounds);
        } else if (key == "size") {
            ok = readNumbers(value, v, 2);
            if (ok) r.size = {v[0], v[1]};
            p.hasSize = p.hasSize || ok;
        } else if (key == "orig") {
            ok = readNumbers(value, v, 2);
            if (ok) r.orig = {v[0], v[1]};
            p.hasOrig = p.hasOrig || ok;
        } else if (key == "offset") {
            ok = readNumbers(value, v, 2);
            if (ok) r.offset = {v[0], v[1]};
        } else if (key == "offsets") {  // newer packers: offset x, y, orig w, h
            ok = readNumbers(value, v, 4);
            if (ok) r.offset = {v[0], v[1]};
            if (ok) r.orig = {v[2], v[3]};
            p.hasOrig = p.hasOrig || ok;
        }
        if (!ok) {
            faults_.add("region " + r.name + " has a bad " + std::string(key) + " '" +
                        std::string(value.substr(0, 40)) + "'");
            p.bad = true;
        }
    }

    void finishRegion() {
        if (!pending_) return;
        // Moved out and reset first, so each return below leaves no region open and a second call
        // does nothing.
        PendingRegion p = std::move(*pending_);
        pending_.reset();
        AtlasRegion& r = p.region;
        if (p.bad) return;
        if (!p.hasXY || !p.hasSize || r.size.width <= 0 || r.size.height <= 0 ||
            r.bounds.origin.x < 0 || r.bounds.origin.y < 0) {
            faults_.add("region " + r.name + " has no place or size on its page");
            return;
        }
        if (!p.hasOrig) r.orig = r.size;
        // If either side is smaller than the region's, the whole orig is replaced: 50 x 100
        // against a size of 60 x 80 becomes 60 x 80.
        if (r.orig.width < r.size.width || r.orig.height < r.size.height) r.orig = r.size;
        // A region shown 30 x 50 and stored turned covers 50 x 30 on its page.
        r.bounds.size = r.rotated ? Size{r.size.height, r.size.width} : r.size;
        atlas_.regions.push_back(std::move(r));
    }

    FaultList faults_;
    Atlas atlas_;
    std::optional<PendingRegion> pending_;
    bool expectPage_ = true;
};

}  // namespace

const AtlasRegion* Atlas::find(std::string_view name) const {
    // Of regions with the same name the first is found; the pointer holds until regions changes.
    for (const AtlasRegion& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

std::optional<Atlas> readAtlas(std::string_view text, const std::string& fileName) {
    return AtlasReader(fileName).read(text);
}

}  // namespace engine
