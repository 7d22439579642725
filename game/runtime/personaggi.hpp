// `personaggi`: the game's cast (who speaks, under which name and colour, with which sprite) and
// the builders that turn a smart sprite into a character: eyes that look at things, a mouth that
// talks, turning, gestures and, for player characters, walking under input (walker.cpp).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"
#include "game/foundation/smart_sprite.hpp"
#include "game/runtime/obj_ext.hpp"

namespace vg {

class Runtime;
class Room;
class LayerGroup;

// Character ids the code names (the table's keys; saved data keeps them as text).
inline constexpr const char* kRedoz = "Redoz";

// A row of the character table.
struct CharacterDef {
  int labelId = 0;
  eng::Color color;      // channels above 1 are kept as they are
  std::string fileName;  // sprite file; "" when the character has none of its own
  bool isGhost = false;
};
using CharacterTable = std::map<std::string, CharacterDef, std::less<>>;
// The 34 rows, keyed by character id.
const CharacterTable& caratteristiche();

// A look target: a display object, or a plain x (facing tests only).
struct LookTarget {
  const eng::DisplayObject* obj = nullptr;
  double x = 0;
};

// The game data of a character object (an ObjExt, so every object operation still applies).
// Placement flags rooms set by name (osservaTalker, isSmartFollower, shadowVisible,
// isCurrentCharacter, noControl, walkInSpeed) stay in the object's vars, where the runtime reads them.
class Character : public ObjExt {
 public:
  Runtime* game = nullptr;
  std::weak_ptr<SmartSprite> self;
  bool isNPC = false;
  eng::ObjPtr shadow;

  // Eyes.
  std::weak_ptr<eng::Sprite> pupille;
  float xDest = 0, yDest = 0;            // the last eye target
  float pupilBaseX = 0, pupilBaseY = 0;  // where the pupils layer sits at (0, 0)
  float eyesMinX = -1, eyesMaxX = 1.9f, eyesMinY = -1.9f, eyesMaxY = 1.3f;
  std::optional<float> eyesMaxYAngry;
  int guardaAttornoCount = 0;
  bool watchingHotspots = false;
  bool lookingHP = false;
  bool eyesBlocked = false;
  bool isTurnDisabled = false;

  // Talking.
  std::weak_ptr<eng::Sprite> bocca;
  bool isTalking = false;

  // Turning.
  bool isTurning = false;
  std::function<void(float oldXScale, int dir)> onTurning;

  // Walking (player characters).
  std::vector<std::string> inMovement;  // "walk", "run"
  bool isBlocked = false;
  bool hasWalked = false;
  std::optional<eng::TimerId> tmrUltimoPasso;
  double lastCharacterSpeed = 0;
  bool nearLimits = false;
  eng::ObjWeak nearLimit;  // the edge exit last found near; kept when walking away
  std::optional<double> customSpeed;
  bool pauseCamY = false;
  // The pupils' offset from their rest place now.
  float pupilX() const;
  float pupilY() const;
  // One input step; goStandard unless a room puts another in its place.
  std::function<void(int xDir, double xSpeed, int yDir, double ySpeed)> go;

  // Patrolling monsters and the player they hunt.
  float collisionMargin = 0;
  bool stopped = false;
  bool isBeccatore = false;
  bool beccato = false;
  bool isSafe = false;
  std::function<void()> afterAttack;

  // The sprite, or null once it is gone.
  std::shared_ptr<SmartSprite> sprite() const { return self.lock(); }
  std::string currSeq() const;
  bool hasSeq(const std::string& name) const;
  // Poses: the sequence a name plays instead ("stay" -> "stay6"), for characters with a pose pair.
  std::map<std::string, std::string> poses;
  // Acts a room puts in place of a sequence: asking for the name runs the act instead (a talk
  // made of two sequences, a pose that waits for a gesture's end). An act plays the sprite's own
  // sequences through `sprite()`, never through playSeq.
  std::map<std::string, std::function<void()>> acts;
  // The sequence method called name (a sequence starts only when it is not the current one; cb at its end).
  void playSeq(const std::string& name, std::function<void()> cb = {});
  void stay() { playSeq("stay"); }

  // Eyes.
  void lookIt(const eng::DisplayObject& target);
  void lookItHighPriority(const eng::DisplayObject& target);
  void moveEyes(float x, float y);
  void guardaAttorno();
  void guardaAvanti();
  void osserva(const eng::ObjPtr& target);
  // Talking.
  void parla();
  void taci();
  // Gestures.
  void doThenStay(const std::string& name, std::function<void()> cb = {});
  void jump(float x, float y, double ms, std::function<void()> cb = {});
  void raccogliSu(std::function<void()> cb = {});
  void apri(std::function<void()> cb = {});
  void vaiDiFronteTotalmente(std::function<void()> cb = {});
  void osservaDiSpalleRimani();
  void osservaDiSpalleRimaniTimedOut(std::function<void()> cb = {});
  void osservaDiSpalle(std::function<void()> cb = {});
  // Turning: NPCs turn their own way; player characters through toL / toR at the turn's end.
  // True when a turn started (player form).
  bool turning(int dir);
  void toL();
  void toR();
  void turnL() { turning(-1); }
  void turnR() { turning(1); }
  void turningCB(int dir, std::function<void()> cb);

  // Walking (walker.cpp).
  bool isInMovement() const;
  bool isStanding() const { return currSeq() == "stay"; }
  void goStandard(int xDir, double xSpeed, int yDir, double ySpeed);
  double walkForSpeed(int dir, double speed);
  void resetUltimoPasso();
  bool isPicking() const;
  void smartStay() { stay(); }
  void setIsBlocked() { isBlocked = true; }
  void unsetIsBlocked() { isBlocked = false; }
  void pauseFollower();
  void resumeFollower();

  // A flag of the placement (vars), false when absent.
  bool flag(const char* name) const;

  static constexpr float kEyeTweenMs = 250;
  static constexpr int kLookAroundFrames = 500;
  static constexpr double kLastStepMs = 250;
};

// The character data of an object, or null.
inline Character* character(const eng::DisplayObject* o) {
  return o ? dynamic_cast<Character*>(o->ext.get()) : nullptr;
}
inline Character* character(const eng::ObjPtr& o) { return character(o.get()); }

class Personaggi {
 public:
  explicit Personaggi(Runtime& game);

  const CharacterTable& table() const { return caratteristiche(); }
  // Slice layers of a sprite file, or nothing.
  static std::optional<std::vector<std::string>> getSlices(const std::string& fileName);
  static float shadowSize(const std::string& fileName);
  // The speaker label's text id; 0 (no label) for an id without a row.
  int getLabel(const std::string& id) const;
  // The speaker colour; grey for an id without a row.
  eng::Color getColor(const std::string& id) const;
  bool isGhost(const std::string& id) const;
  // The sprite file of an id's character definition; nothing for an id without a row.
  std::optional<std::string> characterFile(const std::string& id) const;

  static bool isFacing(const eng::DisplayObject& a, const eng::DisplayObject& b);
  static bool isFacing(const eng::DisplayObject& a, double x);
  static bool faceIt(const eng::ObjPtr& a, const eng::DisplayObject& b);
  static bool faceIt(const eng::ObjPtr& a, double x);
  void addShadow(const eng::ObjPtr& obj);

  std::shared_ptr<SmartSprite> createNPC(const std::string& id, const std::string& fileName,
                                         eng::Group& group, float x, float y);
  std::shared_ptr<SmartSprite> createCharacter(const std::string& id, const std::string& fileName,
                                               eng::Group& group, float x, float y);
  static bool isInMovement(const eng::DisplayObject& obj);

  // The characters step of the room set-up: one placement built into the characters layer.
  eng::ObjPtr buildPlacement(Room& room, const struct CharacterPlacement& p, LayerGroup& layer, bool npc);

 private:
  std::shared_ptr<SmartSprite> base(const std::string& id, const std::string& fileName, eng::Group& group,
                                    float x, float y, bool npc);
  void addMethods(const std::shared_ptr<SmartSprite>& s, Character& c);
  Runtime& game_;
};

}  // namespace vg
