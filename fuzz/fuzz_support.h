#pragma once

// Pieces the fuzz targets share: a property check, a prompt that answers No, a writer that keeps the
// bytes instead of writing them, and a reader that splits one input into the several values a target
// needs. Targets hand their input to parsers in memory: nothing goes through the file system.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "keyboard_data/file_writer.h"
#include "shell/prompt.h"

namespace keyvane::fuzz {

// Stops the run when a property every input must keep is broken: libFuzzer and the replay driver
// both report the abort with the input that caused it.
inline void Require(bool holds) {
  if (!holds) __builtin_trap();
}

class SilentPrompt : public Prompt {
 public:
  void Message(const std::string& /*text*/) override { ++messages; }
  bool AskYesNo(const std::string& /*text*/) override { return false; }
  int messages = 0;
};

// Keeps the last replaced content in memory: nothing the fuzzer produces reaches the disk.
class MemoryWriter : public FileWriter {
 public:
  bool Replace(const std::string& /*path*/, std::string_view bytes) override {
    content.assign(bytes);
    return true;
  }
  std::string content;
};

// Takes values off the front of the input; past its end every value reads as zero.
class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() {
    const uint16_t low = Byte();
    return static_cast<uint16_t>(low | (Byte() << 8));
  }
  // Up to `count` bytes, fewer when the input ends first.
  std::string_view Bytes(size_t count) {
    const size_t taken = std::min(count, size_ - at_);
    std::string_view bytes(reinterpret_cast<const char*>(data_ + at_), taken);
    at_ += taken;
    return bytes;
  }
  std::string_view Rest() { return Bytes(size_ - at_); }
  size_t Remaining() const { return size_ - at_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace keyvane::fuzz
