// What the undo history and the page files cost: the memory of the history after typing
// 2000 symbols one at a time (each placement takes a snapshot), the time of one snapshot on
// a page of 2000 and of 10 000 symbols, and the file work of saving and loading twelve
// pages of 800 symbols. Run it from a Release build:
//   build/release/kelvarin-pages-bench [--folder DIR]
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "app/program.h"
#include "pages/page_file.h"
#include "platform/sim/sim_desktop.h"
#include "tools/bench.h"
#include "tools/eval_tool.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kHelp =
    "Usage: kelvarin-pages-bench [--folder DIR]\n"
    "\n"
    "Measures what the undo history and the page files cost, with the program on a\n"
    "headless desktop: the memory of the undo history after 2000 symbols typed one at a\n"
    "time, one Undo or Redo, one snapshot on a page of 2000 and of 10 000 symbols, keeping\n"
    "the recovery file current, and saving and loading twelve pages of 800 symbols (the\n"
    "file work alone, and the whole of it in the program). Build it in Release for figures\n"
    "worth comparing.\n"
    "\n"
    "It writes only in a folder of its own, made inside DIR and removed when it ends,\n"
    "whatever the outcome (stopped by Ctrl+C, a hang-up or a kill other than kill -9, it\n"
    "first ends the step under way): the programs it starts keep their lock and recovery\n"
    "files there, and the page files it saves and loads are there. The folder it is run\n"
    "from and the one of the executable are left as they were. The symbol pictures come\n"
    "from the Simbol/ folder beside the executable; without them it says so and exits with\n"
    "status 1.\n"
    "\n"
    "  --folder DIR  where the bench's folder is made (default: $TMPDIR, else /tmp); the\n"
    "                file figures are those of DIR's file system\n"
    "  --help        this text\n";

// The picture the page file's records name (the rest of them are letters).
constexpr std::string_view kPagePicture = "plus";

// The bench could not do the work it names: said, and nothing more measured.
struct BenchFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The bench's own folder: made fresh inside the parent given, removed whole at the end. Each
// program gets a folder of its own in it, where it finds the pictures through a link, so
// that none starts beside another's recovery file (which it would offer and keep aside).
class WorkFolder {
 public:
  WorkFolder(const std::string& parent, std::string pictures) : pictures_(std::move(pictures)) {
    std::string pattern = (fs::path(parent) / "kelvarin-pages-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
      throw BenchFailure("cannot make a folder in " + parent + ": " + std::strerror(errno));
    path_ = pattern;
  }
  WorkFolder(const WorkFolder&) = delete;
  WorkFolder& operator=(const WorkFolder&) = delete;
  ~WorkFolder() { removeAll(); }

  const std::string& path() const { return path_; }

  // A new, empty program folder, its Simbol/ a link to the pictures beside the executable.
  std::string programFolder() {
    const fs::path folder = fs::path(path_) / ("program-" + std::to_string(++programs_));
    std::error_code e;
    fs::create_directory(folder, e);
    if (!e) fs::create_directory_symlink(pictures_, folder / "Simbol", e);
    if (e) throw BenchFailure("cannot prepare " + folder.string() + ": " + e.message());
    return folder.string();
  }

  // Removes the folder and all in it (a link is removed, never followed). Empty when it is
  // gone, else what stood in the way.
  std::string removeAll() {
    if (path_.empty()) return {};
    std::error_code e;
    fs::remove_all(path_, e);
    if (e) return path_ + ": " + e.message();
    path_.clear();
    return {};
  }

 private:
  std::string path_;
  std::string pictures_;
  int programs_ = 0;
};

// Ctrl+C, a hang-up or a kill would leave the bench's folder behind: while the bench runs
// they wait, it stops at the end of the step under way, removes its folder, and then they
// take effect as they would have.
class HeldSignals {
 public:
  HeldSignals() {
    sigemptyset(&set_);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&set_, s);
    pthread_sigmask(SIG_BLOCK, &set_, nullptr);
  }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;
  ~HeldSignals() { pthread_sigmask(SIG_UNBLOCK, &set_, nullptr); }

  void stopIfAsked() const {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
      if (sigismember(&set_, s) && sigismember(&pending, s))
        throw BenchFailure(std::string("stopped by ") + strsignal(s) + ": the rest not measured");
  }

 private:
  sigset_t set_;
};

long rssKiB() {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

struct Desk {
  explicit Desk(const std::string& folder) : files(folder) {
    p = std::make_unique<kel::Program>(host.desktop, files, host.scheduler);
    p->start();
    host.advance(1000);
  }
  // n symbols typed on the page, 60 to a line, each with its after-placement step (and so
  // its snapshot) when `snapshots` says so.
  void type(int n, bool snapshots) {
    for (int i = 0; i < n; ++i) {
      p->PointerX = 300 + (i % 60) * 15;
      p->PointerY = 200 + (i / 60) * 40;
      p->surface.PlaceTextSymbol(std::string(1, static_cast<char>('a' + i % 26)), 24, false);
      if (snapshots) host.advance(30);
    }
    host.advance(30);
    if (p->SymbolCount != n)
      throw BenchFailure("typed " + std::to_string(n) + " symbols, the page holds " +
                         std::to_string(p->SymbolCount));
  }
  kel::SimHost host;
  kel::LocalFiles files;
  std::unique_ptr<kel::Program> p;
};

template <class F>
double bestMs(int rounds, F f) {
  double best = 1e300;
  for (int r = 0; r < rounds; ++r) {
    const auto t0 = Clock::now();
    f();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
  }
  return best;
}

// One snapshot of the page as it stands, over many snapshots (the history full or not).
double snapshotMicroseconds(Desk& d, int snapshots) {
  const auto t0 = Clock::now();
  for (int i = 0; i < snapshots; ++i) {
    // One symbol moves a twip each time, as an edit changes something.
    kel::Label& l = d.p->Form1.Label3[1 + i % d.p->SymbolCount];
    l.Left = l.Left + 1;
    d.p->pages.SaveUndoSnapshot();
  }
  return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / snapshots;
}

// The records a page file at `path` holds; none when it is missing or no page file.
size_t pageFileRecords(kel::Files& files, const std::string& path) {
  const kel::FileRead f = files.read(path, kel::kMaxPageFileBytes);
  if (f.outcome != kel::ReadOutcome::Read) return 0;
  const auto decoded = kel::decodePageFileBytes(f.content);
  if (!decoded) return 0;
  const auto records = kel::parsePageFile(*decoded);
  return records ? records->size() : 0;
}

void run(WorkFolder& work, const HeldSignals& signals) {
  {
    const long before = rssKiB();
    Desk d(work.programFolder());
    const long started = rssKiB();
    d.type(2000, true);
    const long after = rssKiB();
    std::printf("typing 2000 symbols, a snapshot each (%d snapshots):\n", d.p->UndoIndex);
    std::printf("  RSS %ld KiB before the program, %ld KiB started, %ld KiB after typing\n", before,
                started, after);
    std::printf("  the history holds %.2f MiB\n",
                d.p->pages.undoHistory().memoryBytes() / 1048576.0);
    const auto t0 = Clock::now();
    for (int i = 0; i < 100; ++i) d.p->pages.Command69_Click();
    for (int i = 0; i < 100; ++i) d.p->pages.Command70_Click();
    std::printf("  one Undo or Redo on that page: %.1f us\n",
                std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / 200);
  }

  for (int n : {2000, 10000}) {
    signals.stopIfAsked();
    Desk d(work.programFolder());
    d.type(n, false);
    const double first = snapshotMicroseconds(d, 2000);
    const double full = snapshotMicroseconds(d, 10000);  // past 10 000: the oldest goes
    std::printf(
        "one snapshot on a page of %d symbols: %.1f us (history filling), %.1f us "
        "(history full); history %.2f MiB\n",
        n, first, full, d.p->pages.undoHistory().memoryBytes() / 1048576.0);
  }

  // The recovery file kept current: what the window's thread spends at the tick that hands
  // the pages over (their text built, compared with what the file holds, handed to the
  // writer), and the write itself on the writer's thread.
  for (int n : {2000, 10000}) {
    signals.stopIfAsked();
    const std::string folder = work.programFolder();
    Desk d(folder);
    d.type(n, false);
    double tick = 1e300, write = 1e300;
    for (int round = 0; round < 5; ++round) {
      kel::Label& l = d.p->Form1.Label3[1 + round];
      l.Left = l.Left + 1;  // a change, then the quiet seconds the keeper waits for
      for (int second = 0; second < kel::kRecoveryQuietSeconds; ++second)
        d.p->pages.TimerRecovery_Timer();
      auto t0 = Clock::now();
      d.p->pages.TimerRecovery_Timer();
      tick = std::min(tick, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
      t0 = Clock::now();
      d.p->pages.FinishRecoveryWrites();
      write = std::min(write, std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    // The figures are those of a write only if the file was written.
    std::error_code e;
    if (fs::file_size(fs::path(folder) / "Recovery.txt", e) == 0 || e)
      throw BenchFailure("the recovery file of a page of " + std::to_string(n) +
                         " symbols was not written in " + folder);
    std::printf(
        "keeping the recovery file of a page of %d symbols: %.2f ms on the window's thread, "
        "%.1f ms writing on its own\n",
        n, tick, write);
    const auto t0 = Clock::now();
    for (int i = 0; i < 1000; ++i) d.p->pages.TimerRecovery_Timer();
    std::printf("  an idle tick of the keeper: %.3f us\n",
                std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / 1000);
  }

  {
    signals.stopIfAsked();
    // Twelve pages of 800 symbols: text and pictures, as a page file holds them.
    constexpr int kPages = 12, kPerPage = 800;
    std::string text;
    for (int page = 1; page <= kPages; ++page)
      for (int i = 0; i < kPerPage; ++i) {
        kel::PageFileRecord r;
        r.page = page;
        r.picture = i % 4 == 3;
        r.what =
            r.picture ? std::string(kPagePicture) : std::string(1, static_cast<char>('a' + i % 26));
        r.left = 300 + (i % 40) * 225.5;
        r.middle = 600 + (i / 40) * 600 + 0.5;
        r.size = r.picture ? 300 : 24;
        kel::appendPageFileRecord(text, r);
      }
    const size_t wanted = size_t{kPages} * kPerPage;
    kel::LocalFiles files(work.path());
    const std::string path = kel::joinPath(work.path(), "pages-bench.txt");
    const auto records = kel::parsePageFile(text);
    const double save = bestMs(5, [&] {
      std::string out;
      for (const kel::PageFileRecord& r : *records) kel::appendPageFileRecord(out, r);
      files.replaceContent(path, out);
    });
    size_t count = 0;
    const double load = bestMs(5, [&] { count = pageFileRecords(files, path); });
    if (count != wanted)
      throw BenchFailure("the page file in " + work.path() + " holds " + std::to_string(count) +
                         " of its " + std::to_string(wanted) + " records");
    std::printf("twelve pages of 800 symbols (%zu records, %zu bytes):\n", count, text.size());
    std::printf("  save, file work (format every record, write, flush, rename): %.1f ms\n", save);
    std::printf("  load, file work (read, decode, check every record): %.1f ms\n", load);

    // The whole of it in the program: placing every record, and the save walk over pages.
    signals.stopIfAsked();
    Desk d(work.programFolder());
    d.files.replaceContent(path, text);
    d.host.desktop.fileDialogAnswers.push_back(kel::FileDialogChoice{path, 1});
    d.host.desktop.messageBoxAnswers.push_back(kel::msgbox::Ok);
    auto t0 = Clock::now();
    d.p->pages.Command16_Click();
    d.host.advance(12500);
    const double loaded = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    if (d.p->SymbolCount != static_cast<int>(wanted))
      throw BenchFailure("loading the page file placed " + std::to_string(d.p->SymbolCount) +
                         " of its " + std::to_string(wanted) + " symbols");
    std::printf("  loading it in the program, all twelve pages placed: %.1f ms (%d symbols)\n",
                loaded, d.p->SymbolCount);
    // Saved to a name that holds nothing yet, so the file there afterwards is the save's.
    const std::string saved = kel::joinPath(work.path(), "pages-bench-saved.txt");
    d.host.desktop.fileDialogAnswers.push_back(kel::FileDialogChoice{saved, 1});
    t0 = Clock::now();
    d.p->pages.Command15_Click();
    d.host.advance(13 * 50 + 50);
    const double savedMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    const size_t savedRecords = pageFileRecords(d.files, saved);
    if (savedRecords != wanted)
      throw BenchFailure("saving in the program wrote " + std::to_string(savedRecords) +
                         " of the " + std::to_string(wanted) + " records");
    std::printf("  saving it in the program, the walk over the pages included: %.1f ms\n", savedMs);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string parent;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (a == "--folder" && i + 1 < argc && argv[i + 1][0] != '\0') {
      parent = argv[++i];
      continue;
    }
    if (a == "--folder")
      std::fprintf(stderr, "kelvarin-pages-bench: --folder needs a folder\n\n%s", kHelp);
    else
      std::fprintf(stderr, "kelvarin-pages-bench: unknown argument %s\n\n%s", argv[i], kHelp);
    return kel::tools::kBenchUsage;
  }

  const std::string executable = kel::tools::executableFolder();
  const std::string_view pictures[] = {kPagePicture};
  const std::string missing = kel::tools::missingPictures(executable, pictures);
  if (!missing.empty()) {
    std::fprintf(stderr,
                 "kelvarin-pages-bench: the symbol pictures are not beside the executable "
                 "(%s/Simbol/ lacks %s): nothing measured\n",
                 executable.c_str(), missing.c_str());
    return kel::tools::kBenchFailed;
  }
  if (parent.empty()) {
    std::error_code e;
    parent = fs::temp_directory_path(e).string();
    if (e) parent = "/tmp";
  }

  const HeldSignals signals;
  try {
    WorkFolder work(parent, fs::absolute(fs::path(executable) / "Simbol").string());
    run(work, signals);
    const std::string left = work.removeAll();
    if (!left.empty()) throw BenchFailure("cannot remove the bench's folder " + left);
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "kelvarin-pages-bench: %s\n", e.what());
    return kel::tools::kBenchFailed;
  }
  return 0;
}
