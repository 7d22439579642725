#include "engine/core/inflate.hpp"

#include <zlib.h>

namespace eng {

std::optional<std::string> inflateBytes(std::string_view packed, std::size_t maxBytes) {
  z_stream s{};
  // 15 window bits, +32: take the gzip or the zlib header, whichever the stream has.
  if (inflateInit2(&s, 15 + 32) != Z_OK) return std::nullopt;
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  s.avail_in = uInt(packed.size());
  std::string out;
  char buf[16384];
  int rc = Z_OK;
  while (rc == Z_OK) {
    s.next_out = reinterpret_cast<Bytef*>(buf);
    s.avail_out = sizeof buf;
    rc = inflate(&s, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    const std::size_t got = sizeof buf - s.avail_out;
    if (out.size() + got > maxBytes) {
      rc = Z_MEM_ERROR;
      break;
    }
    out.append(buf, got);
    if (rc == Z_OK && got == 0 && s.avail_in == 0) {
      rc = Z_BUF_ERROR;  // the input ended before the stream did
      break;
    }
  }
  inflateEnd(&s);
  if (rc != Z_STREAM_END) return std::nullopt;
  return out;
}

}  // namespace eng
