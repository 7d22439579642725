// `settings`: the settings panel over a room or the main menu: language grid, volume panel, the
// keyboard and controller binding screens, the back-to-menu question and the close entry. The panel
// draws and edits; the caller routes the keys to it and sets the hooks below.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/timers.hpp"
#include "engine/display/display_object.hpp"
#include "engine/input/events.hpp"
#include "game/runtime/adventure_seams.hpp"

namespace vg {

class Runtime;
class Selettore;

class SettingsPanel : public SettingsPanelSeam {
 public:
  enum class EntryKind { Language, Volume, Keyboard, Controller, Menu, Close };
  struct Entry {
    EntryKind kind;
    std::shared_ptr<eng::Text> label;
    bool disabled = false;
    bool isShowed = false;  // its sub-panel (language grid or volume panel) is open
  };

  explicit SettingsPanel(Runtime& game);
  ~SettingsPanel() override;
  SettingsPanel(const SettingsPanel&) = delete;
  SettingsPanel& operator=(const SettingsPanel&) = delete;

  // Opens the panel; nothing while it is open. fromMenu leaves out the back-to-menu entry and moves
  // the title and the version label to the top.
  void show(bool fromMenu);
  // The room's form.
  void show() override { show(false); }
  // Closes at once and writes the settings file; calls onClose. Nothing while closed.
  void hide() override;
  // Fades out over 250 ms, then hide; a second call during the fade does nothing.
  void sbiadisciEChiudi() override;
  void hideIfShowed();
  void toFront();
  // Sets every text from the current language.
  void translate() override;
  void scrollUp() override { scroll(-1); }
  void scrollDown() override { scroll(1); }
  void scrollLeft() override { pressArrow(-1); }
  void scrollRight() override { pressArrow(1); }
  void pressButton() override;
  void onPanelKey(const eng::KeyEvent& e) override;
  bool isShowed() const override { return showed_; }
  eng::DisplayObject* group() const override { return grp.get(); }
  bool keyboardBindingShows() const override;
  bool controllerBindingShows() const override;

  std::shared_ptr<eng::Group> grp;      // the panel, on top of the display
  std::shared_ptr<eng::Group> grpLvl1;  // the main list; the binding screens are built inside it
  // The page that invites players to translate the game.
  std::string inviteUrl = "https://vesperglass.example/translate";

  const std::vector<Entry>& entries() const { return entries_; }
  // The highlighted entry's position in entries() (from 1), 0 when none.
  int highlighted() const { return highlight_; }
  // "settings", "language" or "volume" while open, "" when closed (for the state line).
  std::string shownName() const;
  // The volume shown: the volume panel's working value while it is open, else the stored one.
  int shownVolume() const;
  const std::shared_ptr<eng::Text>& volumeLabel() const { return volValue_; }
  const std::vector<std::shared_ptr<eng::Text>>& languageLabels() const { return langLabels_; }
  const std::shared_ptr<eng::Text>& inviteLabel() const { return invite_; }

 private:
  Entry* entry(EntryKind k);
  void build(bool fromMenu);
  // A layer of the panel: a touch blocker of that alpha under the popup background.
  std::shared_ptr<eng::Group> layer(float blockerAlpha);
  void buildLanguageGrid(float cx, float cy);
  void buildVolumePanel(float cx, float cy);
  void run(EntryKind k);
  void scroll(int step);
  void pressArrow(int d);
  // Sets flag and clears it 250 ms later.
  void holdFor250(bool& flag, eng::TimerId& timer);
  bool takeLock();
  void colour(Entry& e, bool lit);
  void openLanguageGrid();
  void chooseLanguage(const std::string& code);
  void openVolume();
  void stepVolume(int d);
  void closeVolume();
  void askBackToMenu();
  void cancelTimers();

  Runtime& game_;
  std::vector<Entry> entries_;
  int highlight_ = 0;
  bool showed_ = false;
  bool lock_ = false, pressGuard_ = false, closing_ = false;
  eng::TimerId lockTimer_ = 0, pressTimer_ = 0, closeTimer_ = 0;
  std::shared_ptr<eng::Text> title_, version_;
  std::shared_ptr<eng::Group> langGrp_, volGrp_;
  std::vector<std::shared_ptr<eng::Text>> langLabels_;
  std::vector<std::string> langCodes_;
  std::shared_ptr<eng::Text> invite_;
  std::shared_ptr<Selettore> langSel_;
  std::function<void(const eng::KeyEvent&)> langSavedKeys_;
  std::shared_ptr<eng::Text> volTitle_, volValue_, volClose_;
  int volWork_ = 10;
  std::shared_ptr<char> alive_;  // owner of the panel's timers; replaced at every show
};

}  // namespace vg
