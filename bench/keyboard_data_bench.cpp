// The cost of the keyboard data on its largest inputs: a profile file with 100 macros of 4000
// actions each (3.3 MB), and the largest macro area a keyboard can hold (255 × 128 bytes).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "device/device_commands.h"
#include "keyboard_data/download.h"
#include "keyboard_data/file_writer.h"
#include "keyboard_data/macro_area.h"
#include "keyboard_data/profile_set.h"
#include "keyboard_data/profile_store.h"
#include "shell/language_texts.h"
#include "shell/prompt.h"
#include "simulator/simulated_keyboard.h"

namespace keyvane {
namespace {

// 255 × 128 = 32640 bytes; it serves both as the fit check for the encoded area and as the macro
// capacity of the download request.
constexpr size_t kLargestCapacity = 255 * 128;

class ScratchFolder {
 public:
  // mkdtemp rewrites the trailing XXXXXX of the buffer in place, so on success `pattern` names the
  // created folder; when it fails, path_ stays empty.
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "keyvane-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~ScratchFolder() {
    // The error_code overload of remove_all reports failure through `ignored` instead of throwing
    // from the destructor.
    std::error_code ignored;  // scratch space of a benchmark run
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Accepts every file without touching the disk: what is left is the building of the bytes.
class DiscardingWriter : public FileWriter {
 public:
  // Always reports success, so SaveWorkingAs runs to its end as if the file were written;
  // DoNotOptimize keeps the building of the bytes from being optimised away.
  bool Replace(const std::string&, std::string_view bytes) override {
    benchmark::DoNotOptimize(bytes.data());
    return true;
  }
};

class SilentPrompt : public Prompt {
 public:
  void Message(const std::string&) override {}
  // Every question the code under test asks is answered No.
  bool AskYesNo(const std::string&) override { return false; }
};

// Action i gets i % 500 as its first field, the codes in turn as its second and i % 2 as its
// third: action 7 is {7, 0x02A, 1}.
MacroRecord FullMacro(uint16_t number, size_t actions, size_t nameLength) {
  MacroRecord macro{};
  macro.number = number;
  macro.cycles = 1;
  SetMacroName(macro, std::string(nameLength, 'm'));
  macro.actionCount = static_cast<uint16_t>(actions);
  static const uint16_t kCodes[] = {0x01E, 0x02A, 0x122, 0x15E, 0x148, 0x11D};
  for (size_t i = 0; i < actions; ++i) {
    macro.actions[i] = MacroAction{static_cast<uint32_t>(i % 500), kCodes[i % 6], static_cast<uint16_t>(i % 2)};
  }
  return macro;
}

// 100 macros of 4000 actions, a text on every tenth key of every bank.
void FillLargestSet(ProfileSet& set) {
  // Every macro has kMaxMacroActions actions and a 249-character name; keys 0, 10, …, 250 make 26
  // program assignments per bank.
  set.image = CreateDefaultImage();
  set.macros.reserve(kMaxMacros);
  for (uint16_t n = 1; n <= kMaxMacros; ++n) set.macros.push_back(FullMacro(n, kMaxMacroActions, 249));
  for (int bank = 0; bank < kBankCount; ++bank) {
    for (int key = 0; key < 256; key += 10) {
      SetAssignment(set, bank, key, AssignmentKind::kProgramLaunch, 0, 0, "/usr/bin/some-program --option");
    }
  }
}

// 100 macros whose area, names included, just fits the largest keyboard capacity.
std::vector<MacroRecord> LargestArea() {
  std::vector<MacroRecord> macros;
  // 76 actions and 6-character names per macro keep the encoded area within kLargestCapacity,
  // which BM_EncodeLargestMacroArea checks before it times anything.
  for (uint16_t n = 1; n <= kMaxMacros; ++n) macros.push_back(FullMacro(n, 76, 6));
  return macros;
}

void BM_SaveProfileFile(benchmark::State& state) {
  ScratchFolder folder;
  ProfileSet set;
  FillLargestSet(set);
  // A real writer: each iteration replaces the same file in the scratch folder, so the disk's cost
  // is included, unlike BM_SaveProfileFileWithoutDisk.
  FileWriter writer;
  const std::string path = folder.File("large.fwc");
  for (auto _ : state) {
    if (!SaveWorkingAs(set, true, path, writer)) state.SkipWithError("save failed");
  }
  // The bytes counted are the image plus the in-memory macro records, not the size of the file
  // written.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(kImageSize + kMaxMacros * sizeof(MacroRecord)));
}
BENCHMARK(BM_SaveProfileFile)->Unit(benchmark::kMillisecond);

void BM_SaveProfileFileWithoutDisk(benchmark::State& state) {
  ProfileSet set;
  FillLargestSet(set);
  DiscardingWriter writer;
  for (auto _ : state) {
    // The path is never opened, since DiscardingWriter ignores it.
    if (!SaveWorkingAs(set, true, "/nonexistent/large.fwc", writer)) state.SkipWithError("save failed");
  }
}
BENCHMARK(BM_SaveProfileFileWithoutDisk)->Unit(benchmark::kMillisecond);

void BM_ValidateAndLoadProfileFile(benchmark::State& state) {
  ScratchFolder folder;
  ProfileSet set;
  FillLargestSet(set);
  FileWriter writer;
  const std::string path = folder.File("large.fwc");
  // The file is written once; every iteration validates and loads the same bytes.
  if (!SaveWorkingAs(set, true, path, writer)) state.SkipWithError("save failed");
  SilentPrompt prompt;
  const LanguageTexts texts;
  for (auto _ : state) {
    ProfileSet loaded;
    if (ValidateFile(path, prompt, texts) != FileCheck::kValid || !LoadFile(path, loaded)) {
      state.SkipWithError("load failed");
    }
    benchmark::DoNotOptimize(loaded.macros.data());
  }
}
BENCHMARK(BM_ValidateAndLoadProfileFile)->Unit(benchmark::kMillisecond);

void BM_EncodeLargestMacroArea(benchmark::State& state) {
  const std::vector<MacroRecord> macros = LargestArea();
  // withNames gives the encoded size with names included, and the buffer is sized to exactly that.
  const MacroSizes sizes = MacroAreaSizes(macros);
  if (sizes.withNames > kLargestCapacity) state.SkipWithError("area does not fit");
  std::vector<uint8_t> area(sizes.withNames);
  for (auto _ : state) {
    if (!EncodeMacroArea(macros, area.data(), area.size(), true)) state.SkipWithError("encode failed");
    benchmark::DoNotOptimize(area.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(area.size()));
}
BENCHMARK(BM_EncodeLargestMacroArea)->Unit(benchmark::kMicrosecond);

void BM_DecodeLargestMacroArea(benchmark::State& state) {
  const std::vector<MacroRecord> macros = LargestArea();
  std::vector<uint8_t> area(MacroAreaSizes(macros).withNames);
  // Encoded once outside the loop, so only decoding is timed; each pass must yield all kMaxMacros
  // macros.
  EncodeMacroArea(macros, area.data(), area.size(), true);
  const LanguageTexts texts;
  std::vector<MacroRecord> decoded;
  for (auto _ : state) {
    if (DecodeMacroArea(area.data(), area.size(), decoded, texts) != kMaxMacros) state.SkipWithError("decode");
    benchmark::DoNotOptimize(decoded.data());
  }
}
BENCHMARK(BM_DecodeLargestMacroArea)->Unit(benchmark::kMicrosecond);

// A whole download of the largest area and all three key tables into a simulated keyboard without
// latency: encoding plus some 600 exchanges.
void BM_DownloadLargestAreaAllProfiles(benchmark::State& state) {
  const KeyboardModel& model = kAcceptedKeyboards[1];
  SimulatedKeyboard keyboard(model);
  keyboard.SetTraceLimit(0);
  // The keyboard's memory is copied, given 255 macro units and an empty area of full capacity,
  // then written back; a refusal by SetMemory ends the benchmark.
  SimMemory memory = keyboard.Memory();
  memory.info[kInfoMacroUnitsPos] = 255;
  memory.macroArea = EmptyMacroArea(kLargestCapacity);
  if (!keyboard.SetMemory(memory)) state.SkipWithError("keyboard memory refused");
  DeviceLink link(keyboard);
  // The same opening as BenchLink in the device benchmark: the vendor interface, the model's
  // geometry, and the link marked present.
  link.device.Open(keyboard.PathOf(SimInterface::Vendor), true, true, true, false);
  link.SetGeometry({model.keyTableSize, model.profileStride, model.keyCount, model.lightingParamPosition});
  link.present = true;
  DefaultKeyTable factory;
  // The factory key table is read once, before timing, and handed to every download through the
  // channel.
  if (ReadDefaultKeyTable(link, factory.bytes.data()) != DeviceResult::kOk) state.SkipWithError("no factory table");

  ProfileSet working;
  working.image = CreateDefaultImage();
  working.macros = LargestArea();
  ProfileSet download;
  SilentPrompt prompt;
  const LanguageTexts texts;
  bool macroDeleted = false;
  const DownloadChannel channel{link, factory, prompt, texts};
  DownloadRequest request;
  request.allProfiles = true;
  request.macroCapacity = kLargestCapacity;
  // Each iteration prepares a download of all three profiles from `working` into `download`, with
  // the capacity set to the largest area.
  for (auto _ : state) {
    if (!PrepareDownload(working, download, request, macroDeleted, channel)) state.SkipWithError("download");
  }
}
BENCHMARK(BM_DownloadLargestAreaAllProfiles)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace keyvane
