// One running copy per user, with real keyvane processes on the simulated keyboard: a second start
// hands 'OPEN' to the first and ends, "/Kill" (in any letter case, also after "/Start") ends the
// first, which closes its named events on the way out.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Every copy is a real program process started with --simulate, and each test waits on it through
// the files it leaves in the runtime folder or under /dev/shm.
class TestAppInstance : public QObject {
  Q_OBJECT

 private:
  // Made once for the whole test object, so the processes of every test share the same home,
  // runtime and config folders.
  QTemporaryDir home_;

  QString Runtime() const { return home_.path() + "/run"; }

  // Returns as soon as the start is requested, without waiting. The caller owns the QProcess, and
  // destroying one that still runs kills it.
  std::unique_ptr<QProcess> Start(const QStringList& arguments) {
    auto process = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home_.path());
    env.insert("XDG_RUNTIME_DIR", Runtime());
    env.insert("XDG_CONFIG_HOME", home_.path() + "/config");
    // The offscreen platform lets the window program run with no display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process->setProcessEnvironment(env);
    // The child's error output goes straight to the test's own, while its standard output stays
    // with the QProcess.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start(KEYVANE_PROGRAM, QStringList{"--simulate"} + arguments);
    return process;
  }

  // The first copy listens once it holds the lock.
  bool Listening() const { return !QDir(Runtime()).entryList({"*.socket"}, QDir::System | QDir::Files).isEmpty(); }

  // A named POSIX semaphore appears on Linux as /dev/shm/sem.<name>. That path lies outside home_,
  // so it is the same for every test and for any other copy on the machine.
  static bool EventsExist() { return QFile::exists("/dev/shm/sem.Keyvane_Event_Main_01"); }

 private slots:
  // Runs before each test. The runtime folder is kept to the owner only, as XDG_RUNTIME_DIR must
  // be.
  void init() {
    QDir().mkpath(Runtime());
    QFile::setPermissions(Runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }

  void aSecondStartHandsOverAndEnds() {
    auto first = Start({});
    QTRY_VERIFY_WITH_TIMEOUT(Listening(), 10000);
    auto second = Start({});
    QVERIFY(second->waitForFinished(10000));
    QCOMPARE(second->exitStatus(), QProcess::NormalExit);
    QCOMPARE(second->exitCode(), 0);
    QCOMPARE(first->state(), QProcess::Running);
    // Ends the first copy so that it does not outlive the test.
    auto kill = Start({"/Kill"});
    QVERIFY(kill->waitForFinished(10000));
    QVERIFY(first->waitForFinished(10000));
    QCOMPARE(first->exitCode(), 0);
  }

  // The rows vary the prefix ("/" or "--") and the letter case, and also put "/start" before
  // "/kill".
  void killEndsTheFirstCopy_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("/Kill") << QStringList{"/Kill"};
    QTest::newRow("--KILL") << QStringList{"--KILL"};
    QTest::newRow("/start /kill") << QStringList{"/start", "/kill"};
  }

  void killEndsTheFirstCopy() {
    QFETCH(QStringList, arguments);
    auto first = Start({"/Start"});
    QTRY_VERIFY_WITH_TIMEOUT(Listening(), 10000);
    // Both are awaited first so that the last check proves the first copy removed its events, and
    // not that they never appeared.
    QTRY_VERIFY_WITH_TIMEOUT(EventsExist(), 10000);
    auto kill = Start(arguments);
    QVERIFY(kill->waitForFinished(10000));
    QCOMPARE(kill->exitCode(), 0);
    QVERIFY(first->waitForFinished(10000));
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), 0);
    QVERIFY(!EventsExist());  // CloseMainWindow closed them
  }

  // With no first copy to end, "/kill" goes on as an ordinary first copy. A later "/Kill" must
  // then end it.
  void killWithoutARunningCopyStartsNormally() {
    auto lone = Start({"/kill"});
    QTRY_VERIFY_WITH_TIMEOUT(Listening(), 10000);
    QCOMPARE(lone->state(), QProcess::Running);
    auto kill = Start({"/Kill"});
    QVERIFY(kill->waitForFinished(10000));
    QVERIFY(lone->waitForFinished(10000));
  }
};

QTEST_GUILESS_MAIN(TestAppInstance)
#include "test_app_instance.moc"
