#pragma once

// A prompt whose answers come from the test: every message and question is kept, and questions
// are answered from a queue (No, the default answer, once the queue is empty).
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "shell/prompt.h"

namespace keyvane::testing {

class ScriptedPrompt : public Prompt {
 public:
  void Message(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) return false;  // No is the default answer
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // File choosers take the next queued path; an empty queue cancels.
  std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string&,
                                            const std::string&) override {
    return NextFile(title);
  }
  std::optional<std::string> ChooseSaveFile(const std::string& title, const std::string&,
                                            const std::string&) override {
    return NextFile(title);
  }

  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::deque<bool> answers;
  std::vector<std::string> fileChoosers;  // titles of the choosers shown
  std::deque<std::string> files;

 private:
  std::optional<std::string> NextFile(const std::string& title) {
    fileChoosers.push_back(title);
    if (files.empty()) return std::nullopt;
    std::string path = files.front();
    files.pop_front();
    return path;
  }
};

}  // namespace keyvane::testing
