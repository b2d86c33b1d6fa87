#pragma once

// The key dialog itself, on a simulated keyboard, on each of its pages and in the states worth
// looking at: the macro-only dialog of the macro key, a recording in progress, a nearly full macro
// memory.
#include <memory>
#include <string>

#include "keyboard_data/file_writer.h"
#include "session/keyvane_session.h"
#include "simulator/simulated_keyboard.h"
#include "ui/app/editor_registry.h"
#include "ui/editors/composite/keyvane_dlg_composite.h"

namespace preview {

class CompositeShots {
 public:
  enum class Shot { Key, Macro, Media, Function, MacroOnly, Recording, MemoryNearFull };

  CompositeShots(const std::string& skinFolder, const std::string& workFolder, bool english);
  ~CompositeShots();

  // The dialog opened and put into the state of `shot`; Close() ends it.
  keyvane::Keyvane_DlgComposite& Open(Shot shot);
  void Close();

 private:
  class QuietPrompt;
  void Key(int evdev, bool release);

  keyvane::NoWindow window_;
  keyvane::DirectExecutor executor_;
  std::unique_ptr<QuietPrompt> prompt_;
  keyvane::FileWriter writer_;
  keyvane::EditorRegistry registry_;
  std::unique_ptr<keyvane::SimulatedKeyboard> keyboard_;
  std::unique_ptr<keyvane::KeyvaneSession> session_;
  std::unique_ptr<keyvane::Keyvane_DlgComposite> dialog_;
};

}  // namespace preview
