// Unpacking gzip or zlib streams (through zlib), with a ceiling on the size a stream may unpack to,
// so a small hostile file cannot ask for gigabytes.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The unpacked bytes of a gzip or zlib stream; nothing when the stream is damaged, truncated or
// would unpack to more than maxBytes.
std::optional<std::string> inflateBytes(std::string_view packed, std::size_t maxBytes);

}  // namespace eng
