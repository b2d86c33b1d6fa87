#pragma once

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
};

}  // namespace keyvane
