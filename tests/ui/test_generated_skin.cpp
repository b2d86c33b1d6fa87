// The default skin the build draws: it holds every key and picture the windows read, its keys
// do not overlap, and drawing it again gives the same bytes.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "keyboard_data/key_codes.h"
#include "lighting/effect_table.h"
#include "shell/ini_file.h"
#include "shell/skin_rect.h"
#include "ui/main/key_button_table.h"
#include "ui/skin/skin_keys.h"

using namespace keyvane;

namespace {

// Skin folder path from a build define. File names are appended to it directly.
const std::string kSkins = KEYVANE_SKIN_DIR;

// Builds a key name from KEY_ and the record index in three upper-case hex digits; for example,
// index 5 gives KEY_005.
std::string KeyOfScanCode(int scanCode) {
  char name[16];
  std::snprintf(name, sizeof name, "KEY_%03X", IndexOfCode(scanCode));
  return name;
}

// Lists the key button table's entries, the nine G keys and the Fn key. The overlap test expects
// 114 names in all.
std::vector<std::string> KeyboardKeys() {
  std::vector<std::string> keys;
  for (const KeyButtonEntry& entry : kKeyButtonTable) keys.push_back(KeyOfScanCode(entry.scanCode));
  for (int g = 1; g <= 9; ++g) keys.push_back("FUNC_G" + std::to_string(g));
  keys.push_back("KEY_FN");
  return keys;
}

// A key counts as present whenever GetString returns a value, so an empty value in the file still
// passes.
bool Has(const CIniFile& file, std::string_view section, std::string_view key) {
  return file.GetString(section, key, "").has_value();
}

template <typename Keys>
void CheckKeys(QStringList& missing, const CIniFile& file, std::string_view section, const Keys& keys) {
  for (const auto& key : keys) {
    if (!Has(file, section, key)) {
      missing << QString::fromStdString(file.path() + " [" + std::string(section) + "] " + std::string(key));
    }
  }
}

// The picture decodes, and so does its double-density twin at exactly twice the size.
void CheckImage(QStringList& missing, std::string_view name, bool twin = true) {
  const QString path = QString::fromStdString(kSkins + std::string(name));
  const QImage image(path);
  if (image.isNull()) {
    missing << path;
    return;
  }
  if (!twin) return;
  const int dot = path.lastIndexOf('.');
  const QImage doubled(path.left(dot) + "@2x" + path.mid(dot));
  if (doubled.size() != image.size() * 2) missing << path.left(dot) + "@2x" + path.mid(dot);
}

}  // namespace

class GeneratedSkinTest : public QObject {
  Q_OBJECT

 private slots:
  void holdsEveryKeyTheWindowsRead() {
    QStringList missing;
    const CIniFile main(kSkins + "Main.ini");
    CheckKeys(missing, main, "BUTTONINFO", KeyboardKeys());
    CheckKeys(missing, main, "BUTTONINFO", skin_keys::kMainButtons);
    CheckKeys(missing, main, "BUTTONINFO", skin_keys::kMainLightingControls);
    CheckKeys(missing, main, "BUTTONINFO2", skin_keys::kMainArrowOffsets);
    CheckKeys(missing, main, "SCREEN", skin_keys::kMainLinks);
    for (std::string_view section : skin_keys::kCaptionSections) {
      CheckKeys(missing, main, section, skin_keys::kCaptionKeys);
    }
    for (std::string_view section : skin_keys::kEffectNameSections) {
      for (const EffectRow& effect : kEffectTable) {
        // Effect names are looked up with each effect's numeric code as the key.
        if (!Has(main, section, std::to_string(effect.code))) {
          missing << QString("Main.ini [%1] %2").arg(QString::fromUtf8(section.data(), int(section.size()))).arg(effect.code);
        }
      }
    }
    const CIniFile composite(kSkins + "Composite.ini");
    CheckKeys(missing, composite, "BUTTONINFO", skin_keys::kCompositeControls);
    CheckKeys(missing, composite, "BUTTONINFO", std::vector<std::string_view>{skin_keys::kCompositeCyclesPrompt});
    CheckKeys(missing, CIniFile(kSkins + "Profile.ini"), "BUTTONINFO", skin_keys::kProfileControls);
    CheckKeys(missing, CIniFile(kSkins + "UpdateDlg.ini"), "BUTTONINFO", skin_keys::kUpdateControls);
    QVERIFY2(missing.isEmpty(), qPrintable("missing: " + missing.join(", ")));
  }

  void holdsEveryPictureTheWindowsRead() {
    QStringList missing;
    for (std::string_view file : skin_keys::kSkinFiles) {
      const CIniFile skin(kSkins + std::string(file));
      const std::string background = skin.GetString("SCREEN", "Main", "").value_or("");
      CheckImage(missing, background.empty() ? std::string(file) + " Main" : background);
      CheckImage(missing, skin.GetString("SCREEN", "Mask", background).value_or(""), false);
    }
    for (const auto* list : {&skin_keys::kMainImages}) for (std::string_view name : *list) CheckImage(missing, name);
    for (std::string_view name : skin_keys::kCompositeImages) CheckImage(missing, name);
    for (std::string_view name : skin_keys::kProfileUpdateImages) CheckImage(missing, name);
    for (std::string_view name : skin_keys::kLightingBitmaps) CheckImage(missing, name);
    for (int n = 0; n < skin_keys::kSliderPictureCount; ++n) CheckImage(missing, std::to_string(n) + ".bmp");
    for (int n = 1; n <= skin_keys::kBusyFrameCount; ++n) CheckImage(missing, "jdt" + std::to_string(n) + ".bmp");
    // Icons are checked at each listed size without an @2x twin.
    for (std::string_view stem : skin_keys::kIconStems) {
      for (int size : skin_keys::kIconSizes) {
        CheckImage(missing, std::string(stem) + "_" + std::to_string(size) + ".png", false);
      }
    }
    QVERIFY2(missing.isEmpty(), qPrintable("missing or undecodable: " + missing.join(", ")));
  }

  void keysAreInsideTheWindowAndNeverOverlap() {
    const CIniFile main(kSkins + "Main.ini");
    const QSize window = QImage(QString::fromStdString(kSkins + "main_back.jpg")).size();
    std::vector<std::pair<std::string, QRect>> keys;
    // Each key must lie inside main_back.jpg's size and be at least 24 by 24. The pairwise loop
    // below tests every pair of keys once for overlap.
    for (const std::string& key : KeyboardKeys()) {
      const SkinRect rect = ReadSkinRect(main, "BUTTONINFO", key);
      QVERIFY2(!IsOutsideSkin(rect), key.c_str());
      const QRect area(rect.x, rect.y, rect.width, rect.height);
      QVERIFY2(QRect(QPoint(0, 0), window).contains(area), key.c_str());
      QVERIFY2(area.width() >= 24 && area.height() >= 24, key.c_str());
      keys.emplace_back(key, area);
    }
    QCOMPARE(keys.size(), size_t(114));
    for (size_t i = 0; i < keys.size(); ++i) {
      for (size_t j = i + 1; j < keys.size(); ++j) {
        QVERIFY2(!keys[i].second.intersects(keys[j].second),
                 qPrintable(QString::fromStdString(keys[i].first + " overlaps " + keys[j].first)));
      }
    }
  }

  // The key dialog's page picture is cut from the image of the page shown, so only the macro
  // page's images may show the macro page's buttons.
  void pagePicturesShowOnlyTheirOwnPage_data() {
    QTest::addColumn<QString>("image");
    QTest::addColumn<bool>("buttonsShown");
    QTest::newRow("key") << "key_normal.jpg" << false;
    QTest::newRow("media") << "media_normal.jpg" << false;
    QTest::newRow("function") << "function_normal.jpg" << false;
    QTest::newRow("macro") << "macro_normal.jpg" << true;
  }

  void pagePicturesShowOnlyTheirOwnPage() {
    QFETCH(QString, image);
    QFETCH(bool, buttonsShown);
    const CIniFile composite(kSkins + "Composite.ini");
    const SkinRect panel = ReadSkinRect(composite, "BUTTONINFO", "CONTROL_MASK");
    const SkinRect button = ReadSkinRect(composite, "BUTTONINFO", "FUNC_MACRO_DELETE2");
    const QImage page(QString::fromStdString(kSkins) + image);
    QVERIFY(!page.isNull());
    // Takes the empty colour from the panel, 8 pixels in from its left edge at mid height, and
    // compares it with the centre of a macro-page button. A summed RGB difference above 12 counts
    // as a drawn button: (40,40,40) against (45,45,45) gives 15.
    const QColor empty = page.pixelColor(panel.x + 8, panel.y + panel.height / 2);
    const QColor under = page.pixelColor(button.x + button.width / 2, button.y + button.height / 2);
    const int difference = std::abs(empty.red() - under.red()) + std::abs(empty.green() - under.green()) +
                           std::abs(empty.blue() - under.blue());
    QCOMPARE(difference > 12, buttonsShown);
  }

  // Runs the generator offscreen into a temporary folder, waits up to 120 s, and compares every
  // file it writes byte for byte with the built skin. Requiring more than 200 files keeps an empty
  // run from passing.
  void drawingAgainGivesTheSameBytes() {
    QTemporaryDir again;
    QVERIFY(again.isValid());
    QProcess generator;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    generator.setProcessEnvironment(environment);
    generator.start(KEYVANE_SKIN_GENERATOR, {again.path()});
    QVERIFY(generator.waitForFinished(120000));
    QCOMPARE(generator.exitCode(), 0);
    const QStringList files = QDir(again.path()).entryList(QDir::Files);
    QVERIFY(files.size() > 200);
    QStringList differing;
    for (const QString& name : files) {
      QFile fresh(again.filePath(name));
      QFile built(QString::fromStdString(kSkins) + name);
      // A file that cannot be opened on either side is listed as differing.
      if (!fresh.open(QIODevice::ReadOnly) || !built.open(QIODevice::ReadOnly) ||
          fresh.readAll() != built.readAll()) {
        differing << name;
      }
    }
    QVERIFY2(differing.isEmpty(), qPrintable("differ: " + differing.join(", ")));
  }
};

QTEST_MAIN(GeneratedSkinTest)
#include "test_generated_skin.moc"
