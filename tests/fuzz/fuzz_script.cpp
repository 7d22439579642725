// Fuzz target: the headless run's script parser.
#include <string>

#include "engine/app/script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
  std::string error;
  eng::parseScript(std::string(reinterpret_cast<const char*>(data), size), error);
  return 0;
}
