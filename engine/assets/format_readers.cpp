#include "engine/assets/format_readers.hpp"

#include "engine/core/log.hpp"

namespace engine {
namespace {

FormatReaders& installed() {
    static FormatReaders readers;
    return readers;
}

template <class Reader>
auto readWith(Reader reader, std::string_view text, const std::string& fileName)
    -> decltype(reader(text, fileName)) {
    if (!reader) {
        log(fileName + ": no reader for this kind of file in this build");
        return std::nullopt;
    }
    return reader(text, fileName);
}

}  // namespace

void setFormatReaders(FormatReaders readers) { installed() = readers; }

std::optional<ParticleConfig> readParticleText(std::string_view text, const std::string& fileName) {
    return readWith(installed().particles, text, fileName);
}

std::optional<SkeletonData> readSkeletonText(std::string_view text, const std::string& fileName) {
    return readWith(installed().skeleton, text, fileName);
}

}  // namespace engine
