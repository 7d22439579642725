/*
 * Speaks a range of text lines one after another: updateConversation starts the chain, speak shows
 * one line on the board, and the callback given to the board moves to the next id or ends the
 * chain. Each line also sets who talks and who watches, goes into the progress log and is kept as
 * the shown line. The end callback travels through the chain and runs once after the last line.
 */
#include "game/runtime/line_driver.hpp"

#include "game/runtime/context.hpp"

namespace vg {

LineDriver::LineDriver(Runtime& game) : game_(game) {}

// Forgets the line and the callback flag only; the board is not closed.
void LineDriver::reset() {
  shown_ = ShownLine{};
  chainHasCallback_ = false;
}

std::optional<ShownLine> LineDriver::shownLine() const {
  // shown_ keeps its value after the board hides, so the board decides whether it still counts.
  if (!game_.conversationBoard.isShowed) return std::nullopt;
  return shown_;
}

std::string LineDriver::fillPlaceholders(std::string text, const eng::Json& params) {
  if (!params.is_array()) return text;
  for (std::size_t i = 0; i < params.size(); ++i) {
    std::string mark = "{";
    mark += std::to_string(i + 1);
    mark += '}';
    const eng::Json& v = params[i];
    const std::string value = v.is_string() ? v.get<std::string>() : v.dump();
    // Marks count from 1: "{1} of {2}" with ["a", 3] gives "a of 3". The search resumes behind the
    // inserted value, so a value containing its own mark cannot loop forever.
    for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

void LineDriver::updateConversation(long long from, std::optional<long long> to, std::function<void()> cb,
                                    const eng::Json& params, const std::string& talker) {
  auto& board = game_.conversationBoard;
  // Without a ready board nothing is spoken and cb does not run, but both panels still close.
  if (board.isInit) {
    if (board.isShowed && chainHasCallback_)
      game_.util.print("updateConversation: line " + std::to_string(from) +
                       " replaced a chain whose end callback is dropped");
    chainHasCallback_ = static_cast<bool>(cb);
    speak(from, to, std::move(cb), params, talker);
  }
  game_.inventory.hide();
  game_.conversationHistory.hide();
}

void LineDriver::log(const std::string& label, const std::string& text, eng::Color colour) {
  auto& list = game_.gameProgress.conversations;
  if (!list.is_array()) list = eng::Json::array();
  if (!list.empty()) {
    const auto& last = list.back();
    // Only the text is compared, so the same words twice in a row are logged once even under
    // another label.
    if (last.is_object() && last.value("text", eng::Json()) == text) return;
  }
  list.push_back({{"id", label}, {"text", text}, {"col", {colour.r, colour.g, colour.b}}});
}

void LineDriver::speak(long long id, std::optional<long long> to, std::function<void()> cb,
                       const eng::Json& params, const std::string& talker) {
  auto room = game_.baseSceneHelper.room();
  // With no room the chain ends here and cb is not called.
  if (!room) return;
  auto& personaggi = game_.personaggi;
  room->isGhostSpeaking = false;
  if (auto* c = character(room->currentCharacter); c && !c->nearLimits) game_.camera.zoomObjIn(2);

  // A line without a text record shows its marker and the chain goes on.
  const TextRecord* rec = game_.txtMng.getBattuta(id);
  // A given talker wins over the record's. It holds for the first line only, as advance passes an
  // empty one on.
  const std::string speaker = !talker.empty() ? talker : rec ? rec->talkerId : std::string();
  const int labelId = personaggi.getLabel(speaker);
  const std::string label = labelId ? game_.txtMng.getStory(labelId) + ":" : std::string();
  const eng::Color colour = personaggi.getColor(speaker);
  // A missing or empty text for id 12 shows as "#12".
  const std::string text =
      fillPlaceholders(rec && !rec->text.empty() ? rec->text : "#" + std::to_string(id), params);

  // Mouths and listeners.
  eng::ObjPtr speakerObj;
  // On a silent line nobody starts talking, whoever was talking stops, and no listener turns.
  const bool silent = text == "..." || text == "\xE2\x80\xA6";
  for (const auto& [cid, ch] : room->characters) {
    auto* c = character(ch);
    if (!c) continue;
    if (!speaker.empty() && cid == speaker && !silent) {
      c->parla();
      c->isTalking = true;
      speakerObj = ch;
    } else if (c->isTalking) {
      c->taci();
    }
  }
  if (speakerObj)
    for (const auto& [cid, ch] : room->characters) {
      auto* c = character(ch);
      if (c && ch != speakerObj && c->flag("osservaTalker") && c->currSeq() == "stay") c->osserva(speakerObj);
    }

  Runtime* g = &game_;
  std::weak_ptr<eng::DisplayObject> talkerWeak = speakerObj;
  auto advance = [g, id, to, cb, params, talkerWeak] {
    // The end is included: 10 to 12 speaks 10, 11 and 12. With no end, or one not above id, a
    // single line is spoken.
    if (to && id < *to) {
      g->lineDriver.speak(id + 1, to, cb, params, {});
      return;
    }
    // Flag, board and cinematic are settled before cb, because cb may start a new chain that this
    // cleanup would otherwise close.
    g->lineDriver.chainHasCallback_ = false;
    g->conversationBoard.hide();
    if (auto* c = character(talkerWeak.lock())) c->taci();
    g->cinematic.endCinematicAuto();
    if (cb) cb();
  };
  auto skip = [g, advance] {
    if (auto r = g->baseSceneHelper.room()) r->isGhostSpeaking = false;
    advance();
  };

  room->isGhostSpeaking = personaggi.isGhost(speaker);
  log(label, text, colour);
  game_.cinematic.startCinematicAuto();
  shown_ = ShownLine{id, speaker, text};
  game_.conversationBoard.updateConversation(text, colour, skip, label);
  // Runs for each line, once the board has it, through a copy in case the callback replaces
  // itself.
  if (room->decl.conversationCallback) {
    auto fn = room->decl.conversationCallback;
    fn(static_cast<int>(id), speaker);
  }
}

}  // namespace vg
