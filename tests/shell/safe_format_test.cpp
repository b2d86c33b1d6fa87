/*
 * FormatWithNumber and FormatWithText fill only the first conversion of their own kind in a
 * template, with flags, width and precision. Everything else stays exactly as written: further
 * conversions, conversions of other kinds, %n, %%, star widths and positional forms. Numbers
 * behave as 32-bit values, so %u of -1 gives 4294967295 and %x of -1 gives ffffffff. %ld and %ls
 * are accepted as number and text conversions.
 */
#include "shell/safe_format.h"

#include <gtest/gtest.h>

namespace keyvane {
namespace {

TEST(SafeFormat, NumberConversions) {
  const struct {
    const char* templ;
    long long value;
    const char* expected;
  } cases[] = {
      {"Unknown Key: %03x", 0x1a, "Unknown Key: 01a"},
      {"Unknown Key: %03x", 0x17e, "Unknown Key: 17e"},
      {"Unknown Key: %03X", 0x1a, "Unknown Key: 01A"},
      {"The maximum number of macro: %d   ", 100, "The maximum number of macro: 100   "},
      {"Maximum delay time is: %d(ms) ", 40950, "Maximum delay time is: 40950(ms) "},
      {"%d", -7, "-7"},
      {"%5d|", 42, "   42|"},
      {"%-5d|", 42, "42   |"},
      {"%05d", -42, "-0042"},
      {"%+d", 3, "+3"},
      {"%.3d", 5, "005"},
      {"%ld and %lld", 9, "9 and %lld"},
      {"%i", 12, "12"},
      {"%u", -1, "4294967295"},
      {"%x", -1, "ffffffff"},
      {"%#x", 255, "0xff"},
      {"no conversion", 5, "no conversion"},
      {"", 5, ""},
  };
  // Each failure is reported with the template that produced it.
  for (const auto& c : cases) EXPECT_EQ(FormatWithNumber(c.templ, c.value), c.expected) << c.templ;
}

// Precision counts characters, not bytes: "%.1s" of a UTF-8 text keeps its whole first multi-byte
// character. The inserted text is never read as a template, so "%d %n %s" inside it is copied as
// it is.
TEST(SafeFormat, TextConversions) {
  const struct {
    const char* templ;
    const char* text;
    const char* expected;
  } cases[] = {
      {"wrong file format, revert to the default values: \n  %s", "/home/a/b.fwc",
       "wrong file format, revert to the default values: \n  /home/a/b.fwc"},
      {"%s%s", "A", "A%s"},
      {"[%5s]", "ab", "[   ab]"},
      {"[%-5s]", "ab", "[ab   ]"},
      {"[%.2s]", "abcdef", "[ab]"},
      {"[%.1s]", "\xE9\x94\xAE\xE7\x9B\x98", "[\xE9\x94\xAE]"},
      {"[%ls]", "wide", "[wide]"},
      {"%s", "%d %n %s", "%d %n %s"},  // the text itself is never a template
      {"no conversion", "x", "no conversion"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatWithText(c.templ, c.text), c.expected) << c.templ;
}

// Texts from a hand-edited language file: whatever they hold, only the one intended conversion is
// filled and everything else comes out as it was written.
TEST(SafeFormat, HostileTemplatesStayLiteral) {
  // A null entry skips that function for the case. The huge-width and huge-precision cases are
  // checked separately below.
  const struct {
    const char* templ;
    const char* withNumber;
    const char* withText;
  } cases[] = {
      {"%s%s%n%x", "%s%s%n1f", "T%s%n%x"},
      {"%n%n%n", "%n%n%n", "%n%n%n"},
      {"%p %f %c %e", "%p %f %c %e", "%p %f %c %e"},
      {"100%% done %d", "100%% done 31", "100%% done %d"},
      {"%%d %%s", "%%d %%s", "%%d %%s"},
      {"trailing %", "trailing %", "trailing %"},
      {"%-", "%-", "%-"},
      {"%999999999d|", nullptr, "%999999999d|"},
      {"%.999999999s|", "%.999999999s|", nullptr},
      {"%*d %*s", "%*d %*s", "%*d %*s"},
      {"%1$s %2$d", "%1$s %2$d", "%1$s %2$d"},
  };
  for (const auto& c : cases) {
    if (c.withNumber) {
      // In "%s%s%n%x" the first number conversion is %x, so 31 gives "1f" and the %s and %n before
      // it stay. Likewise "%%" is copied as both characters, not reduced to one.
      EXPECT_EQ(FormatWithNumber(c.templ, 31), c.withNumber) << c.templ;
    }
    if (c.withText) {
      EXPECT_EQ(FormatWithText(c.templ, "T"), c.withText) << c.templ;
    }
  }
  // A huge width is held at 256 characters.
  EXPECT_EQ(FormatWithNumber("%999999999d|", 1), std::string(255, ' ') + "1|");
  EXPECT_EQ(FormatWithText("%.999999999s|", "T"), "T|");
}

}  // namespace
}  // namespace keyvane
