// Profile files as found on disk, through their JSON form: every file of at least an image and at
// most the JSON form's limit, sound or not, comes back byte for byte; anything else has no JSON form.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "keyboard_data/profile_image.h"
#include "keyboard_data/profile_json.h"
#include "shell/language_texts.h"

using namespace keyvane;
using keyvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const LanguageTexts texts;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::string json;
  std::string error;
  if (!ProfileFileToJson(bytes, texts, json, &error)) {
    Require(size < kImageSize || size > kProfileJsonMaxFileSize);
    return 0;
  }
  std::string rebuilt;
  Require(ProfileFileFromJson(json, rebuilt, &error));
  Require(rebuilt == bytes);
  return 0;
}
