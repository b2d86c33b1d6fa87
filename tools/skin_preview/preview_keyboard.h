#pragma once

// A session on a simulated keyboard for the previews: the lighting panel shows and writes a real
// keyboard's lighting, in a folder of its own that is removed at the end.
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "keyboard_data/file_writer.h"
#include "session/keyvane_session.h"
#include "simulator/simulated_keyboard.h"
#include "ui/app/editor_registry.h"

namespace preview {

class PreviewKeyboard {
 public:
  PreviewKeyboard(const std::string& skinFolder, bool english);

  keyvane::KeyvaneSession& Session() { return *session_; }
  const keyvane::AppPaths& Paths() const { return paths_; }
  keyvane::EditorRegistry& Registry() { return registry_; }

 private:
  class SilentPrompt : public keyvane::Prompt {
   public:
    void Message(const std::string&) override {}
    bool AskYesNo(const std::string&) override { return false; }
  };

  QTemporaryDir folder_;
  keyvane::AppPaths paths_;
  keyvane::NoWindow window_;
  keyvane::DirectExecutor executor_;
  SilentPrompt prompt_;
  keyvane::FileWriter writer_;
  keyvane::EditorRegistry registry_;
  std::unique_ptr<keyvane::SimulatedKeyboard> keyboard_;
  std::unique_ptr<keyvane::KeyvaneSession> session_;
};

}  // namespace preview
