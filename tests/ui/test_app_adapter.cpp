// The adapter's executor: work from other threads runs on the GUI thread, and a shutdown releases
// a watcher that waits for a GUI thread no longer handling events.
#include <QTest>
#include <QThread>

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

  void fileFiltersTakeQtsForm() {
    QCOMPARE(keyvane::QtFileFilter("(*.fwc)|*.fwc|(*.*)|*.*||"), QStringLiteral("(*.fwc) (*.fwc);;(*.*) (*.*)"));
  }
};

QTEST_MAIN(TestAppAdapter)
#include "test_app_adapter.moc"
