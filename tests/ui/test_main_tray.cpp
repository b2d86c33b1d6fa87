// The notification-area icon on a real X server with a tray host (trayer, started here when no
// host is running): its three pictures follow the keyboard, a repeated state changes nothing, and
// its menu opens the window, the About box, or ends the program. Skipped without X or a host.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTest>

#include "ui/main/about_dlg.h"
#include "ui/tray/tray_icon.h"
#include "ui_session_fixture.h"

using namespace keyvane;
using keyvane::testing::UiSession;

class TestMainTray : public QObject {
  Q_OBJECT

 private:
  QProcess trayHost_;

 private slots:
  void initTestCase() {
    if (QGuiApplication::platformName() != "xcb") QSKIP("needs an X server: run under xvfb-run");
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
      const QString trayer = QStandardPaths::findExecutable("trayer");
      if (trayer.isEmpty()) QSKIP("no tray host and no trayer to start one");
      trayHost_.start(trayer, {"--edge", "top", "--align", "right", "--widthtype", "request"});
      QTRY_VERIFY_WITH_TIMEOUT(QSystemTrayIcon::isSystemTrayAvailable(), 10000);
    }
  }

  void cleanupTestCase() {
    if (trayHost_.state() != QProcess::NotRunning) {
      trayHost_.terminate();
      trayHost_.waitForFinished(5000);
    }
  }

  void theIconFollowsTheKeyboard() {
    UiSession ui({}, true, /*tray=*/true);
    QVERIFY(ui.StartAndWaitForArrival());
    TrayIcon* tray = ui.window->Tray();
    QVERIFY(tray != nullptr && tray->Present());
    QVERIFY(tray->Icon()->isVisible());
    QCOMPARE(tray->Tooltip(), QString::fromStdString(ui.texts.Get("KEYBOARD_TRAY_DESC")));
    QTRY_COMPARE(tray->IconId(), 141);
    // Busy while the keyboard says so, then back to its connection state.
    ui.keyboard.SendConsumerEvent(0x1811, true);
    QTRY_COMPARE(tray->IconId(), 142);
    ui.keyboard.SendConsumerEvent(0x1810, true);
    QTRY_COMPARE(tray->IconId(), 141);
    ui.keyboard.Unplug();
    QTRY_COMPARE(tray->IconId(), 128);
  }

  void aRepeatedStateChangesTheIconOnce() {
    UiSession ui({}, true, /*tray=*/true);
    QVERIFY(ui.StartAndWaitForArrival());
    TrayIcon* tray = ui.window->Tray();
    QTRY_COMPARE(tray->IconId(), 141);
    const int changes = tray->IconChanges();
    ui.adapter.SetTrayState(TrayState::Connected);
    ui.adapter.SetTrayState(TrayState::Absent);
    ui.adapter.SetTrayState(TrayState::Absent);
    QTRY_COMPARE(tray->IconId(), 128);
    QCOMPARE(tray->IconChanges(), changes + 1);
  }

  void theMenuOpensTheWindowTheAboutBoxAndExits() {
    UiSession ui({}, true, /*tray=*/true);
    QVERIFY(ui.StartAndWaitForArrival());
    QMenu* menu = ui.window->Tray()->Menu();
    const QList<QAction*> actions = menu->actions();
    QCOMPARE(actions.size(), 3);
    const char* keys[] = {"MENU_11", "MENU_22", "MENU_33"};
    for (int i = 0; i < 3; ++i) QCOMPARE(actions[i]->text(), QString::fromStdString(ReadLanguageKey(ui.paths, keys[i])));
    QVERIFY(actions[0]->font().bold());
    ui.window->hide();
    actions[0]->trigger();
    QTRY_VERIFY(ui.window->isVisible());
    actions[1]->trigger();
    QVERIFY(ui.window->About() != nullptr);
    QSignalSpy exits(ui.window.get(), &CKeyvaneDlg::exitRequested);
    actions[2]->trigger();
    QCOMPARE(exits.count(), 1);
    QVERIFY(!ui.window->isVisible());
    QVERIFY(!ui.window->Tray()->Present());
    QVERIFY(ui.window->About() == nullptr || !ui.window->About()->isVisible());
  }
};

QTEST_MAIN(TestMainTray)
#include "test_main_tray.moc"
