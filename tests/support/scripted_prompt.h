#pragma once

// A prompt whose answers come from the test: every message and question is kept, and questions
// are answered from a queue (No, the default answer, once the queue is empty).
#include <deque>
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

  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::deque<bool> answers;
};

}  // namespace keyvane::testing
