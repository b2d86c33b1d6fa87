#pragma once

#include <optional>
#include <string>

namespace keyvane {

// How the core tells the user something or asks a question. The GUI shows message boxes, the CLI
// writes to the terminal, the tests answer from a script.
class Prompt {
 public:
  virtual ~Prompt() = default;
  // An OK-only message (exclamation icon in the GUI).
  virtual void Message(const std::string& text) = 0;
  // A Yes/No question with No as the default answer; true for Yes.
  virtual bool AskYesNo(const std::string& text) = 0;
  // File choosers: the chosen path, or nothing when the user cancelled. `filter` is in the
  // "(*.fwc)|*.fwc|(*.*)|*.*||" form (description|pattern pairs); `folder` is where it opens. The
  // save chooser asks before overwriting an existing file. Front ends without choosers (keyvanectl
  // takes file names on its command line) answer as if cancelled.
  virtual std::optional<std::string> ChooseOpenFile(const std::string& /*title*/, const std::string& /*filter*/,
                                                    const std::string& /*folder*/) {
    return std::nullopt;
  }
  virtual std::optional<std::string> ChooseSaveFile(const std::string& /*title*/, const std::string& /*filter*/,
                                                    const std::string& /*folder*/) {
    return std::nullopt;
  }
};

}  // namespace keyvane
