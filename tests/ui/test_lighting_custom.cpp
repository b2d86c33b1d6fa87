// Painting the keys of the keyboard picture for the custom per-key effect, on a simulated
// keyboard: what reaches the keyboard and the colour file, and what the key buttons show.
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>

#include "lighting/colour_files.h"
#include "support/lighting_panel_fixture.h"
#include "ui/widgets/skin_color_btn.h"

using namespace keyvane;
using namespace keyvane::lighting_test;

namespace {

// Control ids of the keys the tests paint; each is passed to rig.Key and PaintKey as it stands.
constexpr int kFn = 1174;
constexpr int kQ = 1044, kW = 1045, kE = 1046, kR = 1047, kT = 1048;

// The panel on, with the custom effect chosen.
void ChooseCustom(PanelRig& rig) {
  // The panel must be on before an effect is chosen, or the effect list is not what the panel acts
  // on.
  rig.panel->SetPanelEnabled(true);
  QVERIFY(rig.panel->PanelEnabled());
  // The effect list shows entries, not effect codes, so the entry is looked up in the entry map; a
  // negative result means custom is not offered on this keyboard.
  const int entry = EntryOfEffectCode(rig.session->Lighting().State().entryMap, kCustomEffect);
  QVERIFY(entry >= 0);
  rig.Control<QComboBox>("CONTROL_XGcombox")->setCurrentIndex(entry);
  QCOMPARE(rig.session->Lighting().State().effect, kCustomEffect);
  // Drops the writes made by switching on and choosing the effect, so each test counts only its
  // own.
  rig.TakeWrites();
}

// Sends the event to target but places it over the centre of over, mapped through global
// coordinates, so a drag that started on one key can move over the others while the starting key
// keeps getting the events.
void SendMouse(QWidget* target, QEvent::Type type, Qt::MouseButton button, QWidget* over) {
  const QPointF global = over->mapToGlobal(QPointF(over->rect().center()));
  const QPointF local = target->mapFromGlobal(global);
  // On a release no button is still held; on a press or move the given button is.
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
  QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// The user colour file of the profile keeps one section per custom mode, named Mode<n>, with one
// entry per key index; an absent entry gives an empty string.
std::string KeyEntry(const PanelRig& rig, int profile, int mode, int keyIndex) {
  UserColourFiles files(rig.Paths());
  const IniDocument file = files.Load(profile);
  return file.Get("Mode" + std::to_string(mode), std::to_string(keyIndex)).value_or("");
}

// A key not in colour mode gives an invalid QColor, so it never compares equal to a real colour.
QColor ShownColour(const PanelRig& rig, int id) {
  CPngButton* key = rig.Key(id);
  return key->ColourMode() ? key->Colour() : QColor();
}

}  // namespace

class LightingCustomTest : public QObject {
  Q_OBJECT

 private slots:
  void paintingAKeyWritesItsThreeBytesOnceAndTheSameColourNothing() {
    PanelRig rig({1, 20}, 0, 2);  // third profile: colour block at 2 × 512
    ChooseCustom(rig);
    // Choosing on this button only sets the paint colour; PaintKey then applies it.
    rig.Control<CSkinColorBtn>("CONTROL_USERysButton")->ChooseColor(QColor(0, 128, 255));
    QVERIFY(rig.TakeWrites().empty());  // the paint colour is only remembered
    for (const int id : {kFn, 1000}) {  // Fn, and G1 for all the macro keys
      rig.panel->PaintKey(id);
      const std::vector<Write> writes = rig.TakeWrites();
      // The key colour goes out as a single write group, not one group per byte.
      QCOMPARE(PanelRig::Groups(writes), 1);
      const std::vector<Write> data = PanelRig::DataOf(writes);
      QCOMPARE(data.size(), size_t(1));
      // Each key id has its own index in the colour block; G1's index stands for every macro key.
      const int index = id == kFn ? 91 : 125;
      QCOMPARE(data[0].command, int(kCmdWriteKeyColours));
      // Three bytes per key, after the profile's block: Fn is 91 × 3 + 2 × 512 = 1297, G1 is 125 ×
      // 3 + 1024 = 1399.
      QCOMPARE(data[0].offset, index * 3 + 2 * 512);
      QCOMPARE(data[0].data, (std::vector<uint8_t>{0, 128, 255}));
      // The painted key is stored as r,g,b and a trailing 0, where keys following the base colour
      // carry 1 (see the base colour test).
      QCOMPARE(KeyEntry(rig, 2, rig.session->Lighting().State().customMode, index), std::string("0,128,255,0"));
      QCOMPARE(ShownColour(rig, id), QColor(0, 128, 255));
      // Painting the colour the key already has must be skipped before any write.
      rig.panel->PaintKey(id);
      QVERIFY2(rig.TakeWrites().empty(), "the same colour again sends nothing");
    }
    QCOMPARE(ShownColour(rig, 1143), QColor(0, 128, 255));  // G9 lights from the same slot as G1
  }

  void clickOnAKeyWithAnotherEffectPaintsNothing() {
    PanelRig rig({1, 20});
    rig.panel->SetPanelEnabled(true);
    QVERIFY(rig.panel->HandleKeyClick(kQ));  // the panel takes the click
    QVERIFY(PanelRig::DataOf(rig.TakeWrites()).empty());
    rig.panel->SetPanelEnabled(false);
    QVERIFY(!rig.panel->HandleKeyClick(kQ));  // off: the click edits the key as usual
  }

  void baseColourRepaintsExactlyTheKeysFollowingIt() {
    PanelRig rig({1, 20});
    ChooseCustom(rig);
    rig.Control<CSkinColorBtn>("CONTROL_USERysButton")->ChooseColor(QColor(255, 255, 0));
    rig.panel->PaintKey(kQ);
    rig.TakeWrites();
    const LightingState& state = rig.session->Lighting().State();
    QColor base(0, 255, 0);
    // The new base must differ from the stored one, since the same base colour writes nothing
    // (checked at the end): green unless green is already the base, then blue.
    if (ToQColor(state.baseColour) == base) base = QColor(0, 0, 255);
    rig.Control<CSkinColorBtn>("CONTROL_USERjsButton")->ChooseColor(base);
    const std::vector<Write> data = PanelRig::DataOf(rig.TakeWrites());
    // At least one key colour write for the keys that follow the base, then the base itself.
    QVERIFY(data.size() >= 2);
    QCOMPARE(data.back().command, int(kCmdWriteBlock));
    // The base colour is a block write of three bytes at offset 9, and it comes last.
    QCOMPARE(data.back().offset, 9);
    QCOMPARE(data.back().data, (std::vector<uint8_t>{uint8_t(base.red()), uint8_t(base.green()), uint8_t(base.blue())}));
    for (size_t i = 0; i + 1 < data.size(); ++i) QCOMPARE(data[i].command, int(kCmdWriteKeyColours));
    // Q was painted, so it keeps its own colour and is not among the keys repainted.
    QCOMPARE(ShownColour(rig, kQ), QColor(255, 255, 0));
    // W and Fn were never painted, so they follow the base, with indexes 37 and 91 in profile 0
    // and a trailing 1 in the file.
    for (const auto& [id, expected] : std::vector<std::pair<int, std::string>>{{kW, "37"}, {kFn, "91"}}) {
      QCOMPARE(ShownColour(rig, id), base);
      QCOMPARE(KeyEntry(rig, 0, state.customMode, std::stoi(expected)),
               QString("%1,%2,%3,1").arg(base.red()).arg(base.green()).arg(base.blue()).toStdString());
    }
    // The same base colour again sends nothing.
    rig.Control<CSkinColorBtn>("CONTROL_USERjsButton")->ChooseColor(base);
    QVERIFY(rig.TakeWrites().empty());
  }

  void typingInTheModeListRenamesTheModeInTheColourFile() {
    PanelRig rig({1, 20});
    ChooseCustom(rig);
    auto* modes = rig.Control<QComboBox>("CONTROL_umCombo");
    // The mode list holds ten modes and typing in it must not add an eleventh.
    QCOMPARE(modes->count(), 10);
    modes->setCurrentIndex(3);
    QCOMPARE(rig.session->Lighting().State().customMode, 3);
    // The list is editable: clearing and typing renames the current item in place, mode 3 here.
    modes->lineEdit()->clear();
    QTest::keyClicks(modes->lineEdit(), "Night");
    QCOMPARE(modes->count(), 10);
    QCOMPARE(modes->itemText(3), QString("Night"));
    QCOMPARE(modes->lineEdit()->text(), QString("Night"));
    UserColourFiles files(rig.Paths());
    // The name is written under profile 0, mode 3, and the mode in use is recorded as 3 with it.
    QCOMPARE(files.ReadModeName(0, 3), std::string("Night"));
    QCOMPARE(files.ReadPresentMode(0), 3);
  }

  void dragOverFiveKeysIsOneWriteGroupPaintingEachOnce() {
    PanelRig rig({1, 20});
    ChooseCustom(rig);
    rig.Control<CSkinColorBtn>("CONTROL_USERysButton")->ChooseColor(QColor(1, 2, 3));
    rig.TakeWrites();
    CPngButton* start = rig.Key(kQ);
    // Every later event goes to Q, the key pressed, as a mouse grab would deliver them.
    SendMouse(start, QEvent::MouseButtonPress, Qt::LeftButton, start);
    // W is crossed twice and T is reached twice, so five writes, not seven, shows each key is
    // painted once per stroke.
    for (int id : {kW, kE, kW, kR, kT, kT}) SendMouse(start, QEvent::MouseMove, Qt::LeftButton, rig.Key(id));
    QVERIFY(rig.TakeWrites().empty());  // nothing goes out before the stroke ends
    // The keys show the paint colour during the stroke although nothing is written yet.
    QCOMPARE(ShownColour(rig, kR), QColor(1, 2, 3));
    SendMouse(start, QEvent::MouseButtonRelease, Qt::LeftButton, rig.Key(kT));
    const std::vector<Write> writes = rig.TakeWrites();
    QCOMPARE(PanelRig::Groups(writes), 1);
    const std::vector<Write> data = PanelRig::DataOf(writes);
    // One write per key, in the order first touched.
    QCOMPARE(data.size(), size_t(5));
    const int indexes[] = {36, 37, 38, 39, 40};  // Q W E R T
    for (size_t i = 0; i < data.size(); ++i) {
      QCOMPARE(data[i].offset, indexes[i] * 3);
      QCOMPARE(data[i].data, (std::vector<uint8_t>{1, 2, 3}));
      QCOMPARE(KeyEntry(rig, 0, rig.session->Lighting().State().customMode, indexes[i]), std::string("1,2,3,0"));
    }
  }

  // A stroke over several keys takes the keyboard lock once; refused, it writes nothing and the
  // keys show their stored colours again.
  void aStrokeHoldsTheKeyboardOnceAndWritesNothingWhenRefused() {
    // A fresh rig for each pass: the lock is granted in the first and refused in the second.
    for (const bool refuse : {false, true}) {
      PanelRig rig({1, 20});
      ChooseCustom(rig);
      rig.Control<CSkinColorBtn>("CONTROL_USERysButton")->ChooseColor(QColor(1, 2, 3));
      const QColor before = ShownColour(rig, kW);
      // takes refers to the rig's own count, so reading it after the stroke gives the number of
      // holds made during it.
      const int& takes = rig.CountKeyboardHolds(refuse);
      rig.TakeWrites();
      CPngButton* start = rig.Key(kQ);
      SendMouse(start, QEvent::MouseButtonPress, Qt::LeftButton, start);
      for (int id : {kW, kE}) SendMouse(start, QEvent::MouseMove, Qt::LeftButton, rig.Key(id));
      SendMouse(start, QEvent::MouseButtonRelease, Qt::LeftButton, rig.Key(kE));
      // Three keys, one hold: the lock is taken for the stroke, not for each key.
      QCOMPARE(takes, 1);
      const std::vector<Write> data = PanelRig::DataOf(rig.TakeWrites());
      // Granted, Q, W and E each get one write.
      QCOMPARE(data.size(), refuse ? size_t(0) : size_t(3));
      QCOMPARE(ShownColour(rig, kW), refuse ? before : QColor(1, 2, 3));
    }
  }

  void rightClickTakesTheKeysColourAsPaintColour() {
    PanelRig rig({1, 20});
    ChooseCustom(rig);
    rig.Control<CSkinColorBtn>("CONTROL_USERysButton")->ChooseColor(QColor(9, 8, 7));
    // E is painted 9,8,7 and the paint colour is then changed, so a right click that picks up
    // 9,8,7 is seen.
    rig.panel->PaintKey(kE);
    rig.Control<CSkinColorBtn>("CONTROL_USERysButton")->ChooseColor(QColor(200, 0, 0));
    rig.TakeWrites();
    SendMouse(rig.Key(kE), QEvent::MouseButtonPress, Qt::RightButton, rig.Key(kE));
    SendMouse(rig.Key(kE), QEvent::MouseButtonRelease, Qt::RightButton, rig.Key(kE));
    // Picking up a colour writes nothing to the keyboard.
    QVERIFY(rig.TakeWrites().empty());
    QCOMPARE(rig.Control<CSkinColorBtn>("CONTROL_USERysButton")->GetColor(), QColor(9, 8, 7));
    QCOMPARE(rig.session->Lighting().State().paintColour, MakeColour(9, 8, 7));
    QCOMPARE(rig.Control<PanelPicture>("CONTROL_USERgjStaPic1")->PictureName(), QString("user1down.bmp"));
  }
};

QTEST_MAIN(LightingCustomTest)
#include "test_lighting_custom.moc"
