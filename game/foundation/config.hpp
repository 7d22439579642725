// The application configuration (fixed before anything runs) and the build flags that fill the
// build variables in developer mode.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/json.hpp"

namespace eng {
struct EngineConfig;
}

namespace vg {

struct AppConfig {
  // The engine is given portrait width and height; the game is shown in landscape, 400 x 200.
  float portraitWidth = 200, portraitHeight = 400;
  float contentWidth() const { return portraitHeight; }
  float contentHeight() const { return portraitWidth; }
  double fps = 60;
  int audioRate = 22050;
  std::string name = "Vesperglass";
  std::string version = "1.1.6";
  std::string buildMode = "release";
};

const AppConfig& appConfig();

// Puts the application configuration into an engine configuration (content area, frame rate, name).
void applyAppConfig(eng::EngineConfig& cfg);

// What the build-settings file says. The flags are plain substrings of the file's text.
struct BuildFlags {
  bool archiveMode = false;      // "local ZAR_MODE=true"
  bool isAudioEmbedded = false;  // "local EMBED_AUDIO=true", only together with archive mode
  bool isWindows = false;        // "local IS_WINDOWS=true"
  std::vector<int> episodes;     // included episodes, ascending
  std::vector<std::string> log;  // console lines ("enabling episode 1")
};

BuildFlags parseBuildFlags(std::string_view settingsText);

// The build variables ("buildVars.json"): the included episodes and the embedded-audio flag.
struct BuildVars {
  std::vector<int> purchasedEpisodes;
  bool isAudioEmbedded = false;
};

// Reads the two fields; episodes outside 1..6 and non-numbers are dropped, the list is sorted and
// kept unique. A missing or broken object gives episode 1 alone, which is what this build ships.
BuildVars parseBuildVars(const eng::Json& j);
// Overwrites the two fields in `existing`, leaving its other fields as they are.
eng::Json mergeBuildVars(eng::Json existing, const BuildVars& v);

}  // namespace vg
