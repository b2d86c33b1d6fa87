// The JSON form of profile files: every file comes back byte for byte, odd and damaged ones
// included, and hostile JSON fails with a reason instead of crashing or building a huge file.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "keyboard_data/macro_record.h"
#include "keyboard_data/profile_image.h"
#include "keyboard_data/profile_json.h"
#include "shell/language_texts.h"

namespace keyvane {
namespace {

// Builds the string from pointer and size so that zero bytes inside the data are kept instead of
// ending the copy.
std::string Bytes(const void* data, size_t size) { return std::string(static_cast<const char*>(data), size); }

// A profile file made of a fresh image, `macros` macro records and a string area.
std::string MakeFile(int macros, std::string_view strings) {
  // Records in all four banks are set so the JSON shows several kinds. The first is expected to
  // render as key "A" with meaning "key:B" and kind 2. The one at bank 3, record 511 fills every
  // field with its maximum to exercise the widest numbers.
  auto image = CreateDefaultImage();
  image->records[RecordIndex(0, 0x1E)] = KeyAssignment{2, 0, 0x30, 0, 0};
  image->records[RecordIndex(1, 0x3B)] = KeyAssignment{4, 3, 1, 1, 0};
  image->records[RecordIndex(2, 0x10)] = KeyAssignment{6, 0, 0, 0, 0};
  image->records[RecordIndex(3, 511)] = KeyAssignment{0xFFFF, 0xFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  // The header is written before any macro is appended, with the macro count and string-area size
  // the finished file will hold.
  WriteImageHeader(*image, static_cast<size_t>(macros), static_cast<uint32_t>(strings.size()), 0);
  std::string file = Bytes(image.get(), sizeof *image);
  for (int m = 0; m < macros; ++m) {
    auto macro = std::make_unique<MacroRecord>();
    // Zeroing the whole record first leaves unused name bytes and action slots zero, so only the
    // fields set below differ from zero and round trips compare predictably.
    std::memset(macro.get(), 0, sizeof *macro);
    // The quote and the check mark make the name need JSON escaping and multi-byte UTF-8; m + 1
    // numbers the names from 1.
    SetMacroName(*macro, "Macro \"" + std::to_string(m + 1) + "\" ✓");
    macro->cycles = 2;
    macro->number = static_cast<uint16_t>(m + 1);
    macro->actionCount = 2;
    // Action fields are delay, code and direction, the order the hostile-JSON reason "[delay,
    // code, direction]" names. The pair presses and then, after 40950, releases the same code,
    // which the readable-names test expects as "+A, 40950, -A".
    macro->actions[0] = MacroAction{0, 0x1E, 0};
    macro->actions[1] = MacroAction{40950, 0x1E, 1};
    file += Bytes(macro.get(), sizeof *macro);
  }
  // The string area goes after the last macro record, with nothing added between or after.
  return file + std::string(strings);
}

// EXPECT rather than ASSERT lets the helper return whatever came back, so the caller's comparison
// still runs after a failure. A failed parse also prints the first 2000 characters of the JSON to
// show what was read.
std::string RoundTrip(const std::string& file) {
  LanguageTexts texts;
  std::string json, back, error;
  EXPECT_TRUE(ProfileFileToJson(file, texts, json, &error)) << error;
  EXPECT_TRUE(ProfileFileFromJson(json, back, &error)) << error << "\n" << json.substr(0, 2000);
  return back;
}

struct FileCase {
  const char* name;
  std::string file;
};

// Each file is odd or damaged in exactly one way; the converter must carry every byte it cannot
// express as a field, so the rebuilt file equals the input.
TEST(ProfileJson, EveryKindOfFileComesBackByteForByte) {
  std::string dirtyName = MakeFile(1, "");
  // kImageSize is where the first macro record starts, so offsets from it point into that record.
  dirtyName[kImageSize + 300] = 'x';  // a byte after the name's terminator
  std::string loneSurrogate = MakeFile(1, std::string("a\0\0\xD8z\0\0\0", 8));  // a text with an unpaired surrogate
  loneSurrogate[kImageSize] = '\0';
  loneSurrogate[kImageSize + 1] = '\xDC';  // the macro name starts with one too
  std::string unlisted = MakeFile(1, "");
  // The offset treats actions as 8-byte slots starting 512 bytes into the record, so slot 3999 is
  // the last of the 4000 the record holds, far past the count of 2 that MakeFile sets.
  unlisted[kImageSize + 512 + 8 * 3999] = 7;  // an action slot past the action count
  std::string manyActions = MakeFile(1, "");
  manyActions[kImageSize + 508] = '\xFF';  // action count 0xFFFF: more than the record holds
  manyActions[kImageSize + 509] = '\xFF';
  std::string badHeader = MakeFile(0, "");
  badHeader[14] = 50;  // claims 50 macros, holds none
  // Cutting 100 bytes leaves the second macro record incomplete; its remaining bytes must come
  // back as they are, neither dropped nor padded.
  std::string shortMacro = MakeFile(2, "");
  shortMacro.resize(shortMacro.size() - 100);

  const FileCase cases[] = {
      {"fresh image", MakeFile(0, "")},
      {"macros and texts", MakeFile(2, std::string("n\0o\0t\0e\0\0\0x\0\0\0", 12))},
      {"empty texts", MakeFile(0, std::string(6, '\0'))},
      {"text without terminator", MakeFile(0, std::string("a\0b\0c", 5))},
      {"odd string area", MakeFile(0, std::string("a\0\0\0\x01", 5))},
      {"bytes after the areas", MakeFile(1, "") + "trailing bytes"},
      {"name with bytes after its end", dirtyName},
      {"unpaired surrogates", loneSurrogate},
      {"action slot past the count", unlisted},
      {"action count above 4000", manyActions},
      {"header counting missing macros", badHeader},
      {"truncated macro area", shortMacro},
  };
  // SCOPED_TRACE puts the case name into any failure message, since all cases share the one
  // expectation below.
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RoundTrip(c.file), c.file);
  }
}

TEST(ProfileJson, ShowsReadableNamesBesideTheNumbers) {
  LanguageTexts texts;
  std::string json, error;
  ASSERT_TRUE(ProfileFileToJson(MakeFile(1, ""), texts, json, &error)) << error;
  // The exact member order and spacing are part of these searches, so a change in the writer's
  // layout breaks them even if the values are right.
  EXPECT_NE(json.find(R"("key": "A", "kindName": "key", "meaning": "key:B", "kind": 2)"), std::string::npos);
  EXPECT_NE(json.find(R"("meaning": "macro:Macro \"1\" ✓")"), std::string::npos);
  // The zero delay before the press is left out while the 40950 delay before the release is shown;
  // "+" marks direction 0 and "-" direction 1.
  EXPECT_NE(json.find(R"("steps": "+A, 40950, -A")"), std::string::npos);
  EXPECT_EQ(json.find(R"("record": 31)"), std::string::npos) << "all-zero records are left out";
}

TEST(ProfileJson, RefusesFilesThatAreNoProfileFile) {
  LanguageTexts texts;
  std::string json, error;
  // One byte short of a bare image must fail with a reason containing "shorter"; one byte over
  // kProfileJsonMaxFileSize must fail too, with no reason checked.
  EXPECT_FALSE(ProfileFileToJson(std::string(kImageSize - 1, '\0'), texts, json, &error));
  EXPECT_NE(error.find("shorter"), std::string::npos);
  EXPECT_FALSE(ProfileFileToJson(std::string(kProfileJsonMaxFileSize + 1, '\0'), texts, json, &error));
}

TEST(ProfileJson, HandWrittenJsonMayLeaveOutRawFields) {
  LanguageTexts texts;
  std::string json, error, file;
  ASSERT_TRUE(ProfileFileToJson(MakeFile(0, ""), texts, json, &error));
  // A record with only its number, kind and value, and a macro without its raw fields.
  const std::string edited = json.substr(0, json.rfind("\"macros\"")) +
                             R"("macros": [{"name": "M", "cycles": 1, "number": 1, "actions": [[0, 30, 0]]}], "strings": []})";
  // Everything before the last "macros" member is real writer output, so only the macro tail is
  // hand-written. The builder must fill what is missing: the file holds one image plus exactly one
  // macro record, the count comes from the actions list, and code 30 in decimal is 0x1E.
  ASSERT_TRUE(ProfileFileFromJson(edited, file, &error)) << error;
  ASSERT_EQ(file.size(), kImageSize + sizeof(MacroRecord));
  MacroRecord macro;
  std::memcpy(&macro, file.data() + kImageSize, sizeof macro);
  EXPECT_EQ(MacroName(macro), "M");
  EXPECT_EQ(macro.actionCount, 1);
  EXPECT_EQ(macro.actions[0].code, 0x1E);
}

// Replaces the first occurrence of `from` in the JSON of a small valid file.
std::string Edited(std::string_view from, std::string_view to) {
  LanguageTexts texts;
  std::string json, error;
  // One macro and a one-character text make every field the hostile cases edit appear; replace
  // changes only the first match.
  EXPECT_TRUE(ProfileFileToJson(MakeFile(1, std::string("a\0\0\0", 4)), texts, json, &error));
  // A missing `from` is only reported, and the unchanged JSON is returned, so that case then fails
  // on its reason instead of stopping the whole test.
  const size_t at = json.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) json.replace(at, from.size(), to);
  return json;
}

TEST(ProfileJson, HostileJsonFailsWithAReason) {
  // 100000 opening brackets must hit the nesting limit and fail instead of crashing.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  const std::string wideObject = [] {
    std::string text = "{";
    // Members k0 to k4999, with a comma before all but the first, go over the member limit of a
    // single object.
    for (int i = 0; i < 5000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
    return text + "}";
  }();
  // A full header of zeros, a device block of 64 hex digits (the 32 bytes it needs) and 600 empty
  // macros: the expected failure is the size of the file these would build, not any single value.
  const std::string manyMacros = [] {
    std::string text = R"({"format": "keyvane-profile", "formatVersion": 1, "header": {"magic": 0, "headerSize": 0,
      "three": 0, "version": 0, "totalSize": 0, "recordCount": 0, "macroCount": 0, "stringBytes": 0, "reserved1": 0,
      "reserved2": 0, "reserved3": 0, "flag": 0, "checksum": 0}, "deviceBlock": ")" + std::string(64, '0') +
                       R"(", "banks": [], "macros": [)";
    for (int i = 0; i < 600; ++i) text += std::string(i ? "," : "") + R"({"name": "", "cycles": 1, "number": 1, "actions": []})";
    return text + "]}";
  }();
  // Each case pairs hostile input with a fragment that must appear in the error, so failing for a
  // different reason also fails the test.
  const struct {
    const char* name;
    std::string json;
    const char* reason;
  } cases[] = {
      {"empty", "", "value missing"},
      {"not JSON", "profile", "not a JSON value"},
      {"deep nesting", deep, "nested too deeply"},
      {"object too wide", wideObject, "too many members"},
      {"fraction", "{\"a\": 1.5}", "whole numbers"},
      {"huge number", "{\"a\": 123456789012345678901234567890}", "too large"},
      {"duplicate member", R"({"a": 1, "a": 2})", "duplicate"},
      {"unterminated string", "{\"a\": \"abc", "unterminated"},
      {"lone surrogate escape", R"({"a": "\udc00"})", "surrogate"},
      {"control character", "{\"a\": \"a\x01\"}", "control character"},
      {"text after the value", "{} {}", "text after"},
      {"not an object", "[]", "object expected"},
      {"other format", Edited("keyvane-profile", "other"), "format"},
      {"other version", Edited("\"formatVersion\": 1", "\"formatVersion\": 2"), "version"},
      {"header value too wide", Edited("\"magic\": 17478", "\"magic\": 65536"), "outside 0–65535"},
      {"negative value", Edited("\"flag\": 0", "\"flag\": -1"), "outside"},
      {"header field missing", Edited("\"checksum\"", "\"checksun\""), "\"checksum\" missing"},
      {"short device block", Edited("\"deviceBlock\": \"4b48", "\"deviceBlock\": \""), "32 bytes"},
      {"bad hex", Edited("\"deviceBlock\": \"4b", "\"deviceBlock\": \"zz"), "hex digit"},
      {"bank out of range", Edited("\"bank\": 3", "\"bank\": 4"), "outside 0–3"},
      {"bank twice", Edited("\"bank\": 3", "\"bank\": 2"), "twice"},
      {"record out of range", Edited("\"record\": 30", "\"record\": 512"), "outside 0–511"},
      {"record twice", Edited("\"record\": 256", "\"record\": 30"), "twice"},
      {"kind as text", Edited("\"kind\": 2", "\"kind\": \"2\""), "whole number"},
      {"name too long", Edited("\"name\": \"Macro", "\"name\": \"" + std::string(300, 'x')), "249"},
      {"name and hex missing", Edited("\"name\":", "\"nom\":"), "missing"},
      {"action count disagrees", Edited("\"actionCount\": 2", "\"actionCount\": 3"), "actionCount"},
      {"action of two numbers", Edited("[40950, 30, 1]", "[40950, 30]"), "[delay, code, direction]"},
      {"direction too wide", Edited("[40950, 30, 1]", "[40950, 30, 65536]"), "outside"},
      {"unlisted slot of a listed action", Edited("\"unlistedActions\": []", "\"unlistedActions\": [[1, 0, 0, 0]]"), "listed"},
      {"unlisted slot past the record", Edited("\"unlistedActions\": []", "\"unlistedActions\": [[4000, 0, 0, 0]]"), "outside"},
      {"string offset that lies", Edited("\"offset\": 0", "\"offset\": 2"), "offset"},
      {"text with a zero", Edited("\"text\": \"a\"", "\"text\": \"a\\u0000b\""), "zero"},
      {"odd trailing hex", Edited("\"strings\"", "\"trailing\": \"abc\", \"strings\""), "odd"},
      {"file above the limit", manyMacros, "exceed"},
      {"unlisted slot twice", Edited("\"unlistedActions\": []", "\"unlistedActions\": [[7, 0, 0, 0], [7, 5, 30, 1]]"), "twice"},
      {"byte that starts no character", Edited("\"name\": \"Macro", "\"name\": \"\xFFMacro"), "invalid UTF-8"},
      {"character cut short", Edited("\"text\": \"a\"", "\"text\": \"a\xE2\x82\""), "invalid UTF-8"},
      {"encoded surrogate", Edited("\"text\": \"a\"", "\"text\": \"a\xED\xA0\x80\""), "invalid UTF-8"},
      {"overlong encoding", Edited("\"name\": \"Macro", "\"name\": \"\xC0\xAFMacro"), "invalid UTF-8"},
      {"character above U+10FFFF", Edited("\"name\": \"Macro", "\"name\": \"\xF4\x90\x80\x80"), "invalid UTF-8"},
      {"invalid UTF-8 in a member name", "{\"a\xFF\": 1}", "invalid UTF-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string file = "untouched", error;
    EXPECT_FALSE(ProfileFileFromJson(c.json, file, &error));
    // A failed conversion must leave the output string as it was, so a caller never receives a
    // half-built file.
    EXPECT_EQ(file, "untouched");
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST(ProfileJson, MangledJsonNeverBuildsAnOversizedFile) {
  LanguageTexts texts;
  std::string json, error;
  ASSERT_TRUE(ProfileFileToJson(MakeFile(1, std::string("a\0\0\0", 4)), texts, json, &error));
  // A fixed seed makes every run mangle the JSON the same way, so a failure can be reproduced.
  std::mt19937 random(20261212);
  const char replacements[] = "{}[]\",:0123456789-.eE\\u \x01\xff";
  for (int round = 0; round < 1500; ++round) {
    std::string mangled = json;
    // Every third round cuts the JSON at a random length, possibly to nothing, in which case the
    // change loop stops at once.
    if (round % 3 == 0) mangled.resize(random() % mangled.size());
    for (int change = 0; change < 1 + round % 4; ++change) {
      if (mangled.empty()) break;
      // sizeof minus 1 leaves out the array's terminating zero; the set mixes JSON punctuation,
      // digits, escape starts, a space, a control byte and a byte that is invalid UTF-8.
      mangled[random() % mangled.size()] = replacements[random() % (sizeof replacements - 1)];
    }
    std::string file;
    // Mangled input may still parse; then the built file must be at least a bare image and within
    // the limit, and a failure must give a reason.
    if (ProfileFileFromJson(mangled, file, &error)) {
      EXPECT_GE(file.size(), kImageSize);
      EXPECT_LE(file.size(), kProfileJsonMaxFileSize);
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
}

TEST(JsonDocument, ReadsWhatTheWriterWrites) {
  JsonWriter out;
  out.BeginObject();
  // The text needs every kind of escape the writer produces, including the control byte 0x07, and
  // holds UTF-8 characters of two, three and four bytes.
  out.Member("text", "quote \" backslash \\ tab \t newline \n bell \x07 ✓ é 😀");
  // The two extremes of long long only come back equal if integers are kept exactly, without
  // passing through a double.
  out.Member("min", std::numeric_limits<long long>::min());
  out.Member("max", std::numeric_limits<long long>::max());
  out.Key("list");
  out.BeginArray(true);
  // The comma operator only sequences three writes into the array.
  out.Bool(true), out.Null(), out.Integer(-1);
  out.EndArray();
  out.EndObject();
  JsonDocument doc;
  std::string error;
  ASSERT_TRUE(doc.Parse(out.Text(), &error)) << error << out.Text();
  const auto root = doc.Root();
  EXPECT_EQ(doc.StringOf(doc.Find(root, "text")), "quote \" backslash \\ tab \t newline \n bell \x07 ✓ é 😀");
  EXPECT_EQ(doc.IntegerOf(doc.Find(root, "min")), std::numeric_limits<long long>::min());
  EXPECT_EQ(doc.IntegerOf(doc.Find(root, "max")), std::numeric_limits<long long>::max());
  const auto list = doc.Find(root, "list");
  ASSERT_EQ(doc.CountOf(list), 3u);
  EXPECT_TRUE(doc.BoolOf(doc.FirstChild(list)));
  // Next walks siblings: the first child is true and the one after it null.
  EXPECT_EQ(doc.TypeOf(doc.Next(doc.FirstChild(list))), JsonDocument::Type::Null);
  // The same document can parse again; the escaped surrogate pair must join into one four-byte
  // character, unlike the lone escape the hostile test rejects.
  EXPECT_TRUE(doc.Parse(R"("\ud83d\ude00")", &error));
  EXPECT_EQ(doc.StringOf(doc.Root()), "😀");
}

}  // namespace
}  // namespace keyvane
