// A PNG's size from its header alone, so sizes are known without decoding: shared by every
// picture loader (libpng's on the desktop, the browser's).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"

namespace engine {

// Beyond this a picture is a broken file, not art: refused before allocating for it.
inline constexpr std::uint32_t kMaxPngSide = 8192;

// The size in a PNG's header; `what` names the file in the log line on a fault.
std::optional<Size> pngHeaderSize(std::string_view headerBytes, const std::string& what);
// The size of the named picture of the asset folder, from its header; nothing (logged) when
// it is missing or no PNG.
std::optional<Size> probePngFile(const std::string& name);
// The one log line of a bad picture.
void pictureFault(const std::string& what, const std::string& why);

}  // namespace engine
