// Opening a web page in the system browser: https addresses only, through the platform's opener.
#pragma once
#include <string>

namespace vg {

class Runtime;

// Writes the address to the console and opens it; false when the platform refused or failed.
bool openExternalLink(Runtime& game, const std::string& url);

}  // namespace vg
