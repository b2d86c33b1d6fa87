/*
 * Checks how the INI reader turns file bytes into values. IniDocument::FromBytes detects the
 * encoding and parses sections and keys, and Get and GetString look values up.
 * GetPrivateProfileString and GetPrivateProfileInt read a file by path and fall back to a default.
 * The tests pin down name matching, trimming and quote rules, cutting a result to a capacity
 * counted in UTF-16 units, replacing bytes that are not UTF-8, and parsing a leading integer.
 */
#include <gtest/gtest.h>

#include "platform/ini.h"
#include "platform/ini_document.h"
#include "support/temp_folder.h"
#include "platform/utf16.h"

namespace keyvane {
namespace {

using testing::TempFolder;

// The same little file in every encoding and line ending the reader accepts.
constexpr std::string_view kSample =
    "[LANGUAGE]\r\n"
    "language=1\r\n"
    "\r\n"
    "[ENGINSH]\r\n"
    "MAIN_CAPTION = Gaming Keyboard Settings \r\n"
    "PROFILE_NEW=\"/New profile  \"\r\n"
    "[CHINESE]\r\n"
    "MAIN_CAPTION=\xE6\xB8\xB8\xE6\x88\x8F\xE9\x94\xAE\xE7\x9B\x98\xE8\xAE\xBE\xE7\xBD\xAE\r\n";

// Removes every '\r', which turns the CRLF sample into its LF twin; no value in the sample holds a
// '\r' of its own.
std::string WithLf(std::string_view crlf) {
  std::string out;
  for (char c : crlf) {
    if (c != '\r') out += c;
  }
  return out;
}

TEST(IniRead, EveryEncodingGivesTheSameValues) {
  const std::string lf = WithLf(kSample);
  const struct {
    const char* name;
    std::string bytes;
    IniEncoding encoding;
  } files[] = {
      {"utf8 crlf", std::string(kSample), IniEncoding::kUtf8},
      {"utf8 lf", lf, IniEncoding::kUtf8},
      {"utf8 bom", "\xEF\xBB\xBF" + lf, IniEncoding::kUtf8Bom},
      {"utf16le bom", "\xFF\xFE" + Utf16UnitsToLeBytes(Utf8ToUtf16(kSample)),
       IniEncoding::kUtf16LeBom},
  };
  for (const auto& file : files) {
    SCOPED_TRACE(file.name);
    // The BOM only sets encoding() and never becomes part of the first section name. Spaces around
    // the caption are trimmed, while the quoted spaces in PROFILE_NEW survive, because the quotes
    // are stripped only after trimming.
    const IniDocument doc = IniDocument::FromBytes(file.bytes);
    EXPECT_EQ(doc.encoding(), file.encoding);
    EXPECT_EQ(doc.Get("LANGUAGE", "language"), "1");
    EXPECT_EQ(doc.Get("ENGINSH", "MAIN_CAPTION"), "Gaming Keyboard Settings");
    EXPECT_EQ(doc.Get("ENGINSH", "PROFILE_NEW"), "/New profile  ");
    EXPECT_EQ(doc.Get("CHINESE", "MAIN_CAPTION"),
              "\xE6\xB8\xB8\xE6\x88\x8F\xE9\x94\xAE\xE7\x9B\x98\xE8\xAE\xBE\xE7\xBD\xAE");
    // Sections come back in file order, not sorted.
    EXPECT_EQ(doc.SectionNames(), (std::vector<std::string_view>{"LANGUAGE", "ENGINSH", "CHINESE"}));
  }
}

TEST(IniRead, LookupRules) {
  const IniDocument doc = IniDocument::FromBytes(
      "orphan=before any section\n"
      "[Skin]\n"
      "Plain=value\n"
      "Padded=\t  spaced out  \t\n"
      "DoubleQuoted=\"  kept  \"\n"
      "SingleQuoted='x'\n"
      "TwoPairs=\"\"inner\"\"\n"
      "Unbalanced=\"open\n"
      "Lone=\"\n"
      "Empty=\n"
      "Twice=first\n"
      "Twice=second\n"
      "  Indented Key  =  v  \n"
      "; Comment=not a key\n"
      "no equals sign\n"
      "Equals=a=b\n"
      "[ skin ]\n"
      "Later=from the second block of the same section\n");
  // Names match without regard to case or outer spaces, so "[ skin ]" extends "Skin". The first of
  // two equal keys wins, and the value is everything after the first '='. One pair of quotes is
  // stripped only when it encloses the whole value, so a lone or unbalanced quote stays. Lines
  // starting with ';', lines without '=' and keys above every section are never found.
  const struct {
    const char* section;
    const char* key;
    std::optional<std::string> expected;
  } cases[] = {
      {"SKIN", "plain", "value"},
      {"skin", "PLAIN", "value"},
      {"Skin", "Padded", "spaced out"},
      {"Skin", "DoubleQuoted", "  kept  "},
      {"Skin", "SingleQuoted", "x"},
      {"Skin", "TwoPairs", "\"inner\""},
      {"Skin", "Unbalanced", "\"open"},
      {"Skin", "Lone", "\""},
      {"Skin", "Empty", ""},
      {"Skin", "Twice", "first"},
      {"Skin", "indented key", "v"},
      {"Skin", "; Comment", std::nullopt},
      {"Skin", "no equals sign", std::nullopt},
      {"Skin", "Equals", "a=b"},
      {"Skin", "Later", "from the second block of the same section"},
      {"Skin", "orphan", std::nullopt},
      {"Skin", "Missing", std::nullopt},
      {"Other", "Plain", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(doc.Get(c.section, c.key), c.expected) << c.key;
}

TEST(IniRead, DefaultWhenFileSectionOrKeyIsMissing) {
  TempFolder folder;
  const std::string path = folder.Write("a.ini", "[S]\nK=v\n");
  EXPECT_EQ(GetPrivateProfileString("S", "K", "d", 260, path), "v");
  // A missing key or section gives back the default exactly as passed, even a single space.
  EXPECT_EQ(GetPrivateProfileString("S", "Other", "d", 260, path), "d");
  EXPECT_EQ(GetPrivateProfileString("T", "K", " ", 260, path), " ");
  // A missing file, or a folder where the file should be, also yields the default.
  EXPECT_EQ(GetPrivateProfileString("S", "K", "d", 260, folder.File("missing.ini")), "d");
  EXPECT_EQ(GetPrivateProfileString("S", "K", "d", 260, folder.path()), "d");  // a folder
  EXPECT_EQ(GetPrivateProfileInt("S", "K", 7, folder.File("missing.ini")), 7);
}

TEST(IniRead, ResultIsCutToTheCallersCapacity) {
  // "ab", a character outside the BMP (two UTF-16 units), then a CJK character.
  const IniDocument doc = IniDocument::FromBytes("[S]\nK=ab\xF0\x9F\x8E\xB9\xE9\x94\xAE\n");
  // Traced: "ab" takes two UTF-16 units, the pair two and the CJK character one, five in all, and
  // capacity n leaves n - 1 units. So 3 gives "ab", 4 leaves three units (too few for the pair), 5
  // adds the pair and 6 fits everything.
  const struct {
    std::size_t capacity;
    std::string expected;
  } cases[] = {
      {0, ""},
      {1, ""},
      {3, "ab"},
      {4, "ab"},  // the surrogate pair does not fit in one unit and is not split
      {5, "ab\xF0\x9F\x8E\xB9"},
      {6, "ab\xF0\x9F\x8E\xB9\xE9\x94\xAE"},
      {2047, "ab\xF0\x9F\x8E\xB9\xE9\x94\xAE"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(doc.GetString("S", "K", "", c.capacity), c.expected) << c.capacity;
  EXPECT_EQ(doc.GetString("S", "Missing", "default", 4), "def");
}

TEST(IniRead, BytesThatAreNotUtf8AreReplaced) {
  const IniDocument doc = IniDocument::FromBytes("[S]\nK=caf\xE9\n");
  EXPECT_EQ(doc.Get("S", "K"), "caf\xEF\xBF\xBD");
}

TEST(IniRead, ABrokenByteIsOneReplacedCharacterWhenCut) {
  // 'a', a lead byte whose sequence breaks off, a stray byte, a CJK character, 'b'.
  const IniDocument doc = IniDocument::FromBytes("[S]\nK=a\xE9\xFF\xE9\x94\xAE" "b\n");
  const std::string replaced = "\xEF\xBF\xBD";
  // Each broken byte becomes one replacement character of one unit, so each capacity step from 2
  // adds one piece: "a", a replacement, a second replacement, the CJK character, then 'b'. The
  // default is repaired and cut the same way.
  const struct {
    std::size_t capacity;
    std::string expected;
  } cases[] = {
      {2, "a"},
      {3, "a" + replaced},
      {4, "a" + replaced + replaced},
      {5, "a" + replaced + replaced + "\xE9\x94\xAE"},
      {6, "a" + replaced + replaced + "\xE9\x94\xAE" "b"},
      {260, "a" + replaced + replaced + "\xE9\x94\xAE" "b"},
  };
  for (const auto& c : cases) EXPECT_EQ(doc.GetString("S", "K", "", c.capacity), c.expected) << c.capacity;
  EXPECT_EQ(doc.GetString("S", "Missing", "d\xFF", 3), "d" + replaced);
}

TEST(IniRead, LeadingIntegerParse) {
  // Leading blanks are skipped, and a sign counts only when a digit touches it. Decimal digits are
  // read up to the first other character, and no digit at all gives 0. Results beyond long long
  // saturate at its limits instead of wrapping.
  const struct {
    const char* text;
    long long expected;
  } cases[] = {
      {"1", 1},
      {"  1", 1},
      {"1abc", 1},
      {"12", 12},
      {"", 0},
      {" ", 0},
      {"abc", 0},
      {"-3", -3},
      {"+4", 4},
      {"\t2", 2},
      {"- 3", 0},
      {"0x10", 0},
      {"99999999999999999999", 9223372036854775807LL},
      {"-99999999999999999999", -9223372036854775807LL - 1},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseLeadingInt(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace keyvane
