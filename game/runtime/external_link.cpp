#include "game/runtime/external_link.hpp"

#include "game/runtime/context.hpp"

namespace vg {

bool openExternalLink(Runtime& game, const std::string& url) {
  game.util.print("open link " + url);
  // The platform opens https addresses only and never through a shell.
  if (game.engine.platform().openURL(url)) return true;
  game.util.print("link refused: " + url);
  return false;
}

}  // namespace vg
