/*
 * Tests how interface texts come from the language file. LanguageTexts starts with built-in texts.
 * LanguageSectionFor turns the [LANGUAGE] choice into the ENGINSH or CHINESE section, and
 * LoadLanguageTexts fills every loaded key from that section, giving one space where a key is
 * absent and cutting texts at 259 UTF-16 units. SwitchLanguage writes the choice into a per-user
 * copy and reloads. LanguageFolder lays out an application folder so that its AppPaths point at
 * the written file, and the ShippedLanguageFile fixture checks that the shipped file covers every
 * key in both languages, with conversions that match the built-in texts.
 */
#include "shell/language_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/ini_document.h"
#include "support/temp_folder.h"
#include "platform/utf16.h"
#include "shell/app_paths.h"
#include "shell/language_file.h"
#include "shell/language_keys.h"
#include "shell/safe_format.h"

namespace keyvane {
namespace {

using testing::TempFolder;

// An application folder with a language file, and a per-user configuration folder beside it.
class LanguageFolder {
 public:
  // Empty bytes mean no language file is written, which the "missing file" case relies on. The
  // paths are built after writing, with cfg as the configuration folder that receives per-user
  // copies.
  explicit LanguageFolder(std::string_view languageFileBytes) {
    if (!languageFileBytes.empty()) folder_.Write("app/Skins/language.ini", languageFileBytes);
    paths_ = BuildAppPaths(folder_.File("app/keyvane"),
                           Environment{folder_.path(), folder_.File("cfg"), ""});
  }
  const AppPaths& paths() const { return paths_; }
  const TempFolder& folder() const { return folder_; }

 private:
  TempFolder folder_;
  AppPaths paths_;
};

// The choice line goes into [LANGUAGE]. An empty line means there is no language key at all. Both
// sections hold only MAIN_CAPTION and PROFILE_1.
std::string SmallLanguageFile(std::string_view choiceLine) {
  return "[LANGUAGE]\n" + std::string(choiceLine) +
         "\n[ENGINSH]\nMAIN_CAPTION=Keyboard Settings\nPROFILE_1=Profile 1\n"
         "[CHINESE]\nMAIN_CAPTION=键盘设置\nPROFILE_1=配置 1\n";
}

// A default-constructed LanguageTexts answers with the built-in texts. A key with an empty
// built-in text gives "", while a key that has no slot gives one space.
TEST(LanguageTexts, SlotsStartWithTheBuiltInTexts) {
  const LanguageTexts texts;
  EXPECT_EQ(texts.Get("MAIN_CAPTION"), "Gaming Keyboard Settings");
  EXPECT_EQ(texts.Get("MACRO_ERR_MAX"), "The maximum number of macro: %d   ");
  EXPECT_EQ(texts.Get("MAIN_NO_DEVICE_PROMPT"),
            "Device is not detected\xEF\xBC\x8Cthe key settings can not be displayed! ");
  EXPECT_EQ(
      texts.Get("EXTRA_MACRO_TOO_LONG"),
      "Macro space exceeds the hardware space.\r\n Please reduce the number of macros or macro "
      "action number\xEF\xBC\x8C"
      "and then download.");
  EXPECT_EQ(texts.Get("MACRO_DELETE_CONFIRM_OF_KEYS"),
            "Detect some key points to set this macro, \n  really need to remove this macro?  ");
  EXPECT_EQ(texts.Get("MAIN_UPDATE_BACKUP_NG"), "备份失败,请重新备份!");
  EXPECT_EQ(texts.Get("MEDIA_MAIL_18"), "");
  EXPECT_EQ(texts.Get("NOT_A_LOADED_KEY"), " ");
  EXPECT_EQ(texts.Get("GUANYU_JIESHAO"), " ");  // read directly by its window, no slot
}

// Inserting into one set fails on any key that appears twice, within a table or across both
// tables. A key is therefore either loaded into a slot or read directly, never both. The count of
// 107 pins the loaded table's size, so adding a key means changing it here and in the shipped
// file.
TEST(LanguageTexts, KeyTablesHoldEachKeyOnce) {
  std::set<std::string_view> keys;
  for (const auto& k : kLoadedLanguageKeys) EXPECT_TRUE(keys.insert(k.key).second) << k.key;
  for (const auto& k : kDirectLanguageKeys) EXPECT_TRUE(keys.insert(k.key).second) << k.key;
  // Every loaded text of the utility, and our own: the messages for a working file that cannot be
  // saved, a listed profile file that is gone, a keyboard another program keeps, a failed export,
  // an export that would replace a file, factory settings shown, the title strip's state, the key
  // dialog's hints, the undo texts.
  EXPECT_EQ(std::size(kLoadedLanguageKeys), 107u);
}

// Only a value that reads as the number 1 selects ENGINSH. A leading blank, a plus sign, a leading
// zero or trailing letters are tolerated, as "01" and "1abc" show. The values 0, 2, 11 and -1, an
// empty value or text all select CHINESE.
TEST(LanguageSection, ChoiceValues) {
  const struct {
    const char* value;
    std::string_view section;
  } cases[] = {
      {"1", "ENGINSH"},  {" 1", "ENGINSH"}, {"1abc", "ENGINSH"}, {"+1", "ENGINSH"},
      {"0", "CHINESE"},  {"2", "CHINESE"},  {"", "CHINESE"},     {" ", "CHINESE"},
      {"en", "CHINESE"}, {"-1", "CHINESE"}, {"11", "CHINESE"},   {"01", "ENGINSH"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageSectionFor(c.value), c.section) << c.value;
}

// Key names match in any case, as "LANGUAGE=1" shows. A missing choice or a missing file falls to
// CHINESE. Loading replaces every slot, so a built-in text such as MAIN_PROMPT_DEFAULT becomes one
// space when the file lacks it.
TEST(LoadLanguageTexts, TheChoiceSelectsTheSectionAndMissingTextsBecomeOneSpace) {
  const struct {
    const char* name;
    std::string file;  // empty: no language file at all
    const char* caption;
  } cases[] = {
      {"language 1", SmallLanguageFile("language=1"), "Keyboard Settings"},
      {"language 0", SmallLanguageFile("language=0"), "键盘设置"},
      {"language 2", SmallLanguageFile("language=2"), "键盘设置"},
      {"language empty", SmallLanguageFile("language="), "键盘设置"},
      {"no language key", SmallLanguageFile(""), "键盘设置"},
      {"case of the names", SmallLanguageFile("LANGUAGE=1"), "Keyboard Settings"},
      {"missing file", "", " "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LanguageFolder app(c.file);
    LanguageTexts texts;
    LoadLanguageTexts(app.paths(), texts);
    EXPECT_EQ(texts.Get("MAIN_CAPTION"), c.caption);
    // LanguageSection reads only the choice. With no file it gives CHINESE, which matches the " "
    // caption mapped to CHINESE here.
    EXPECT_EQ(LanguageSection(app.paths()),
              std::string_view(c.caption) == "Keyboard Settings" ? "ENGINSH" : "CHINESE");
    EXPECT_EQ(texts.Get("MAIN_PROMPT_DEFAULT"), " ");  // not in the file: the built-in text is gone
    EXPECT_EQ(texts.Get("UNKNOWN_KEY"), " ");
  }
}

// Texts are cut to 259 units without splitting a character. 300 'a' becomes 259. 258 'b' plus two
// one-unit characters makes 260, so one of them is kept. 258 'c' plus one two-unit pair also makes
// 260, and since the pair cannot be split it is dropped, leaving 258.
TEST(LoadLanguageTexts, LongTextsAreCutAt259UnitsOnACharacterBoundary) {
  const std::string ascii(300, 'a');
  const std::string cjk = std::string(258, 'b') + "\xE9\x94\xAE\xE9\x94\xAE";  // 258 + 2 units
  const std::string pair = std::string(258, 'c') + "\xF0\x9F\x8E\xB9";         // 258 + 2 units
  LanguageFolder app("[LANGUAGE]\nlanguage=1\n[ENGINSH]\nMAIN_CAPTION=" + ascii +
                     "\nMAIN_HELP_PROMPT=" + cjk + "\nMAIN_MENU_PROMPT=" + pair + "\n");
  LanguageTexts texts;
  LoadLanguageTexts(app.paths(), texts);
  EXPECT_EQ(texts.Get("MAIN_CAPTION"), std::string(259, 'a'));
  EXPECT_EQ(texts.Get("MAIN_HELP_PROMPT"), std::string(258, 'b') + "\xE9\x94\xAE");
  EXPECT_EQ(texts.Get("MAIN_MENU_PROMPT"), std::string(258, 'c'));  // the pair would need 260
}

TEST(LoadLanguageTexts, Utf16LanguageFile) {
  const std::string text = SmallLanguageFile("language=0");
  // The same text is stored as UTF-16LE behind the \xFF\xFE byte order mark, and the loaded text
  // comes out as the same UTF-8 as from a UTF-8 file.
  LanguageFolder app("\xFF\xFE" + Utf16UnitsToLeBytes(Utf8ToUtf16(text)));
  LanguageTexts texts;
  LoadLanguageTexts(app.paths(), texts);
  EXPECT_EQ(texts.Get("MAIN_CAPTION"), "键盘设置");
}

// ReadLanguageKey matches the key in any case and gives one space for a key that is missing. A
// LanguageFile fixes its section when opened, but Read can still name another section explicitly.
TEST(ReadLanguageKey, ValueOfTheChosenSectionOrOneSpace) {
  LanguageFolder app(SmallLanguageFile("language=1"));
  EXPECT_EQ(ReadLanguageKey(app.paths(), "PROFILE_1"), "Profile 1");
  EXPECT_EQ(ReadLanguageKey(app.paths(), "profile_1"), "Profile 1");
  EXPECT_EQ(ReadLanguageKey(app.paths(), "MENU_1"), " ");
  const LanguageFile file = LanguageFile::Open(app.paths());
  EXPECT_EQ(file.section(), "ENGINSH");
  EXPECT_EQ(file.Read("CHINESE", "PROFILE_1"), "配置 1");
}

// SwitchLanguage leaves the shipped file alone and writes the new choice into the per-user copy at
// UserCopyOf. Later loads and ReadLanguageKey read that copy, which is why a fresh load after a
// restart stays Chinese. Switching back to 1 makes the copy byte-identical to the shipped file, so
// everything except the choice is rewritten unchanged.
TEST(SwitchLanguage, WritesThePerUserCopyAndReloads) {
  const std::string shipped = SmallLanguageFile("language=1");
  LanguageFolder app(shipped);
  LanguageTexts texts;
  LoadLanguageTexts(app.paths(), texts);
  ASSERT_EQ(texts.Get("MAIN_CAPTION"), "Keyboard Settings");

  ASSERT_TRUE(SwitchLanguage(0, app.paths(), texts));
  EXPECT_EQ(texts.Get("MAIN_CAPTION"), "键盘设置");
  EXPECT_EQ(TempFolder::Read(app.paths().languageFile),
            shipped);  // the shipped file is never written
  const std::string copy = UserCopyOf(app.paths(), app.paths().languageFile);
  EXPECT_EQ(TempFolder::Read(copy), SmallLanguageFile("language=0"));
  EXPECT_EQ(ReadLanguageKey(app.paths(), "PROFILE_1"), "配置 1");

  LanguageTexts afterRestart;
  LoadLanguageTexts(app.paths(), afterRestart);
  EXPECT_EQ(afterRestart.Get("MAIN_CAPTION"), "键盘设置");

  ASSERT_TRUE(SwitchLanguage(1, app.paths(), texts));
  EXPECT_EQ(texts.Get("MAIN_CAPTION"), "Keyboard Settings");
  EXPECT_EQ(TempFolder::Read(copy), shipped);
}

TEST(SwitchLanguage, AFailedWriteIsReportedAndTheTextsStillFollowTheChoice) {
  LanguageFolder app(SmallLanguageFile("language=1"));
  // A plain file at cfg/keyvane stands where the per-user folder must be created, so writing the
  // copy fails.
  app.folder().Write("cfg/keyvane", "a file where the per-user folder should be");
  LanguageTexts texts;
  std::string error;
  // On failure SwitchLanguage returns false and fills the error text, yet the texts already follow
  // the new choice.
  EXPECT_FALSE(SwitchLanguage(0, app.paths(), texts, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(texts.Get("MAIN_CAPTION"), "键盘设置");
}

// The shipped language file must give every key the program reads a text in both languages.
class ShippedLanguageFile : public ::testing::Test {
 protected:
  static std::string Path() {
    // The path lies under the source tree named by KEYVANE_SOURCE_DIR, so the file checked is the
    // one in the sources, not an installed copy.
    return std::string(KEYVANE_SOURCE_DIR) + "/resources/Skins/language.ini";
  }
  void SetUp() override {
    // The state starts as kMissing, so the assertion passes only if Load reports kRead.
    IniFileState state = IniFileState::kMissing;
    doc_ = IniDocument::Load(Path(), &state);
    ASSERT_EQ(state, IniFileState::kRead) << Path();
  }
  // Gathers both key tables, the same set whose uniqueness is checked above.
  std::vector<std::string_view> AllKeys() const {
    std::vector<std::string_view> keys;
    for (const auto& k : kLoadedLanguageKeys) keys.push_back(k.key);
    for (const auto& k : kDirectLanguageKeys) keys.push_back(k.key);
    return keys;
  }
  IniDocument doc_;
};

// The shipped choice is 1 (English). Each key must have a non-empty text of at most 259 UTF-16
// units in both sections, so that nothing is cut when loaded. With each key listed once, an equal
// key count means a section holds no extra keys.
TEST_F(ShippedLanguageFile, EveryKeyHasATextInBothLanguages) {
  EXPECT_EQ(doc_.Get("LANGUAGE", "language"), "1");
  for (const std::string_view section : {kEnglishSection, kChineseSection}) {
    for (const std::string_view key : AllKeys()) {
      const auto text = doc_.Get(section, key);
      ASSERT_TRUE(text.has_value()) << section << " lacks " << key;
      EXPECT_FALSE(text->empty()) << section << " " << key;
      EXPECT_LE(Utf16Length(*text), 259u) << section << " " << key;
    }
    EXPECT_EQ(doc_.KeyNames(section).size(), AllKeys().size()) << section << " holds unknown keys";
  }
}

TEST_F(ShippedLanguageFile, TextsKeepWhatTheProgramRelyOn) {
  for (const std::string_view section : {kEnglishSection, kChineseSection}) {
    SCOPED_TRACE(section);
    // A settings value name, not a text.
    EXPECT_EQ(doc_.Get(section, "MACRO_ACTION_RECORD_DELAY"), "RecordDelay");
    // Appended to the profile folder to suggest a file name.
    EXPECT_EQ(doc_.Get(section, "PROFILE_NEW").value_or("").substr(0, 1), "/");
    // Follows a key's name in its tooltip ("A → Key(B)"): it must not run into the name.
    EXPECT_EQ(doc_.Get(section, "KEY_PROMPT_SET").value_or("").substr(0, 1), " ");
    // Every text that is filled in keeps its one conversion, and no other text has one.
    for (const auto& k : kLoadedLanguageKeys) {
      // A format call changes a text only when the text holds a conversion of that kind, filled
      // here with 7 or "x". Comparing "changed" for the file's text against the built-in text
      // therefore means each file text has a number or text conversion exactly when its built-in
      // text does.
      const std::string text = doc_.Get(section, k.key).value_or("");
      EXPECT_EQ(FormatWithNumber(text, 7) != text, FormatWithNumber(k.builtIn, 7) != k.builtIn)
          << k.key;
      EXPECT_EQ(FormatWithText(text, "x") != text, FormatWithText(k.builtIn, "x") != k.builtIn)
          << k.key;
    }
  }
  // The English UNKNOWN_KEY text takes the key code as three hex digits: 0x1a comes out as "01a".
  EXPECT_EQ(FormatWithNumber(*doc_.Get(kEnglishSection, "UNKNOWN_KEY"), 0x1a), "Unknown key 01a");
}

// The shipped file must be UTF-8 with a byte order mark. A LanguageFile built from the loaded
// document picks English from the choice 1, while the overload that takes a section loads Chinese
// regardless of the choice.
TEST_F(ShippedLanguageFile, IsUtf8WithByteOrderMarkAndLoads) {
  EXPECT_EQ(doc_.encoding(), IniEncoding::kUtf8Bom);
  LanguageFile file(doc_);
  EXPECT_EQ(file.section(), kEnglishSection);
  LanguageTexts texts;
  LoadLanguageTexts(file, texts);
  EXPECT_EQ(texts.Get("MEDIA_CALC_17"), "Calculator");
  LoadLanguageTexts(file, kChineseSection, texts);
  EXPECT_EQ(texts.Get("MEDIA_CALC_17"), "计算器");
}

}  // namespace
}  // namespace keyvane
