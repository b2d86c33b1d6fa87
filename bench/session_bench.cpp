// The configuration path against a keyboard that takes 1 ms for every exchange: from the keyboard's
// arrival to the working set loaded, and one full Apply. Each is reported beside two floors.
//
// The nominal floor ("floor_ms") is the number of exchanges × 1 ms plus the fixed 10 ms pause before
// every end of a write group: what the work would take if every answer were read the moment it
// became readable. No client reaches it: a reader waiting for an answer due in 1 ms is woken by the
// kernel some tens to hundreds of microseconds late (more on a virtual machine), at every exchange.
// "ratio_to_floor" and "software_share" (the part of the time above that floor) are kept against it
// so figures stay comparable from run to run.
//
// The measured floor ("measured_floor_ms") is what the protocol itself costs on this machine, now:
// the very requests the utility sent, replayed on a fresh simulated keyboard in the same state by the
// barest client (the vendor interface opened directly, write a request, read its answer, the same
// 10 ms pause before each end of a write group). Each replay runs right after the work it copies,
// so the machine's load weighs on both alike. "ratio_to_measured_floor" and
// "measured_software_share" say what the utility adds beyond that: its own code, locks, system
// calls and file work on the path the user waits on.

#include <benchmark/benchmark.h>

#include <sys/prctl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "keyboard_data/key_codes.h"
#include "keyboard_data/profile_set.h"
#include "session/keyvane_session.h"
#include "simulator/simulated_keyboard.h"

#include "protocol_floor.h"

namespace keyvane {
namespace {

constexpr int kLatencyMs = 1;  // the keyboard's answer time in the benchmarks with a floor
constexpr double kEndWritePauseMs = 10.0;
// Enough trace entries for every report of one arrival or Apply.
constexpr size_t kTraceEntries = 4096;

class QuietPrompt : public Prompt {
 public:
  void Message(const std::string&) override {}
  bool AskYesNo(const std::string&) override { return false; }
};

// The floor of a piece of work: one latency per exchange and the fixed pause before every end of a
// write group.
struct Counts {
  explicit Counts(const SimulatedKeyboard& keyboard)
      : exchanges(keyboard.RequestCount()), groups(keyboard.WriteGroups().completed) {}
  uint64_t exchanges;
  uint64_t groups;
};

// What the keyboard saw of a piece of work, taken the moment the work ended: its nominal floor and
// the requests it was sent, in order.
struct WorkSeen {
  WorkSeen(const SimulatedKeyboard& keyboard, const Counts& before)
      : requests(RecordedRequests(keyboard)) {
    const Counts after(keyboard);
    exchanges = after.exchanges - before.exchanges;
    floorMs = static_cast<double>(exchanges) * kLatencyMs +
              static_cast<double>(after.groups - before.groups) * kEndWritePauseMs;
  }
  uint64_t exchanges = 0;
  double floorMs = 0;
  std::vector<RecordedRequest> requests;
};

// Says when an arrival's work is done: the lighting is shown last.
class ArrivalWindow : public NoWindow {
 public:
  void ShowLighting() override {
    std::lock_guard<std::mutex> lock(mutex);
    arrived = true;
    changed.notify_all();
  }
  void WaitForArrival() {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [this] { return arrived; });
  }

  std::mutex mutex;
  std::condition_variable changed;
  bool arrived = false;
};

struct BenchSession {
  explicit BenchSession(const KeyboardModel& model) : keyboard(model) {
    // The simulated keyboard's answers become readable at a time, and the kernel may wake a timed
    // wait up to 50 µs late; a real keyboard's answer wakes the reader by its arrival. Without the
    // slack (inherited by the watcher threads) the floor is the simulator's latency alone.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    keyboard.SetTraceLimit(0);
    char pattern[] = "/tmp/keyvane-bench-XXXXXX";
    folder = mkdtemp(pattern);
    AppPaths paths;
    paths.documentsFolder = folder + "/";
    paths.userSkinFolder = folder + "/Skins/";
    // A normal start: started in the tray the watcher would first pause 10 ms on purpose.
    session = std::make_unique<KeyvaneSession>(keyboard, paths, LanguageTexts(), window, executor, prompt, writer);
  }
  ~BenchSession() {
    session.reset();
    std::error_code ignored;  // a benchmark's scratch folder
    std::filesystem::remove_all(folder, ignored);
  }

  SimulatedKeyboard keyboard;
  std::string folder;
  QuietPrompt prompt;
  FileWriter writer;
  ArrivalWindow window;
  DirectExecutor executor;
  std::unique_ptr<KeyvaneSession> session;
};

// Totals of a benchmark's iterations: the measured work and both of its floors.
struct Totals {
  double workMs = 0;
  double floorMs = 0;
  double measuredFloorMs = 0;
};

void Report(benchmark::State& state, const Totals& totals) {
  const double iterations = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = totals.floorMs / iterations;
  state.counters["ratio_to_floor"] = totals.workMs / totals.floorMs;
  state.counters["software_share"] = (totals.workMs - totals.floorMs) / totals.workMs;
  state.counters["measured_floor_ms"] = totals.measuredFloorMs / iterations;
  state.counters["ratio_to_measured_floor"] = totals.workMs / totals.measuredFloorMs;
  state.counters["measured_software_share"] = (totals.workMs - totals.measuredFloorMs) / totals.workMs;
}

// Adds a piece of work's nominal floor, and the bare client's time for the requests it sent —
// replayed on a fresh keyboard holding `memory`, the memory the work began with — to the measured
// floor; false (and the benchmark stops) when the trace missed a request or the replay failed. The
// replay runs outside the benchmark's timing, so the CPU column stays the utility's alone.
bool AddFloors(benchmark::State& state, const WorkSeen& work, const SimMemory& memory, bool timeOpen,
               Totals& totals) {
  if (work.requests.size() != work.exchanges) {
    state.SkipWithError("the trace does not hold every request of the work");
    return false;
  }
  state.PauseTiming();
  double ms = -1;
  {
    SimulatedKeyboard replay(memory.model);
    replay.SetTraceLimit(0);
    replay.SetLatencyMs(kLatencyMs);
    if (replay.SetMemory(memory)) ms = ReplayMs(replay, work.requests, timeOpen);
  }
  state.ResumeTiming();
  if (ms < 0) {
    state.SkipWithError("the bare client's replay failed");
    return false;
  }
  totals.floorMs += work.floorMs;
  totals.measuredFloorMs += ms;
  return true;
}

void BM_ArrivalToWorkingSetLoaded(benchmark::State& state) {
  const KeyboardModel& model = kAcceptedKeyboards[state.range(0)];
  Totals totals;
  for (auto _ : state) {
    BenchSession bench(model);
    bench.keyboard.SetLatencyMs(kLatencyMs);
    bench.keyboard.SetTraceLimit(kTraceEntries);
    const SimMemory memory = bench.keyboard.Memory();
    const Counts before(bench.keyboard);
    const auto start = std::chrono::steady_clock::now();
    bench.session->StartWatchers();
    bench.window.WaitForArrival();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    totals.workMs += ms;
    const WorkSeen work(bench.keyboard, before);
    bench.session->StopWatchers();

    // The arrival began with nothing open, so the bare client's open is part of its time.
    if (!AddFloors(state, work, memory, true, totals)) break;
  }
  Report(state, totals);
}
BENCHMARK(BM_ArrivalToWorkingSetLoaded)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Apply(benchmark::State& state) {
  const KeyboardModel& model = kAcceptedKeyboards[state.range(0)];
  BenchSession bench(model);
  bench.session->StartWatchers();
  bench.window.WaitForArrival();
  bench.session->StopWatchers();
  bench.keyboard.SetLatencyMs(kLatencyMs);
  bench.keyboard.SetTraceLimit(kTraceEntries);
  Totals totals;
  int round = 0;
  for (auto _ : state) {
    bench.session->Profiles().AssignKey(0, IndexOfCode(0x1E), AssignmentKind::kSingleKey, 0,
                                        (++round % 2) ? 0x30 : 0x31);
    bench.session->Profiles().MarkModified();
    const SimMemory memory = bench.keyboard.Memory();
    bench.keyboard.ClearTrace();
    const Counts before(bench.keyboard);
    const auto start = std::chrono::steady_clock::now();
    if (!bench.session->Profiles().Apply()) state.SkipWithError("apply failed");
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    totals.workMs += ms;
    // The utility held the interface open already; so does the bare client, outside its time.
    if (!AddFloors(state, WorkSeen(bench.keyboard, before), memory, false, totals)) break;
  }
  Report(state, totals);
}
BENCHMARK(BM_Apply)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The same Apply against a keyboard that answers at once: what remains is the utility's own work
// (encoding, the durable save of the working file) and the fixed pause.
void BM_ApplyInstantKeyboard(benchmark::State& state) {
  BenchSession bench(kAcceptedKeyboards[0]);
  bench.session->StartWatchers();
  bench.window.WaitForArrival();
  bench.session->StopWatchers();
  int round = 0;
  for (auto _ : state) {
    bench.session->Profiles().AssignKey(0, IndexOfCode(0x1E), AssignmentKind::kSingleKey, 0,
                                        (++round % 2) ? 0x30 : 0x31);
    bench.session->Profiles().MarkModified();
    if (!bench.session->Profiles().Apply()) state.SkipWithError("apply failed");
  }
}
BENCHMARK(BM_ApplyInstantKeyboard)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace keyvane
