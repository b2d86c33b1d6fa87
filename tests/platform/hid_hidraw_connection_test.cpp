/*
 * Drives HidrawConnection over a socket pair that plays the hidraw node, covering reads, writes,
 * cancels, time-outs, unplugs, report-id handling, input filtering and signal interruptions.
 * FakeNode hands one socket end to the connection and keeps the other as the device, so a test can
 * send reports, receive what was written, fill the send queue or close the device end to unplug.
 * ReadOnce and WriteOnce wrap single calls, and their preset counts show whether the connection
 * overwrote them. CancelEvent is shared between a test and the call it ends, and several cases
 * check whether a wait consumed its signal.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/hid/cancel_event.h"
#include "platform/hid/hidraw_connection.h"

namespace keyvane {
namespace {

using Bytes = std::vector<uint8_t>;

// With numbered reports the first byte of each report is its report id, and reads pass it through
// unchanged.
HidrawInterface NumberedInterface() {
  HidrawInterface iface;
  iface.attributes = {0x0C45, 0x652F, 0x0105};
  iface.numberedReports = true;
  return iface;
}

// A SOCK_SEQPACKET socket pair standing in for a hidraw node: one report per packet, and closing
// the device's end is an unplug.
class FakeNode {
 public:
  // nonBlocking puts O_NONBLOCK on the host end, the end the connection uses. Only the write
  // time-out case asks for it.
  explicit FakeNode(HidrawInterface iface = NumberedInterface(), bool nonBlocking = false) {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds), 0);
    if (nonBlocking) fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) | O_NONBLOCK);
    host_ = fds[0];
    device_ = fds[1];
    connection_ = std::make_unique<HidrawConnection>(fds[0], std::move(iface));
  }
  // Closing the device end on destruction means no test leaves a live peer behind.
  ~FakeNode() { Unplug(); }

  HidrawConnection& Connection() { return *connection_; }
  void Send(const Bytes& report) {
    ASSERT_EQ(write(device_, report.data(), report.size()), static_cast<ssize_t>(report.size()));
  }
  Bytes Receive() {
    Bytes report(256);
    // SOCK_SEQPACKET hands over one whole packet per read, so each call returns exactly one
    // written report, up to 256 bytes. An error or end of stream gives an empty vector.
    const ssize_t got = read(device_, report.data(), report.size());
    report.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return report;
  }
  void Unplug() {
    // Setting device_ to -1 keeps the destructor from closing an end that a test has already
    // unplugged.
    if (device_ >= 0) close(device_);
    device_ = -1;
  }
  // Fills the host's send queue so the next write has to wait.
  void FillSendQueue() {
    const Bytes report(64, 4);
    // The device side never reads these 64-byte packets, so they pile up until send fails with
    // MSG_DONTWAIT. MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE during the loop.
    while (send(host_, report.data(), report.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0) {
    }
  }

 private:
  int host_ = -1;
  int device_ = -1;
  std::unique_ptr<HidrawConnection> connection_;
};

struct ReadOutcome {
  HidIoStatus status;
  Bytes report;
};

ReadOutcome ReadOnce(HidrawConnection& connection, CancelEvent& cancel, int timeoutMs,
                     size_t room = 64) {
  // The 0xEE fill and the preset count of 99 make sure Read sets the count itself. A failed read
  // must leave it at 0, or resize would show 99 bytes of filler.
  Bytes buffer(room, 0xEE);
  size_t got = 99;
  const HidIoStatus status = connection.Read(buffer.data(), buffer.size(), &got, timeoutMs, cancel);
  buffer.resize(got);
  return {status, buffer};
}

TEST(HidrawConnection, ReadOutcomes) {
  // A 64-byte report with id 4 in its first byte.
  Bytes command(64, 0);
  command[0] = 4;
  command[3] = 0x21;
  struct Case {
    const char* name;
    void (*prepare)(FakeNode&, CancelEvent&, const Bytes&);
    HidIoStatus status;
    bool delivers;
  };
  // "cancel wins over data": when a report and a cancel are both pending, Cancelled is expected.
  // "report before unplug": a report queued before the hang-up is still delivered.
  const Case cases[] = {
      {"report waiting", [](FakeNode& n, CancelEvent&, const Bytes& r) { n.Send(r); }, HidIoStatus::Done, true},
      {"nothing arrives", [](FakeNode&, CancelEvent&, const Bytes&) {}, HidIoStatus::TimedOut, false},
      {"cancelled", [](FakeNode&, CancelEvent& c, const Bytes&) { c.Signal(); }, HidIoStatus::Cancelled, false},
      {"cancel wins over data", [](FakeNode& n, CancelEvent& c, const Bytes& r) { n.Send(r); c.Signal(); }, HidIoStatus::Cancelled, false},
      {"unplugged", [](FakeNode& n, CancelEvent&, const Bytes&) { n.Unplug(); }, HidIoStatus::Gone, false},
      {"report before unplug", [](FakeNode& n, CancelEvent&, const Bytes& r) { n.Send(r); n.Unplug(); }, HidIoStatus::Done, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeNode node;
    CancelEvent cancel;
    c.prepare(node, cancel, command);
    // A 20 ms time-out keeps the "nothing arrives" case short.
    const ReadOutcome outcome = ReadOnce(node.Connection(), cancel, 20);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.report, c.delivers ? command : Bytes{});
    // The cancel signal is consumed by the wait it ended.
    EXPECT_FALSE(cancel.Consume());
  }
}

TEST(HidrawConnection, UnpluggedAfterTheLastReportReadsAsGone) {
  FakeNode node;
  CancelEvent cancel;
  node.Send({4, 1, 2});
  node.Unplug();
  // Timeout -1 waits without limit. The second read must still return Gone rather than block,
  // because the device end is closed and the queue is empty.
  EXPECT_EQ(ReadOnce(node.Connection(), cancel, -1).status, HidIoStatus::Done);
  EXPECT_EQ(ReadOnce(node.Connection(), cancel, -1).status, HidIoStatus::Gone);
}

TEST(HidrawConnection, ReportsWithoutIdsGetALeadingZero) {
  HidrawInterface iface = NumberedInterface();
  // Without report ids the connection prepends a 0 byte. The 3-byte report {02 00 04} comes out as
  // 4 bytes, and a 2-byte buffer gets only {00 02}.
  iface.numberedReports = false;
  FakeNode node(iface);
  CancelEvent cancel;
  node.Send({0x02, 0x00, 0x04});
  EXPECT_EQ(ReadOnce(node.Connection(), cancel, 20).report, (Bytes{0x00, 0x02, 0x00, 0x04}));
  // A buffer shorter than the report gets its start.
  node.Send({0x02, 0x00, 0x04});
  EXPECT_EQ(ReadOnce(node.Connection(), cancel, 20, 2).report, (Bytes{0x00, 0x02}));
}

TEST(HidrawConnection, OnlyReportsOfItsOwnCollectionAreHandedOut) {
  HidrawInterface iface = NumberedInterface();
  iface.filterInputReports = true;
  // Only report id 3 belongs to this collection. Report 2 is dropped without being returned, so a
  // read that sees only report 2 times out.
  iface.inputReportIds = {3};
  FakeNode node(iface);
  CancelEvent cancel;
  node.Send({2, 0x01});
  node.Send({3, 0xE9, 0x00, 0x00, 0x00});
  EXPECT_EQ(ReadOnce(node.Connection(), cancel, 20).report, (Bytes{3, 0xE9, 0x00, 0x00, 0x00}));
  node.Send({2, 0x04});
  EXPECT_EQ(ReadOnce(node.Connection(), cancel, 20).status, HidIoStatus::TimedOut);
}

HidIoStatus WriteOnce(FakeNode& node, const Bytes& report, size_t* put, int timeoutMs,
                      CancelEvent& cancel) {
  return node.Connection().Write(report.data(), report.size(), put, timeoutMs, cancel);
}

TEST(HidrawConnection, WriteOutcomes) {
  const Bytes command = {4, 0x00, 0x00, 0x21};
  CancelEvent cancel;
  {
    FakeNode node;
    size_t put = 0;
    EXPECT_EQ(WriteOnce(node, command, &put, 20, cancel), HidIoStatus::Done);
    // put counts the bytes written, and the device end receives the report unchanged.
    EXPECT_EQ(put, command.size());
    EXPECT_EQ(node.Receive(), command);
  }
  {
    // The queue is already full, so the write cannot finish within 20 ms. The preset put of 99
    // shows that a timed-out write resets it to 0.
    FakeNode node(NumberedInterface(), true);
    node.FillSendQueue();
    size_t put = 99;
    EXPECT_EQ(WriteOnce(node, command, &put, 20, cancel), HidIoStatus::TimedOut);
    EXPECT_EQ(put, 0u);
    cancel.Signal();
    // With timeout -1 only the cancel can end this write. The block after this one expects Gone
    // from the same CancelEvent, so Write has to consume the signal here.
    EXPECT_EQ(WriteOnce(node, command, &put, -1, cancel), HidIoStatus::Cancelled);
  }
  {
    FakeNode node;
    node.Unplug();
    size_t put = 99;
    // Without MSG_NOSIGNAL this would end the test process with SIGPIPE.
    EXPECT_EQ(WriteOnce(node, command, &put, 20, cancel), HidIoStatus::Gone);
    EXPECT_EQ(put, 0u);
  }
}

TEST(HidrawConnection, AttributesOnlyConnectionMovesNoReports) {
  // An fd of -1 gives a connection that carries attributes only: Read and Write return Failed with
  // a count of 0, while Attributes still answers.
  HidrawConnection connection(-1, NumberedInterface());
  CancelEvent cancel;
  uint8_t report[4] = {4, 0, 0, 0};
  size_t count = 99;
  EXPECT_EQ(connection.Read(report, sizeof report, &count, 0, cancel), HidIoStatus::Failed);
  EXPECT_EQ(connection.Write(report, sizeof report, &count, 0, cancel), HidIoStatus::Failed);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(connection.Attributes().productId, 0x652F);
}

TEST(HidrawConnection, CancelFromAnotherThreadEndsAnEndlessRead) {
  FakeNode node;
  CancelEvent cancel;
  // The status starts as Done, so a reader thread that never stored its result would fail the
  // check.
  std::atomic<HidIoStatus> status{HidIoStatus::Done};
  std::thread reader([&] { status = ReadOnce(node.Connection(), cancel, -1).status; });
  // The 20 ms pause lets the reader reach its endless wait before the other thread signals.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  cancel.Signal();
  reader.join();
  EXPECT_EQ(status.load(), HidIoStatus::Cancelled);
}

// The device watcher's wait: reports queued for the command reader neither end it nor are taken
// by it; the node hanging up ends it, as does a stop, which stays pending for the other waits.
TEST(HidrawConnection, WaitWhilePresentEndsOnHangUpStopOrTimeOut) {
  {
    FakeNode node;
    CancelEvent stop;
    node.Send({4, 1});
    // The queued report neither ends the wait early nor is taken by it, so only the 20 ms time-out
    // ends it.
    EXPECT_EQ(node.Connection().WaitWhilePresent(20, stop), HidIoStatus::TimedOut);
    EXPECT_EQ(ReadOnce(node.Connection(), stop, 0).report, (Bytes{4, 1})) << "the report is left for the reader";
    stop.Signal();
    // Unlike Read, WaitWhilePresent leaves the stop signal set, so Consume still returns true
    // afterwards.
    EXPECT_EQ(node.Connection().WaitWhilePresent(-1, stop), HidIoStatus::Cancelled);
    EXPECT_TRUE(stop.Consume()) << "the stop stays pending";
  }
  {
    FakeNode node;
    CancelEvent stop;
    std::atomic<HidIoStatus> status{HidIoStatus::Done};
    // The waiter blocks with no time-out, and only the unplug from this thread can end it, with
    // Gone.
    std::thread waiter([&] { status = node.Connection().WaitWhilePresent(-1, stop); });
    node.Unplug();
    waiter.join();
    EXPECT_EQ(status.load(), HidIoStatus::Gone);
  }
  // Without an fd there is nothing to watch, so the wait fails at once instead of blocking.
  HidrawConnection attributesOnly(-1, NumberedInterface());
  CancelEvent stop;
  EXPECT_EQ(attributesOnly.WaitWhilePresent(-1, stop), HidIoStatus::Failed);
}

// The handler does nothing, but installing it replaces SIGUSR1's default action of ending the
// process, so the signal only interrupts the blocking call.
void IgnoreSignal(int) {}

// Signals delivered to the waiting thread interrupt poll() with EINTR: the wait must carry on to
// the report when it has no time-out, and still end at its deadline when it has one.
TEST(HidrawConnection, WaitsResumeAfterSignals) {
  struct sigaction action {};
  action.sa_handler = IgnoreSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: poll() reports every signal
  struct sigaction previous {};
  // The previous action is kept and put back at the end, so other tests see the process's usual
  // SIGUSR1 handling.
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);

  // -1 waits until a report arrives; 60 ms must still end as TimedOut.
  for (const int timeoutMs : {-1, 60}) {
    SCOPED_TRACE(timeoutMs);
    FakeNode node;
    CancelEvent cancel;
    std::atomic<bool> finished{false};
    ReadOutcome outcome{HidIoStatus::Failed, {}};
    std::thread reader([&] {
      outcome = ReadOnce(node.Connection(), cancel, timeoutMs);
      finished = true;
    });
    int signals = 0;
    // A signal goes to the reader about every millisecond until it finishes. If each interruption
    // restarted a full 60 ms wait, the deadline would never come and this loop would not end.
    while (!finished) {
      pthread_kill(reader.native_handle(), SIGUSR1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // The endless read gets its report once it has lived through plenty of signals.
      if (timeoutMs < 0 && ++signals == 50) node.Send({4, 7});
    }
    reader.join();
    if (timeoutMs < 0) {
      EXPECT_EQ(outcome.status, HidIoStatus::Done);
      EXPECT_EQ(outcome.report, (Bytes{4, 7}));
    } else {
      EXPECT_EQ(outcome.status, HidIoStatus::TimedOut);
      EXPECT_TRUE(outcome.report.empty());
    }
  }
  // The saved action is restored.
  sigaction(SIGUSR1, &previous, nullptr);
}

}  // namespace
}  // namespace keyvane
