// Lighting changes from the command line land in the active profile's lighting record.
#include "cli/cli_fixture.h"

namespace keyvane::testing {
namespace {

class CliLighting : public CliFixture {
 protected:
  // Two hex digits per byte: RecordByte(2, 1) is characters 2 and 3 of the lighting2 line.
  std::string RecordByte(int profile, int offset) { return Dump("lighting" + std::to_string(profile)).substr(offset * 2, 2); }
};

TEST_F(CliLighting, EachSettingWritesItsRecordBytes) {
  const struct {
    std::vector<std::string> args;
    int offset;
    const char* bytes;
  } cases[] = {
      {{"effect", "5"}, 0, "05"},         {{"brightness", "2"}, 1, "02"},   {{"speed", "1"}, 2, "01"},
      {{"speed", "4"}, 2, "04"},          {{"direction", "255"}, 3, "ff"},  {{"colour", "12ab34"}, 5, "12ab34"},
      {{"multicolour", "on"}, 4, "01"},   {{"multicolour", "off"}, 4, "00"}, {{"preset", "3"}, 8, "03"},
  };
  // The cases build on one keyboard; speed 1 then 4 and multicolour on then off rewrite the same
  // byte, so each must replace the value before it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    std::vector<std::string> args{"lighting"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult result = Sim(args);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The expected hex sets how much is compared: six digits for the three colour bytes at offset
    // 5, two for the others.
    EXPECT_EQ(Dump("lighting0").substr(static_cast<size_t>(c.offset) * 2, std::string(c.bytes).size()), c.bytes);
  }
  // The JSON shows the last effect set, 5, and the colour in capitals though it was given as
  // 12ab34.
  const CliResult shown = Sim({"--json", "lighting"});
  EXPECT_NE(shown.out.find(R"("effect": 5)"), std::string::npos) << shown.out;
  EXPECT_NE(shown.out.find(R"("colour": "12AB34")"), std::string::npos);
}

TEST_F(CliLighting, TheSecondModelKeepsItsPresetAtOffsetSeventeen) {
  ASSERT_EQ(Sim({"lighting", "preset", "2"}, "--simulate=b").exitCode, 0);
  // Byte 17 is hex characters 34 and 35, where model a's preset sits at offset 8.
  EXPECT_EQ(Dump("lighting0").substr(17 * 2, 2), "02");
}

TEST_F(CliLighting, OnlyTheActiveProfileChanges) {
  ASSERT_EQ(Sim({"profile", "2"}).exitCode, 0);
  const std::string profile0 = Dump("lighting0");
  // Profile 2 is active now, so brightness lands at byte 1 of lighting2 and lighting0 must equal
  // its copy.
  ASSERT_EQ(Sim({"lighting", "brightness", "1"}).exitCode, 0);
  EXPECT_EQ(RecordByte(2, 1), "01");
  EXPECT_EQ(Dump("lighting0"), profile0);
}

TEST_F(CliLighting, PerKeyColoursNeedTheCustomEffect) {
  const CliResult early = Sim({"lighting", "key", "Esc", "00ff00"});
  // Before effect 20 the per-key command exits 3 and names the effect it needs.
  EXPECT_EQ(early.exitCode, 3);
  EXPECT_NE(early.err.find("lighting effect 20"), std::string::npos) << early.err;
  ASSERT_EQ(Sim({"lighting", "effect", "20"}).exitCode, 0);
  ASSERT_EQ(Sim({"lighting", "key", "Esc", "00ff00"}).exitCode, 0);
  // Esc lights from colour index 1: bytes 3-5 of the profile's colour block.
  EXPECT_EQ(Dump("colours0").substr(6, 6), "00ff00");
  ASSERT_EQ(Sim({"lighting", "key", "Fn", "0000ff"}).exitCode, 0);
  // Fn's colour is entry 91 at six digits each, characters 546 to 551.
  EXPECT_EQ(Dump("colours0").substr(91 * 6, 6), "0000ff");
}

TEST_F(CliLighting, BaseColourRepaintsTheKeysThatFollowItAndModesAreKept) {
  ASSERT_EQ(Sim({"lighting", "effect", "20"}).exitCode, 0);
  // Every key shows red; once red is the keyboard's base colour, the keys showing it follow it.
  ASSERT_EQ(Sim({"lighting", "base", "ff0000"}).exitCode, 0);
  // Esc is painted after red became the base, so the switch to green must leave it blue.
  ASSERT_EQ(Sim({"lighting", "key", "Esc", "0000ff"}).exitCode, 0);
  ASSERT_EQ(Sim({"lighting", "base", "00ff00"}).exitCode, 0);
  // The base colour is three bytes at offset 9 of the record, hex characters 18 to 23.
  EXPECT_EQ(Dump("lighting0").substr(9 * 2, 6), "00ff00");
  const std::string colours = Dump("colours0");
  EXPECT_EQ(colours.substr(1 * 6, 6), "0000ff") << "Esc was painted by hand";
  // A is colour entry 53, characters 318 to 323, still showing the old base when it changes.
  EXPECT_EQ(colours.substr(53 * 6, 6), "00ff00") << "A follows the base colour";
  ASSERT_EQ(Sim({"lighting", "mode", "3"}).exitCode, 0);
  // The mode is checked only through the JSON report.
  EXPECT_NE(Sim({"--json", "lighting"}).out.find(R"("customMode": 3)"), std::string::npos);
}

TEST_F(CliLighting, BadValuesAreRefusedAndWriteNothing) {
  const std::string before = Dump("lighting0");
  // Each refusal exits 3 and names what is accepted, e.g. brightness 0 to 4, speed 1 to 4,
  // direction 0 or 255.
  ExpectRefusals({
      {{"lighting", "effect", "99"}, "does not offer effect 99"},
      {{"lighting", "brightness", "5"}, "from 0 to 4"},
      {{"lighting", "speed", "0"}, "from 1 to 4"},
      {{"lighting", "direction", "7"}, "0 or 255"},
      {{"lighting", "colour", "red"}, "RRGGBB"},
      {{"lighting", "multicolour", "maybe"}, "on or off"},
      {{"lighting", "key", "Esc", "ff00"}, "RRGGBB"},
  }, 3);
  EXPECT_EQ(Dump("lighting0"), before);
}

TEST_F(CliLighting, DefaultAsksFirst) {
  ASSERT_EQ(Sim({"lighting", "brightness", "0"}).exitCode, 0);
  // Sim runs with an empty standard input, so the question is not answered yes: exit 5 and
  // brightness stays 00 until --yes resets it to 04.
  EXPECT_EQ(Sim({"lighting", "default"}).exitCode, 5);
  EXPECT_EQ(RecordByte(0, 1), "00");
  EXPECT_EQ(Sim({"--yes", "lighting", "default"}).exitCode, 0);
  EXPECT_EQ(RecordByte(0, 1), "04");
}

}  // namespace
}  // namespace keyvane::testing
