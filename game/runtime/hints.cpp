#include "game/runtime/hints.hpp"

#include "game/game.hpp"
#include "game/runtime/external_link.hpp"

namespace vg {

namespace {

constexpr int kHintsIntro = 9001;
constexpr int kHintsNone = 9002;
constexpr int kHintsExit = 9000;
constexpr std::size_t kHintsPerPage = 3;
constexpr double kHintsNextPageMs = 500;
constexpr double kHintsEndMs = 50;

// The object id of a scene key ("16#poster" -> "poster").
std::string hintsName(const std::string& key) {
  const auto hash = key.rfind('#');
  return hash == std::string::npos ? key : key.substr(hash + 1);
}

// The saved state of the first hotspot named like the topic: 0 open, above 0 solved; null when unmet.
Json hintsTopicState(const Json& saved, const std::string& id) {
  if (!saved.is_object()) return Json();
  for (const auto& [key, state] : saved.items())
    if (hintsName(key) == id) return state;
  return Json();
}

bool hintsIsOpen(const Json& state) { return state.is_number() && state.get<double>() == 0; }
bool hintsIsSolved(const Json& state) { return state.is_number() && state.get<double>() > 0; }

}  // namespace

Hints::Hints(Game& game) : game_(game) {
  say = [](Room& room, int lineId, Hook then) { room.updateConversation(lineId, lineId, std::move(then)); };
  offer = [](Room& room, Json choices, std::function<void(int)> onEnded) {
    room.showConversation(std::move(choices), std::move(onEnded));
  };
}

std::vector<HintQuestion> Hints::openQuestions() const {
  std::vector<HintQuestion> out;
  const auto& table = game_.navigator.scenes;
  if (!table) return out;
  const auto& gp = game_.gameProgress;
  const Json saved = gp.getVar("interactiveObjects");
  for (const auto& topic : table->aiutini) {
    if (!hintsIsOpen(hintsTopicState(saved, topic.id))) continue;
    for (const auto& q : topic.domande) {
      if (!q.doneBy.empty() && gp.isFlagSet(q.doneBy)) continue;
      if (!q.showAfter.empty() && !gp.isFlagSet(q.showAfter)) continue;
      out.push_back(q);
    }
  }
  return out;
}

std::string Hints::walkthroughLink() const {
  const auto& table = game_.navigator.scenes;
  if (!table) return "";
  const auto& gp = game_.gameProgress;
  const Json saved = gp.getVar("interactiveObjects");
  std::string link;
  for (const auto& topic : table->aiutini) {
    if (!saved.is_object()) break;
    for (const auto& [key, state] : saved.items()) {
      if (hintsName(key) != topic.id) continue;
      if (hintsIsSolved(state) && !topic.soluzioni.empty()) link = topic.soluzioni;
      if (hintsIsOpen(state)) {
        for (const auto& q : topic.domande) {
          if (q.doneBy.empty() || !gp.isFlagSet(q.doneBy)) {
            if (!topic.soluzioni.empty()) return topic.soluzioni;
            break;
          }
        }
      }
    }
  }
  return link.empty() ? table->videoBase : link;
}

void Hints::showYT() {
  const std::string link = walkthroughLink();
  if (link.empty()) return;
  openExternalLink(game_, link);
}

void Hints::show() {
  auto room = game_.baseSceneHelper.room();
  if (isShowed || !room) return;
  isShowed = true;
  alive_ = std::make_shared<char>();
  std::weak_ptr<char> alive = alive_;
  room->startCinematicAndPause();
  say(*room, kHintsIntro, [this, alive] {
    if (alive.expired()) return;
    pool_ = openQuestions();
    auto r = game_.baseSceneHelper.room();
    if (!r) return;
    if (pool_.empty()) {
      say(*r, kHintsNone, [this, alive] {
        if (!alive.expired()) hide();
      });
    } else {
      showPage();
    }
  });
}

void Hints::showPage() {
  auto room = game_.baseSceneHelper.room();
  std::weak_ptr<char> alive = alive_;
  if (pool_.empty() || !room) {
    game_.util.makeTimer(
        kHintsEndMs,
        [this, alive] {
          if (!alive.expired()) hide();
        },
        1, alive);
    return;
  }
  Json page = Json::array();
  for (std::size_t i = 0; i < pool_.size() && i < kHintsPerPage; ++i)
    page.push_back(
        {{"labelId", pool_[i].domanda}, {"from", pool_[i].risposta}, {"keepMe", true}, {"isExiter", true}});
  page.push_back({{"labelId", kHintsExit}, {"isExiter", true}});
  offer(*room, std::move(page), [this, alive](int chosen) {
    if (!alive.expired()) pageChosen(chosen);
  });
}

void Hints::pageChosen(int labelId) {
  if (labelId == kHintsExit) {
    pool_.clear();
  } else {
    for (auto it = pool_.rbegin(); it != pool_.rend(); ++it)
      if (it->domanda == labelId) {
        pool_.erase(std::next(it).base());
        break;
      }
  }
  std::weak_ptr<char> alive = alive_;
  game_.util.makeTimer(
      kHintsNextPageMs,
      [this, alive] {
        if (!alive.expired()) showPage();
      },
      1, alive);
}

void Hints::hide() {
  auto room = game_.baseSceneHelper.room();
  isShowed = false;
  alive_.reset();
  pool_.clear();
  if (room) room->endCinematicAndResume();
}

void Hints::reset() {
  isShowed = false;
  alive_.reset();
  pool_.clear();
}

}  // namespace vg
