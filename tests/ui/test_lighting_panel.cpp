// The lighting panel on a simulated keyboard: what each control writes, what it shows, and when
// it writes nothing.
#include <QComboBox>
#include <QEnterEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>
#include <set>

#include "lighting/lighting_device.h"
#include "platform/ini_document.h"
#include "lighting/preview_tables.h"
#include "support/lighting_panel_fixture.h"
#include "ui/lighting/lit_keyboard_layer.h"
#include "ui/widgets/bitmap_slider.h"
#include "ui/widgets/color_static.h"
#include "ui/widgets/skin_color_btn.h"

using namespace keyvane;
using namespace keyvane::lighting_test;

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(static_cast<uint8_t>(v));
  return out;
}

void ExpectWrite(const Write& write, int command, int offset, const std::vector<uint8_t>& data) {
  QCOMPARE(write.command, command);
  QCOMPARE(write.offset, offset);
  QCOMPARE(write.data, data);
}

void Choose(PanelRig& rig, int effect) {
  const int entry = EntryOfEffectCode(rig.session->Lighting().State().entryMap, effect);
  QVERIFY(entry >= 0);
  rig.Control<QComboBox>("CONTROL_XGcombox")->setCurrentIndex(entry);
}

void TurnOn(PanelRig& rig) {
  rig.panel->SetPanelEnabled(true);
  QVERIFY(rig.panel->PanelEnabled());
}

// The static effect lit on every key, with the panel's own ticks stopped: only the test recolours
// keys from then on.
void LightStaticallyWithoutTicks(PanelRig& rig) {
  TurnOn(rig);
  Choose(rig, 6);
  rig.panel->StopPreview();
}

QRect RectOf(const PanelRig& rig, const char* key) {
  const SkinRect r = ReadSkinRect(rig.dialog->skin(), "BUTTONINFO", key);
  return QRect(r.x, r.y, r.width, r.height);
}

// Counts the paint events of the objects it watches.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints[watched];
    return false;
  }
  std::map<QObject*, int> paints;
};

// The window as it stands in its backing store (what the screen shows) and as drawing it afresh
// gives, over an area of the window, in device pixels.
QImage Shown(const PanelRig& rig, const QRect& area) {
  const qreal ratio = rig.dialog->devicePixelRatio();
  const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
  return rig.dialog->screen()->grabWindow(rig.dialog->winId()).toImage().copy(pixels).convertToFormat(
      QImage::Format_RGB32);
}
QImage DrawnAfresh(const PanelRig& rig, const QRect& area) {
  return rig.dialog->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// The keys whose rectangles a region touches.
std::set<int> KeysIn(const PanelRig& rig, const QRegion& region) {
  std::set<int> keys;
  for (int id : PreviewPainter::LitControlIds()) {
    if (region.intersects(rig.Key(id)->geometry())) keys.insert(id);
  }
  return keys;
}

}  // namespace

class LightingPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void choosingTheVerticalWaveWritesEffectMulticolourThenThePanelsFlag() {
    PanelRig rig({1, 12, 20});
    TurnOn(rig);
    auto* effects = rig.Control<QComboBox>("CONTROL_XGcombox");
    QCOMPARE(effects->count(), 3);
    rig.TakeWrites();
    effects->setCurrentIndex(1);
    const std::vector<Write> writes = rig.TakeWrites();
    QCOMPARE(PanelRig::Groups(writes), 2);
    const std::vector<Write> data = PanelRig::DataOf(writes);
    QCOMPARE(data.size(), size_t(3));
    ExpectWrite(data[0], kCmdWriteBlock, 0, Bytes({12}));
    ExpectWrite(data[1], kCmdWriteBlock, 4, Bytes({1}));
    ExpectWrite(data[2], kCmdWriteBlock, 4, Bytes({rig.session->Lighting().State().multicolour ? 1 : 0}));
    // The up/down pictures, at the places of the layout set of the vertical wave.
    auto* first = rig.Control<PanelPicture>("CONTROL_BLFXLStaPic");
    auto* second = rig.Control<PanelPicture>("CONTROL_BLFXRStaPic");
    QVERIFY(first->PictureName().startsWith("up") && second->PictureName().startsWith("down"));
    QCOMPARE(first->geometry(), RectOf(rig, "CONTROL_BLFXLStaPic3"));
    QCOMPARE(second->geometry(), RectOf(rig, "CONTROL_BLFXRStaPic3"));
    QCOMPARE(rig.Control<QWidget>("CONTROL_BLFXStatic")->geometry(), RectOf(rig, "CONTROL_BLFXStatic3"));
    QVERIFY(first->isVisibleTo(rig.dialog.get()));
    QVERIFY(!rig.Control<QWidget>("CONTROL_HXysButton")->isVisibleTo(rig.dialog.get()));
  }

  // The report-rate buttons carry the skin's caption in the chosen language, whether the panel is
  // on or off.
  void theReportRatesHaveTheirCaption() {
    PanelRig rig;
    auto* caption = rig.Control<ColorStatic>("CONTROL_UsbStatic");
    const std::string expected =
        rig.dialog->skin().GetString("Control_Name1", "Usb", "").value_or("");
    QVERIFY(!expected.empty());
    QCOMPARE(caption->text(), QString::fromStdString(expected));
    QCOMPARE(caption->geometry(), RectOf(rig, "CONTROL_UsbStatic"));
    QVERIFY(caption->isVisibleTo(rig.dialog.get()));
    TurnOn(rig);
    QVERIFY(caption->isVisibleTo(rig.dialog.get()));
  }

  void speedSliderAtTheFarLeftWritesFourOnceOnly() {
    PanelRig rig;
    TurnOn(rig);
    auto* speed = rig.Control<CBitmapSlider>("CONTROL_SpeedSlider");
    QVERIFY(speed->GetPos() != 0);
    rig.TakeWrites();
    for (int round = 0; round < 2; ++round) {
      QTest::mousePress(speed, Qt::LeftButton, {}, QPoint(0, speed->height() / 2));
      QTest::mouseRelease(speed, Qt::LeftButton, {}, QPoint(0, speed->height() / 2));
      QCoreApplication::processEvents();
      const std::vector<Write> data = PanelRig::DataOf(rig.TakeWrites());
      if (round == 0) {
        QCOMPARE(data.size(), size_t(1));
        ExpectWrite(data[0], kCmdWriteBlock, 2, Bytes({4}));
      } else {
        QVERIFY2(data.empty(), "the same position again writes nothing");
      }
    }
    QCOMPARE(speed->GetPos(), 0);
  }

  // One take of the keyboard lock per drag of a slider, from the press to the release's change;
  // a drag refused at its press writes nothing, asks no more, and the slider shows the keyboard's.
  void aSliderDragHoldsTheKeyboardOnceAndWritesNothingWhenRefused() {
    for (const bool refuse : {false, true}) {
      PanelRig rig;
      TurnOn(rig);
      auto* speed = rig.Control<CBitmapSlider>("CONTROL_SpeedSlider");
      const int start = speed->GetPos();
      QVERIFY(start != 0 && start != speed->GetRangeMax());
      const int& takes = rig.CountKeyboardHolds(refuse);
      rig.TakeWrites();
      const int y = speed->height() / 2;
      QTest::mousePress(speed, Qt::LeftButton, {}, QPoint(0, y));
      QTest::mouseMove(speed, QPoint(speed->width() / 2, y));
      QTest::mouseMove(speed, QPoint(speed->width() - 1, y));
      QTest::mouseRelease(speed, Qt::LeftButton, {}, QPoint(speed->width() - 1, y));
      // The slider posts its changes, and the end of the drag comes after the last of them.
      for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
      QCOMPARE(takes, 1);
      const std::vector<Write> data = PanelRig::DataOf(rig.TakeWrites());
      if (refuse) {
        QVERIFY(data.empty());
        QCOMPARE(speed->GetPos(), start);
      } else {
        QVERIFY(data.size() >= 2);  // each level crossed went out
        QCOMPARE(speed->GetPos(), speed->GetRangeMax());
      }
      // A key press moves it one step: an action of its own.
      QTest::keyClick(speed, Qt::Key_Left);
      for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
      QCOMPARE(takes, 2);
    }
  }

  void directionClickAlwaysWrites() {
    PanelRig rig({1});
    TurnOn(rig);
    auto* first = rig.Control<PanelPicture>("CONTROL_BLFXLStaPic");
    rig.TakeWrites();
    for (int click = 0; click < 2; ++click) {
      QTest::mouseClick(first, Qt::LeftButton);
      const std::vector<Write> writes = rig.TakeWrites();
      QCOMPARE(PanelRig::Groups(writes), 1);
      ExpectWrite(PanelRig::DataOf(writes).at(0), kCmdWriteBlock, 3, Bytes({255}));
    }
    QCOMPARE(first->PictureName(), QString("leftdown.bmp"));
    QCOMPARE(rig.Control<PanelPicture>("CONTROL_BLFXRStaPic")->PictureName(), QString("rightup.bmp"));
  }

  void colourChoiceTurnsMulticolourOffInOneGroup() {
    PanelRig rig({1});
    TurnOn(rig);
    QVERIFY(rig.session->Lighting().State().multicolour);
    rig.TakeWrites();
    rig.Control<CSkinColorBtn>("CONTROL_HXysButton")->ChooseColor(QColor(10, 20, 30));
    const std::vector<Write> writes = rig.TakeWrites();
    QCOMPARE(PanelRig::Groups(writes), 1);
    const std::vector<Write> data = PanelRig::DataOf(writes);
    QCOMPARE(data.size(), size_t(2));
    ExpectWrite(data[0], kCmdWriteBlock, 4, Bytes({0}));
    ExpectWrite(data[1], kCmdWriteBlock, 5, Bytes({10, 20, 30}));
    QCOMPARE(rig.Control<PanelPicture>("CONTROL_HXsjsStaPic")->PictureName(), QString("sjsup.bmp"));
    QCOMPARE(rig.Control<CSkinColorBtn>("CONTROL_FYYSButton")->GetColor(), QColor(10, 20, 30));
  }

  void profileChangeWithThePanelOffWritesNoLighting() {
    PanelRig rig;
    rig.panel->Rebuild();
    QVERIFY(!rig.panel->PanelEnabled());
    rig.TakeWrites();
    rig.session->Lighting().FollowProfile(1);
    (void)rig.session->Lighting().Reload();
    rig.panel->Rebuild();
    QVERIFY(PanelRig::DataOf(rig.TakeWrites()).empty());
    for (const char* key : {"CONTROL_XGcombox", "CONTROL_LightSlider", "CONTROL_SpeedSlider", "CONTROL_FYYSButton",
                            "CONTROL_HXysButton", "CONTROL_umCombo", "CONTROL_HONGPIC"}) {
      QVERIFY2(!rig.Control<QWidget>(key)->isVisibleTo(rig.dialog.get()), key);
    }
    QVERIFY(rig.Control<QWidget>("CONTROL_DengStaPic")->isVisibleTo(rig.dialog.get()));
    QVERIFY(!rig.panel->PreviewRunning());
  }

  void presetValueEightShowsRedWithoutWriting() {
    PanelRig rig({17});
    SimMemory memory = rig.keyboard->Memory();
    memory.lighting[0] = 17;
    memory.lighting[8] = 8;  // what the default record leaves on this keyboard
    QVERIFY(rig.keyboard->SetMemory(memory));
    (void)rig.session->Lighting().Reload();
    TurnOn(rig);
    rig.TakeWrites();
    rig.panel->Rebuild();
    QCOMPARE(rig.Control<PanelPicture>("CONTROL_HONGPIC")->PictureName(), QString("hongok.bmp"));
    QCOMPARE(rig.Control<PanelPicture>("CONTROL_LVPIC")->PictureName(), QString("lv.bmp"));
    QCOMPARE(rig.session->Lighting().State().presetColour, 0);
    QVERIFY(PanelRig::DataOf(rig.TakeWrites()).empty());
    QCOMPARE(rig.keyboard->LightingRecord(0)[8], uint8_t(8));
    QVERIFY(rig.Control<QWidget>("CONTROL_HONGPIC")->isVisibleTo(rig.dialog.get()));
  }

  void switchingOnIsRefusedWhileTheKeyEditorIsOpen() {
    PanelRig rig;
    QDialog editor;
    editor.show();  // the key-assignment dialog, open
    rig.registry.Opened(Editor::KeyAssignment, &editor);
    QTest::mouseClick(rig.Control<PanelPicture>("CONTROL_DengStaPic"), Qt::LeftButton);
    QVERIFY(!rig.panel->PanelEnabled());
    QVERIFY(!ReadPanelEnabled(rig.Paths()));
    QVERIFY(!QFile::exists(QString::fromStdString(rig.Paths().documentsFolder + "wskb.ini")));
    QCOMPARE(rig.Control<PanelPicture>("CONTROL_DengStaPic")->PictureName(), QString("LED_enabled_off.bmp"));
    QVERIFY(!rig.prompt.messages.empty());  // the user is told why
    editor.hide();
    rig.registry.Closed(Editor::KeyAssignment);
    QTest::mouseClick(rig.Control<PanelPicture>("CONTROL_DengDisable"), Qt::LeftButton);
    QVERIFY(rig.panel->PanelEnabled());
    QVERIFY(ReadPanelEnabled(rig.Paths()));
    QCOMPARE(rig.Control<PanelPicture>("CONTROL_DengStaPic")->PictureName(), QString("LED_enabled_on.bmp"));
    // Off again: the keys return to their own look and the preview stops.
    rig.panel->SetPanelEnabled(false);
    QVERIFY(!ReadPanelEnabled(rig.Paths()));
    QVERIFY(!rig.panel->PreviewRunning());
    QVERIFY(!rig.Key(1044)->ColourMode());
  }

  void keyboardsOwnLightingChangeReloadsThePanel() {
    PanelRig rig;
    TurnOn(rig);
    SimMemory memory = rig.keyboard->Memory();
    memory.lighting[0] = 6;
    memory.lighting[5] = 0;
    memory.lighting[6] = 0;
    memory.lighting[7] = 255;
    QVERIFY(rig.keyboard->SetMemory(memory));
    rig.session->ReloadLighting();  // what the keyboard's lighting-changed event runs
    auto* effects = rig.Control<QComboBox>("CONTROL_XGcombox");
    QCOMPARE(effects->currentIndex(), EntryOfEffectCode(rig.session->Lighting().State().entryMap, 6));
    QVERIFY(rig.Control<QWidget>("CONTROL_FYYSButton")->isVisibleTo(rig.dialog.get()));
    QVERIFY(!rig.Control<QWidget>("CONTROL_SpeedSlider")->isVisibleTo(rig.dialog.get()));
    QCOMPARE(rig.Control<CSkinColorBtn>("CONTROL_FYYSButton")->GetColor(), QColor(0, 0, 255));
  }

  void previewRepaintsOnlyKeysWhoseColourChanged() {
    PanelRig rig;
    TurnOn(rig);
    Choose(rig, 6);  // static: every key the effect colour
    PreviewPainter& painter = rig.panel->Painter();
    (void)painter.TakeRepaintCount();
    PreviewFrame frame{};
    (void)rig.session->Lighting().Preview().Step(rig.session->Lighting().State(),
                                                 rig.session->Lighting().KeyColours(), frame);
    painter.ShowFrame(frame);
    QCOMPARE(painter.TakeRepaintCount(), 0);
    QVERIFY(rig.Key(1044)->ColourMode());
    // A wave moves on: the next frame repaints keys (the 104 it draws and right Win, which shows Page
    // Up's colour), but none of the G keys, which the animations leave alone.
    Choose(rig, 1);
    (void)painter.TakeRepaintCount();
    (void)rig.session->Lighting().Preview().Step(rig.session->Lighting().State(),
                                                 rig.session->Lighting().KeyColours(), frame);
    painter.ShowFrame(frame);
    const int repainted = painter.TakeRepaintCount();
    QVERIFY(repainted > 0 && repainted <= 105);
    QVERIFY(!rig.Key(1000)->ColourMode());
    QCOMPARE(rig.Key(1087)->Colour(), rig.Key(1096)->Colour());
  }

  // A key whose look changes while the lighting shows on it (hovered, checked) is drawn anew at
  // once, although no colour moved on: Qt paints nothing of a widget under the opaque layer.
  void aKeysNewLookShowsUnderTheLighting() {
    PanelRig rig;
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    if (rig.dialog->devicePixelRatio() != 1) QSKIP("a backing store and a fresh grab agree exactly at scale 1 only");
    LightStaticallyWithoutTicks(rig);
    LitKeyboardLayer* layer = rig.panel->Painter().FrameLayer();
    QVERIFY(layer != nullptr);
    QTRY_VERIFY(layer->isVisible() && !layer->visibleRegion().isEmpty());
    CPngButton* key = rig.Key(int(KeyId::E));
    const auto drawnAsItself = [&] { return key->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    QTRY_COMPARE(Shown(rig, key->geometry()), drawnAsItself());
    const QImage before = Shown(rig, key->geometry());

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(key, &enter);
    QTRY_COMPARE(Shown(rig, key->geometry()), drawnAsItself());
    QVERIFY(Shown(rig, key->geometry()) != before);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(key, &leave);
    key->SetChecked(true, true);
    QTRY_COMPARE(Shown(rig, key->geometry()), drawnAsItself());
  }

  // On the shown window a tick draws the keys whose colour changed, and no other, straight into the
  // window's picture: no widget paints, and what the window then shows is what drawing every key
  // afresh shows — a key that returns to its own look, and a hovered key, included.
  void previewTickDrawsTheChangedKeysOnlyAndKeepsThePictureWhole() {
    PanelRig rig;
    PaintCounter counter;
    for (int id : PreviewPainter::LitControlIds()) rig.Key(id)->installEventFilter(&counter);
    rig.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(rig.dialog.get()));
    if (rig.dialog->devicePixelRatio() != 1) QSKIP("a backing store and a fresh grab agree exactly at scale 1 only");
    // The test steps the preview itself: the panel's own ticks would repaint keys between its steps.
    LightStaticallyWithoutTicks(rig);
    LightingOperations& lighting = rig.session->Lighting();
    PreviewFrame frame{};
    QCOMPARE(lighting.Preview().Step(lighting.State(), lighting.KeyColours(), frame), PreviewStepResult::Drawn);
    rig.panel->Painter().ShowFrame(frame);
    LitKeyboardLayer* layer = rig.panel->Painter().FrameLayer();
    QVERIFY(layer != nullptr);
    QTRY_VERIFY(layer->isVisible() && !layer->visibleRegion().isEmpty());
    layer->installEventFilter(&counter);
    const QRect picture = layer->geometry();
    QTRY_COMPARE(Shown(rig, picture), DrawnAfresh(rig, picture));

    // What the tick shows is in the picture when ShowFrame returns; whatever is still pending
    // runs before the counts are read.
    const auto recolour = [&](std::initializer_list<KeyId> keys, KeyLook look) {
      for (KeyId key : keys) frame[static_cast<size_t>(preview::PreviewSlotOf(key))] = look;
      counter.paints.clear();
      rig.panel->Painter().ShowFrame(frame);
      QCoreApplication::processEvents();
    };
    // Q and W side by side, P apart from them, Space on a row of its own.
    recolour({KeyId::Q, KeyId::W, KeyId::P, KeyId::Space}, KeyLook{false, MakeColour(0, 255, 0)});
    const std::set<int> changed{int(KeyId::Q), int(KeyId::W), int(KeyId::P), int(KeyId::Space)};
    QCOMPARE(KeysIn(rig, layer->LastRepainted()), changed);
    QCOMPARE(counter.paints[layer], 0);
    for (int id : PreviewPainter::LitControlIds()) QCOMPARE(counter.paints[rig.Key(id)], 0);
    QCOMPARE(Shown(rig, picture), DrawnAfresh(rig, picture));
    QCOMPARE(Shown(rig, rig.Key(int(KeyId::Q))->geometry()).pixelColor(0, 0), QColor(0, 255, 0));

    // P goes dark in the animation: it shows its own look again, drawn whole.
    recolour({KeyId::P}, KeyLook{true, MakeColour(0, 0, 0)});
    QVERIFY(!rig.Key(int(KeyId::P))->ColourMode());
    QCOMPARE(counter.paints[layer], 0);
    QCOMPARE(Shown(rig, picture), DrawnAfresh(rig, picture));

    // The mouse comes to rest on W while it changes colour: it shows its hover look in the new
    // colour, as the key draws itself.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(rig.Key(int(KeyId::W)), &enter);
    recolour({KeyId::W}, KeyLook{false, MakeColour(0, 0, 255)});
    QCOMPARE(Shown(rig, picture), DrawnAfresh(rig, picture));
    const QRect w = rig.Key(int(KeyId::W))->geometry();
    QCOMPARE(Shown(rig, w),
             rig.Key(int(KeyId::W))->grab().toImage().convertToFormat(QImage::Format_RGB32));

    // Exposed again, the window shows its backing store picture: that holds the frames drawn last
    // too, wherever they were drawn.
    QExposeEvent exposed(QRegion(rig.dialog->rect()));
    QCoreApplication::sendEvent(rig.dialog->windowHandle(), &exposed);
    QCoreApplication::processEvents();
    QCOMPARE(Shown(rig, picture), DrawnAfresh(rig, picture));

    // The panel switched off: the layer goes and the keys show their own looks again.
    rig.panel->SetPanelEnabled(false);
    QVERIFY(layer->isHidden());
    QTRY_COMPARE(Shown(rig, w),
                 rig.Key(int(KeyId::W))->grab().toImage().convertToFormat(QImage::Format_RGB32));
  }
};

QTEST_MAIN(LightingPanelTest)
#include "test_lighting_panel.moc"
