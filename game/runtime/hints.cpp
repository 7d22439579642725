/*
 * Turns saved hotspot states and story flags into a menu of hint questions, and picks a
 * walkthrough link from the same data. show() pauses the room and plays an intro line, whose end
 * calls offerQuestions(). That either shows the choices or, with none to offer, plays one more
 * line; both ways end in hide(), which resumes the room. The callbacks hold a weak pointer to
 * alive_, which hide() and reset() drop, so a late one does nothing.
 */
#include "game/runtime/hints.hpp"

#include "game/runtime/context.hpp"
#include "game/runtime/external_link.hpp"

namespace vg {

namespace {

constexpr int kHintsIntro = 9001;
constexpr int kHintsNone = 9002;
constexpr int kHintsExit = 9000;
constexpr double kHintsEndMs = 50;

// The object id of a scene key ("16#poster" -> "poster").
std::string hintsName(const std::string& key) {
  const auto hash = key.rfind('#');
  return hash == std::string::npos ? key : key.substr(hash + 1);
}

// The saved state of the first hotspot named like the topic: 0 open, above 0 solved; null when unmet.
Json hintsTopicState(const Json& saved, const std::string& id) {
  if (!saved.is_object()) return Json();
  // Several scenes may hold a hotspot of the same name; the first match in the saved object's
  // iteration order decides.
  for (const auto& [key, state] : saved.items())
    if (hintsName(key) == id) return state;
  return Json();
}

// A state that is null or not a number is neither open nor solved, so a topic the player has not
// met offers no questions.
bool hintsIsOpen(const Json& state) { return state.is_number() && state.get<double>() == 0; }
bool hintsIsSolved(const Json& state) { return state.is_number() && state.get<double>() > 0; }

}  // namespace

Hints::Hints(Runtime& game) : game_(game) {}

std::vector<HintQuestion> Hints::openQuestions() const {
  std::vector<HintQuestion> out;
  const auto& table = game_.navigator.scenes;
  if (!table) return out;
  const auto& gp = game_.gameProgress;
  const Json saved = gp.getVar("interactiveObjects");
  for (const auto& topic : table->aiutini) {
    if (!hintsIsOpen(hintsTopicState(saved, topic.id))) continue;
    for (const auto& q : topic.domande) {
      // An empty flag name means no condition: an empty doneBy never retires a question, and an
      // empty showAfter never holds one back.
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
  // The first open topic that has an unfinished question and a link returns at once. Failing that,
  // the last solved topic with a link wins, then videoBase. With A and B solved and C open but
  // without a link, the result is B's link. Unlike openQuestions(), this looks at each saved key
  // that bears the topic's name and ignores showAfter.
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
  // A fresh token for each conversation, so callbacks left from an earlier one stay dead even
  // after the hints are opened again.
  alive_ = std::make_shared<char>();
  std::weak_ptr<char> alive = alive_;
  room->startCinematicAndPause();
  room->updateConversation(kHintsIntro, kHintsIntro, [this, alive] {
    if (!alive.expired()) offerQuestions();
  });
}

void Hints::offerQuestions() {
  auto room = game_.baseSceneHelper.room();
  if (!room) return;
  auto pool = std::make_shared<ChoiceList>();
  for (const auto& q : openQuestions()) {
    ChoiceEntry c;
    c.labelId = q.domanda;
    c.from = q.risposta;
    c.keepMe = true;
    pool->push_back(std::move(c));
  }
  std::weak_ptr<char> alive = alive_;
  if (pool->empty()) {
    room->updateConversation(kHintsNone, kHintsNone, [this, alive] {
      if (!alive.expired()) hide();
    });
    return;
  }
  ChoiceEntry exit;
  exit.labelId = kHintsExit;
  exit.isExiter = true;
  game_.conversationChoiceMng.showAll(
      pool,
      [this, alive](std::optional<int>) {
        // The callback ignores which choice was made: any outcome closes the hints, kHintsEndMs
        // later and not from inside the choice callback.
        game_.util.makeTimer(
            kHintsEndMs,
            [this, alive] {
              if (!alive.expired()) hide();
            },
            1, alive);
      },
      exit);
}

void Hints::hide() {
  auto room = game_.baseSceneHelper.room();
  // The flag and the token are cleared even when there is no room, so show() can work again in the
  // next one.
  isShowed = false;
  alive_.reset();
  if (room) room->endCinematicAndResume();
}

// Unlike hide(), this leaves the room's cinematic state alone.
void Hints::reset() {
  isShowed = false;
  alive_.reset();
}

}  // namespace vg
