/*
 * Checks links by their text and implements the windowless platform's link and event handling,
 * which records accepted links and turns pending system messages into queued events.
 */
#include "engine/input/events.hpp"
#include "engine/platform/platform.hpp"

namespace eng {

bool isSafeHttpsUrl(const std::string& url) {
  static constexpr std::string_view scheme = "https://";
  // The length test rejects a bare scheme and so guarantees the character read after it below.
  if (url.size() <= scheme.size() || url.compare(0, scheme.size(), scheme) != 0) return false;
  for (unsigned char c : url)
    if (c < 0x21 || c >= 0x7f || c == '"' || c == '\\' || c == '`') return false;
  // A host must follow the scheme.
  char first = url[scheme.size()];
  return first != '/' && first != '?' && first != '#' && first != '@' && first != ':';
}

bool NullPlatform::openURL(const std::string& url) {
  if (!isSafeHttpsUrl(url)) return false;
  openedUrls.push_back(url);
  return true;
}

void NullPlatform::pollEvents(Events& ev) {
  for (auto& type : pendingSystem) ev.queue(SystemEvent{std::move(type)});
  pendingSystem.clear();
}

}  // namespace eng
