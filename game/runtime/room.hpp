// The room API: one object per open room, never null. It holds the room's declaration, the state
// the runtime keeps for the visit, and the operations a room calls as member functions.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/anim/transitions.hpp"
#include "engine/core/clock.hpp"
#include "engine/core/json.hpp"
#include "engine/core/timers.hpp"
#include "engine/display/display.hpp"  // frame() and display() give its types
#include "engine/display/display_object.hpp"
#include "game/foundation/animations.hpp"
#include "game/foundation/names.hpp"
#include "game/runtime/room_decl.hpp"
#include "game/runtime/room_seams.hpp"
#include "game/runtime/room_sequence.hpp"

namespace eng {
class Random;
}  // namespace eng

namespace vg {

class Runtime;
class Character;
class ObjExt;
class Room;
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
class Mostri;
class Inventory;
class Goals;
class TxtMng;
class UiKit;
class ImgLoader;
class ConversationBoard;
class ConversationHistory;
class Selettore;

// The two walk bounds of a room, `limitL` and `limitR`, which are also its edge exits.
enum class Edge { Left, Right };

// One exit of the open room: an edge (`room.exit(Edge::Left)`) or a hotspot that leads away
// (`room.exit("porta")`). Each call returns the exit, so calls chain.
class Exit {
 public:
  Exit(Room& room, eng::ObjPtr obj) : room_(room), obj_(std::move(obj)) {}
  // Leads to that room of the episode, open. An id the episode does not list is an error.
  Exit& to(SceneId scene);
  // Stays closed (after `to`): the target is kept, so who comes in from there stands at it, but
  // the player cannot leave by it until `open()`.
  Exit& closed();
  // Opens it towards the room it already leads to.
  Exit& open();
  // Leads nowhere, and the entrance no longer takes it for a way in.
  Exit& clear();
  // Leaving by it, the player turns its back and the camera zooms in first.
  Exit& fading();
  const eng::ObjPtr& obj() const { return obj_; }

 private:
  Room& room_;
  eng::ObjPtr obj_;
};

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

  // ---- the kit: what a room file calls (see docs/ROOMS.md) ----
  // The screen the room is laid out on (centre, edges).
  const eng::ScreenMetrics& frame() const;
  // The interactive object of that id, never null. A missing id throws std::runtime_error naming
  // the room and the id, so a typo fails at the room's set-up.
  const eng::ObjPtr& hotspot(std::string_view id) const;
  // The character of that id in the room, or the one the player controls; missing throws too.
  Character& npc(std::string_view id) const;
  // The game data of hotspot(id): its hotspot record and its operations (`setDoneForever`, ...).
  ObjExt& ext(std::string_view id) const;
  Character& player() const;
  // Makes obj a pickable item and puts it into the inventory at once; true when it is there now,
  // false when it was taken on an earlier visit (or the item table lacks it). silent: its
  // `onItemTaken` is not called.
  bool give(const eng::ObjPtr& obj, bool silent = false);
  // Story flags of the progress record: 0 when absent; hasFlag tells absent from 0.
  int flag(Flag f) const;
  bool hasFlag(Flag f) const;
  void setFlag(Flag f, int value);
  // A sound effect of the episode (loops: 0 once, -1 for ever), and its stop.
  void play(SoundId s, float volume = 1, int loops = 0);
  void stop(SoundId s);
  // Time owned by the room: each is dropped when the room goes, and pauses with the game.
  eng::TimerId after(double ms, Hook fn);
  eng::TimerId every(double ms, Hook fn);
  // The same, told how many times it fired: 1 the first time, 2 the second, ...
  eng::TimerId every(double ms, std::function<void(int count)> fn);
  eng::TweenId tween(const eng::ObjPtr& obj, eng::TweenParams p);
  // Drops every tween of obj, without their callbacks.
  void stopTweens(const eng::ObjPtr& obj);
  // Drops only obj's tweens that move property ("x" is not "xScale"; "fill" takes "fill.r").
  void stopTweens(const eng::ObjPtr& obj, std::string_view property);
  // The number of the frame being run, to tell a later frame from the one something happened in.
  std::uint64_t frameCount() const;
  // The display's factory, for groups and shapes a room makes at run time.
  eng::Display& display() const;
  // A keyboard selector over those buttons (arrows, or WASD too), for a close-up's keys.
  std::shared_ptr<Selettore> keySelector(std::vector<eng::ObjPtr> buttons, bool horizontal = false,
                                         bool wasd = false);
  // The exits: an edge, or a hotspot of that id (missing throws, as `hotspot` does).
  Exit exit(Edge edge);
  Exit exit(std::string_view hotspotId);
  // The scene index of a room of the open episode; an unlisted id throws.
  int sceneIndex(SceneId scene) const;
  // The party: these characters on the feet line y, coming in as entrance says.
  void party(std::vector<std::string> who, float y, Entrance entrance = Entrance::WalkIn);

  // A new timed sequence owned by this room; its pending steps are dropped at teardown.
  RoomSequence sequence();
  // Teardown: the room's time stops (sequences, `after`, `every`, `tween` callbacks).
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
  Mostri& mostri() const;  // patrolling monsters and their catch
  Inventory& inventory() const;
  Goals& goals() const;
  TxtMng& txtMng() const;            // the texts of the language in use
  UiKit& uiKit() const;              // labels and buttons
  ImgLoader& imgLoader() const;      // images and shapes made at run time
  eng::Random& random() const;       // the engine's seeded source
  eng::LocalTime localTime() const;  // the wall clock's local time (UTC when fixed)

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
  [[noreturn]] void missing(const char* what, std::string_view id) const;
  std::map<std::type_index, std::shared_ptr<void>> states_;
  std::shared_ptr<char> alive_ = std::make_shared<char>();  // reset at teardown
  std::vector<std::shared_ptr<RoomSequence::Steps>> sequences_;
};

}  // namespace vg
