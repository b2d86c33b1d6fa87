// The adapter's executor: work from other threads runs on the GUI thread, and a shutdown releases
// a watcher that waits for a GUI thread no longer handling events.
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

#include "ui/app/window_adapter.h"

using keyvane::WindowAdapter;

class TestAppAdapter : public QObject {
  Q_OBJECT

 private slots:
  void runAndWaitFromAnotherThreadRunsOnTheGuiThread() {
    WindowAdapter adapter("Keyvane");
    std::atomic<bool> done{false};
    QThread* ranOn = nullptr;
    std::thread worker([&] {
      adapter.RunAndWait([&] { ranOn = QThread::currentThread(); });
      done = true;
    });
    QTRY_VERIFY(done.load());
    worker.join();
    QCOMPARE(ranOn, QThread::currentThread());
  }

  void runAndWaitOnTheGuiThreadRunsAtOnce() {
    WindowAdapter adapter("Keyvane");
    bool ran = false;
    adapter.RunAndWait([&] { ran = true; });
    QVERIFY(ran);
  }

  void stopRunningReleasesAWaitingThreadWithoutRunningItsWork() {
    WindowAdapter adapter("Keyvane");
    std::atomic<bool> waiting{false}, returned{false}, ran{false};
    std::thread worker([&] {
      waiting = true;
      adapter.RunAndWait([&] { ran = true; });
      returned = true;
    });
    // The GUI thread does not handle events here, as during shutdown.
    while (!waiting) std::this_thread::yield();
    adapter.StopRunning();
    worker.join();
    QVERIFY(returned.load());
    QCoreApplication::processEvents();
    QVERIFY(!ran.load());
    // Later calls and posts do nothing.
    adapter.Post([&] { ran = true; });
    std::thread late([&] { adapter.RunAndWait([&] { ran = true; }); });
    late.join();
    QCoreApplication::processEvents();
    QVERIFY(!ran.load());
  }

  void postedWorkRunsLaterOnTheGuiThread() {
    WindowAdapter adapter("Keyvane");
    bool ran = false;
    adapter.Post([&] { ran = true; });
    QVERIFY(!ran);
    QTRY_VERIFY(ran);
  }

  // An Apply downloads on a thread of its own: its messages return at once there, and the box is
  // shown by the GUI thread.
  void aMessageFromAnotherThreadIsShownByTheGuiThreadWithoutWaiting() {
    WindowAdapter adapter("Keyvane");
    std::thread worker([&] { adapter.Message("The keyboard did not answer."); });
    worker.join();  // returned while the GUI thread handled nothing
    QString shown;
    QThread* shownOn = nullptr;
    QTimer closer;  // the box is modal: it is read and closed from inside its own loop
    closer.setInterval(10);
    connect(&closer, &QTimer::timeout, [&] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        shown = box->text();
        shownOn = QThread::currentThread();
        box->accept();
      }
    });
    closer.start();
    QTRY_COMPARE(shown, QStringLiteral("The keyboard did not answer."));
    QCOMPARE(shownOn, QThread::currentThread());
  }

  void fileFiltersTakeQtsForm() {
    QCOMPARE(keyvane::QtFileFilter("(*.fwc)|*.fwc|(*.*)|*.*||"), QStringLiteral("(*.fwc) (*.fwc);;(*.*) (*.*)"));
  }
};

QTEST_MAIN(TestAppAdapter)
#include "test_app_adapter.moc"
