#pragma once

// A prompt whose answers come from the test: every message and question is kept, and questions
// are answered from a queue (No, the default answer, once the queue is empty). File choosers
// answer from their own queue (cancelled once it is empty) and keep what they were asked.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "shell/prompt.h"

namespace keyvane::testing {

class ScriptedPrompt : public Prompt {
 public:
  struct FileRequest {
    bool save = false;
    std::string title, filter, folder;
  };

  void Message(const std::string& text) override { messages.push_back(text); }
  bool AskYesNo(const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) return false;  // No is the default answer
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }
  std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string& filter,
                                            const std::string& folder) override {
    return NextFile({false, title, filter, folder});
  }
  std::optional<std::string> ChooseSaveFile(const std::string& title, const std::string& filter,
                                            const std::string& folder) override {
    return NextFile({true, title, filter, folder});
  }

  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::deque<bool> answers;
  std::vector<std::string> fileChoosers;  // titles of the choosers shown
  std::vector<FileRequest> fileRequests;
  std::deque<std::optional<std::string>> files;  // the next answers; an empty queue cancels

 private:
  std::optional<std::string> NextFile(FileRequest request) {
    fileChoosers.push_back(request.title);
    fileRequests.push_back(std::move(request));
    if (files.empty()) return std::nullopt;
    std::optional<std::string> answer = files.front();
    files.pop_front();
    return answer;
  }
};

}  // namespace keyvane::testing
