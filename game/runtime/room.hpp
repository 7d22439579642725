// The room API: one object per open room, never null. It holds the room's declaration, the state
// the runtime keeps for the visit, and the operations a room calls as member functions.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/json.hpp"
#include "engine/display/display_object.hpp"
#include "game/foundation/animations.hpp"
#include "game/runtime/room_decl.hpp"
#include "game/runtime/room_seams.hpp"
#include "game/runtime/room_sequence.hpp"

namespace vg {

class Runtime;
class GameProgress;
class SoundMng;
class SoundEffect;
class BaseSceneHelper;
class Camera;
class LayerGroup;
class Util;
class Navigator;
class Personaggi;
class Behaviours;
class Inventory;
class Goals;
class ConversationBoard;
class ConversationHistory;

class Room {
 public:
  Room(Runtime& game, std::string moduleName);
  Room(const Room&) = delete;
  Room& operator=(const Room&) = delete;

  Runtime& game;
  const std::string moduleName;  // "lib.src.scenes." + scene id
  RoomDecl decl;                 // what the room module filled

  // ---- the visit, kept by the runtime ----
  FrameList onFrameT;                     // per-frame list: append only
  std::map<std::string, eng::ObjPtr> oi;  // interactive objects by id
  std::map<std::string, eng::ObjPtr> characters;
  eng::ObjPtr currentCharacter;            // the controlled character, or null
  std::shared_ptr<eng::Group> mainFrame;   // the room's root group
  std::shared_ptr<eng::Group> frontGroup;  // above the layers, for overlays
  std::shared_ptr<eng::Group> hideMe;      // developer mode: the scene-name label
  bool firstTime = false;                  // the status was 0 when the room opened
  int interacted = 0;                      // 1 after the first act on a hotspot
  eng::ObjPtr viewingItem;                 // the current hotspot, recomputed every frame
  eng::ObjPtr specialItem;                 // the mirror
  bool specialItemUsed = false;
  std::optional<bool> isGhostSpeaking;
  std::vector<std::string> looppati;  // looping sounds this room claimed
  bool tornDown = false;              // teardown began: late callbacks leave the room alone

  // The object of that id in `oi`, or null.
  eng::ObjPtr obj(const std::string& id) const {
    auto it = oi.find(id);
    return it == oi.end() ? nullptr : it->second;
  }

  // Per-visit state of one room module: one T per room, made on first use. A base room and the
  // room built on it use types of their own, so each gets its own state.
  template <class T>
  T& state() {
    auto& slot = states_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // A new timed sequence owned by this room; its pending steps are dropped at teardown.
  RoomSequence sequence();
  // Teardown: every sequence of the room stops.
  void cancelSequences();

  // ---- modules ----
  GameProgress& gameProgress() const;
  SoundMng& soundMng() const;
  std::map<std::string, SoundEffect>& suoni() const;
  BaseSceneHelper& baseSceneHelper() const;
  Camera& camera() const;
  WalkerSeam* walker() const;      // null in a room without one (menu rooms)
  JoystickSeam* joystick() const;  // null in a room without one
  Util& util() const;
  Animations& animations() const;
  Navigator& navigator() const;
  Personaggi& personaggi() const;
  Behaviours& behaviours() const;
  Inventory& inventory() const;
  Goals& goals() const;

  // ---- scene set-up ----
  void leaveRecap();
  void vibra(int count);
  std::shared_ptr<LayerGroup> getGrp(int idx);
  void loadObjs(std::vector<ObjDef>& rows);
  void goToMenu();

  // ---- scene status ----
  int getSceneStatus() const;
  void setSceneStatus(int n);

  // ---- exits, bounds and fades ----
  void makeItLimit(const eng::ObjPtr& obj, bool minFlag, bool maxFlag);
  void creaHotspot(const eng::ObjPtr& obj, const OnView& onViewDef);
  void fadeOutAndDo(double ms, Hook cb);
  void fadeOutToNext(std::optional<double> ms = std::nullopt);
  // The runtime's walk-in; a room's own entrance may call it.
  void defaultCharacterEntrance(Hook done);

  // ---- acting ----
  // The current hotspot's action part alone: its animated action, action or exit.
  void performOnViewAction();
  // The whole act on the current hotspot: item use, pick-up, description, then the action part.
  void viewItem();
  // Button 1 does fn instead of acting.
  void setViewMethod(Hook fn);
  void spostati(Hook cb = {}, float dx = -30, bool noCinematic = false);
  void unlockAchievement(const std::string& id);

  // ---- lines and choices ----
  void updateConversation(int from, std::optional<int> to = std::nullopt, Hook cb = {}, Json params = nullptr,
                          const std::string& talker = {});
  void showConversation(Json choices, std::function<void(int labelId)> onEnded);
  // The line board (rooms read `isShowed` and may `hide` it) and the history (`historyOpened`).
  ConversationBoard& conversationBoard() const;
  ConversationHistory& conversationHistory() const;

  // ---- cinematics and room keys ----
  bool isInCinematic() const;
  void startCinematic();
  void startCinematicAndPause();
  void startCinematicAuto();
  void keepCinematic();
  void endCinematic();
  void endCinematicAndResume();
  void endCinematicAuto();
  void endCinematicReal();
  void key_enter();
  void key_space();

  // ---- room services ----
  void mostraTitolo(int txtId, std::optional<eng::Color> rgb = std::nullopt);
  void showTutorial(const std::string& name, bool condition = true, int button = 0);
  void hideTutorial(double delayMs = 500);
  void looppa(const std::string& name, float volume);
  void interrompiSuono(const std::string& name);

 private:
  std::map<std::type_index, std::shared_ptr<void>> states_;
  std::vector<std::shared_ptr<RoomSequence::Steps>> sequences_;
};

}  // namespace vg
