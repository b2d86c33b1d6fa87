// The JSON form of profile files as a user may have edited it: any text either fails with a reason
// or rebuilds a file whose JSON form rebuilds the very same file. The JSON reader is also given the
// text on its own, so that its limits are tried on texts that are no profile at all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "keyboard_data/profile_json.h"
#include "shell/language_texts.h"

using namespace keyvane;
using keyvane::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const LanguageTexts texts;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  JsonDocument document;
  std::string error;
  if (!document.Parse(text, &error)) Require(!error.empty());

  std::string file = "unchanged";
  error.clear();
  if (!ProfileFileFromJson(text, file, &error)) {
    Require(!error.empty() && file == "unchanged");
    return 0;
  }
  Require(file.size() <= kProfileJsonMaxFileSize);
  std::string json;
  if (!ProfileFileToJson(file, texts, json, &error)) return 0;  // shorter than an image: no JSON form
  std::string again;
  Require(ProfileFileFromJson(json, again, &error));
  Require(again == file);
  return 0;
}
