// The memory meter of the macro editor and the download decide alike whether macros fit.
#include "keyboard_data/macro_memory.h"

#include <gtest/gtest.h>

#include "keyboard_data/macro_area.h"
#include "keyboard_fixture.h"

namespace keyvane {
namespace {

using testing::KeyboardFixture;

class MacroMemoryTest : public KeyboardFixture {};

// Four capacities bracket the two sizes: the full named size, one byte less, exactly the unnamed
// size, and one byte less than that. For each, MacroMemoryOf and PrepareDownload must agree on
// whether the macros fit and whether names are kept.
TEST_P(MacroMemoryTest, MeterDecidesAsTheDownloadDoes) {
  working.macros = {Macro(4, "four", 3), Macro(2, "two", 5)};
  const MacroSizes sizes = MacroAreaSizes(working.macros);
  ASSERT_LT(sizes.withoutNames, sizes.withNames);
  ASSERT_LE(sizes.withNames, Sim().Memory().MacroCapacity());
  struct Case {
    const char* what;
    size_t capacity;
    bool fits, names;
  } cases[] = {
      {"fits with names", sizes.withNames, true, true},
      {"fits only without names", sizes.withNames - 1, true, false},
      {"fits only without names, exactly", sizes.withoutNames, true, false},
      {"does not fit", sizes.withoutNames - 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const MacroMemoryUse meter = MacroMemoryOf(working.macros, static_cast<uint32_t>(c.capacity));
    EXPECT_EQ(meter.fits, c.fits);
    EXPECT_EQ(meter.names, c.names);
    EXPECT_EQ(meter.Used(), c.names ? sizes.withNames : sizes.withoutNames);

    prompt.messages.clear();
    // Messages and trace are reset so each case sees only its own download.
    Sim().ClearTrace();
    DownloadRequest request = Request();
    request.macroCapacity = static_cast<uint32_t>(c.capacity);
    const bool downloaded = PrepareDownload(working, download, request, macroDeleted, Channel());
    EXPECT_EQ(downloaded, meter.fits);
    if (meter.fits) {
      // The area the keyboard got is as long as the meter said, names flag included.
      const std::vector<uint8_t> area = Sim().MacroArea();
      // Bytes 2–3 of the sent area hold its size, low byte first, and byte 6 holds the names flag.
      EXPECT_EQ(area[2] | (area[3] << 8), static_cast<int>(meter.Used()));
      EXPECT_EQ(area[6], meter.names ? 1 : 0);
      // Dropping names is reported with a message; a fit with names reports nothing.
      EXPECT_EQ(prompt.messages, meter.names ? std::vector<std::string>{} : std::vector<std::string>{"names dropped"});
    } else {
      EXPECT_EQ(prompt.messages, std::vector<std::string>{"too long"});
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothModels, MacroMemoryTest, ::testing::ValuesIn(kAcceptedKeyboards), testing::ModelName);

}  // namespace
}  // namespace keyvane
