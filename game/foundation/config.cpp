/*
 * Supplies the fixed application settings and turns two loosely formatted inputs, the
 * build-settings text and the build-variables JSON, into typed values. The parsers report no
 * errors: what they cannot use falls back to defaults or is dropped.
 */
#include "game/foundation/config.hpp"

#include <algorithm>

#include "engine/core/json_numbers.hpp"
#include "engine/engine.hpp"

namespace vg {

const AppConfig& appConfig() {
  static const AppConfig c;
  return c;
}

void applyAppConfig(eng::EngineConfig& cfg) {
  const AppConfig& a = appConfig();
  cfg.contentWidth = a.contentWidth();
  cfg.contentHeight = a.contentHeight();
  cfg.fps = a.fps;
  cfg.app = a.name;
}

BuildFlags parseBuildFlags(std::string_view text) {
  auto has = [&](std::string_view flag) { return text.find(flag) != std::string_view::npos; };
  BuildFlags f;
  f.archiveMode = has("local ZAR_MODE=true");
  f.isAudioEmbedded = f.archiveMode && has("local EMBED_AUDIO=true");
  f.isWindows = has("local IS_WINDOWS=true");
  // EPISODE_ALL wins over the single episode flags and adds no log lines.
  if (has("EPISODE_ALL")) {
    f.episodes = {1, 2, 3, 4, 5, 6};
  } else {
    for (int ep = 1; ep <= 6; ++ep) {
      if (!has("EPISODE_" + std::to_string(ep))) continue;
      f.episodes.push_back(ep);
      f.log.push_back("enabling episode " + std::to_string(ep));
    }
  }
  return f;
}

BuildVars parseBuildVars(const eng::Json& j) {
  BuildVars v;
  if (!j.is_object()) {
    v.purchasedEpisodes = {1};
    return v;
  }
  auto eps = j.find("purchasedEpisodes");
  if (eps == j.end() || !eps->is_array()) {
    v.purchasedEpisodes = {1};
  } else {
    // [3, 1, 3, 2.5] gives [1, 3]: 2.5 truncates to 2, which no longer equals the original. An
    // empty array stays empty instead of falling back to episode 1.
    for (const auto& e : *eps) {
      auto n = eng::wholeNumberIn(e, 1, 6, eng::Fraction::truncate);
      if (n && e.get<double>() == double(*n)) v.purchasedEpisodes.push_back(int(*n));
    }
    std::sort(v.purchasedEpisodes.begin(), v.purchasedEpisodes.end());
    v.purchasedEpisodes.erase(std::unique(v.purchasedEpisodes.begin(), v.purchasedEpisodes.end()),
                              v.purchasedEpisodes.end());
  }
  auto emb = j.find("isAudioEmbedded");
  v.isAudioEmbedded = emb != j.end() && emb->is_boolean() && emb->get<bool>();
  return v;
}

eng::Json mergeBuildVars(eng::Json existing, const BuildVars& v) {
  // A non-object could not take named fields, so it is replaced and its content is lost.
  if (!existing.is_object()) existing = eng::Json::object();
  existing["purchasedEpisodes"] = v.purchasedEpisodes;
  existing["isAudioEmbedded"] = v.isAudioEmbedded;
  return existing;
}

}  // namespace vg
