// One run at a time in a program folder: a second start there says so, brings the running
// one's window up and ends, reading and writing none of the folder's files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "mount_fixture.h"
#include "permissions_fixture.h"
#include "sim_program.h"

namespace kel::test {
namespace {

constexpr const char* kAlreadyRuns = "Програмата вече работи от тази папка: ";

// Another start in the same folder: a desktop, files and timers of its own.
struct SecondRun {
  explicit SecondRun(const SimProgram& first)
      : files(first.folder.path(), first.stateFolder()),
        prog(std::make_unique<Program>(host.desktop, files, host.scheduler)) {}
  SimHost host;
  LocalFiles files;
  std::unique_ptr<Program> prog;
};

struct FileMark {
  std::string content;
  struct timespec modified {};
  bool operator==(const FileMark& o) const {
    return content == o.content && modified.tv_sec == o.modified.tv_sec &&
           modified.tv_nsec == o.modified.tv_nsec;
  }
};

FileMark mark(const TempFolder& folder, const std::string& name) {
  struct stat st {};
  if (::stat(folder.file(name).c_str(), &st) != 0) return {};
  return {folder.read(name), st.st_mtim};
}

TEST(SecondRun, SaysSoRaisesTheFirstAndTouchesNoFileOfTheFolder) {
  SimProgram first;
  first.folder.write("Options.txt", "1013|0|||||1|0|1");
  first.p().start();
  first.host.advance(1000);
  first.p().PointerX = 200;
  first.p().PointerY = 300;
  first.p().surface.PlaceTextSymbol("a", 24, false);
  first.host.advance(100);
  // What a run that ended unasked left, not offered yet to anyone.
  first.folder.write("Recovery.txt", "1|old|1290|900|24|False|");
  const FileMark options = mark(first.folder, "Options.txt");
  const FileMark recovery = mark(first.folder, "Recovery.txt");

  SecondRun second(first);
  second.prog->start();
  second.host.advance(2000);
  EXPECT_TRUE(second.prog->leftToOtherRun());
  EXPECT_TRUE(second.prog->closed());
  ASSERT_EQ(second.host.desktop.messageBoxCalls.size(), 1u);  // no recovery offer, only this
  const auto& box = second.host.desktop.messageBoxCalls.front();
  EXPECT_EQ(box.prompt, kAlreadyRuns + first.folder.path() + "\nПродължете в нейния прозорец.");
  EXPECT_EQ(box.buttons, msgbox::OkOnly | msgbox::Information);
  EXPECT_EQ(box.title, "Formidrel");
  EXPECT_EQ(
      second.host.desktop.raisedProcesses,
      (std::vector<std::pair<long, std::string>>{{static_cast<long>(::getpid()), "Formidrel"}}));
  // Its window never came up, and nothing of the folder was read into it.
  EXPECT_FALSE(second.prog->Form1.Loaded);
  EXPECT_TRUE(second.host.desktop.shownForms().empty());
  EXPECT_EQ(second.prog->HotkeyF8Code, "");
  second.prog->close();
  second.prog.reset();
  EXPECT_EQ(mark(first.folder, "Options.txt"), options);
  EXPECT_EQ(mark(first.folder, "Recovery.txt"), recovery);

  // The first goes on and keeps its own page through its own end.
  EXPECT_FALSE(first.p().closed());
  std::filesystem::remove(first.folder.file("Recovery.txt"));
  first.p().close();
  EXPECT_EQ(first.folder.read("Recovery.txt").rfind("1|a|", 0), 0u);
}

// The real box waits for the user with the event loop running: the timers a window is
// made with run meanwhile unless they were stopped before it. A recovery offer from the
// second start would load or discard the first run's pages.
TEST(SecondRun, NothingOfAWindowRunsWhileItsBoxWaitsForTheUser) {
  SimProgram first;
  first.p().start();
  first.host.advance(1000);
  first.folder.write("Recovery.txt", "1|old|1290|900|24|False|");
  const FileMark recovery = mark(first.folder, "Recovery.txt");

  SecondRun second(first);
  std::vector<SimDesktop::PointerMove> movesWhileOpen;
  second.host.desktop.answerMessageBox = [&](const std::string&, int, const std::string&) {
    second.host.advance(5000);  // the box read for five seconds
    movesWhileOpen = second.host.desktop.pointerMoves;
    return msgbox::Ok;
  };
  second.prog->start();
  second.host.advance(2000);
  EXPECT_TRUE(second.prog->leftToOtherRun());
  EXPECT_EQ(second.host.desktop.messageBoxCalls.size(), 1u);
  EXPECT_TRUE(second.host.desktop.choiceBoxCalls.empty()) << "a recovery offer was shown";
  EXPECT_TRUE(movesWhileOpen.empty()) << "the pointer was taken while the box was open";
  EXPECT_EQ(second.prog->HotkeyF8Code, "");
  second.prog->close();
  second.prog.reset();
  EXPECT_EQ(mark(first.folder, "Recovery.txt"), recovery);
}

TEST(SecondRun, TheFolderIsFreeOnceTheRunHoldingItHasEnded) {
  TempFolder folder, state;
  auto first = std::make_unique<LocalFiles>(folder.path(), state.file("kelvarin"));
  EXPECT_TRUE(first->lockProgramFolder().taken);
  EXPECT_TRUE(first->lockProgramFolder().taken);  // asked again by the run holding it
  {
    LocalFiles early(folder.path(), state.file("kelvarin"));
    const FolderLock held = early.lockProgramFolder();
    EXPECT_FALSE(held.taken);
    EXPECT_EQ(held.holderPid, static_cast<long>(::getpid()));
  }
  // However the run ends (a crash and SIGKILL too), what it held goes with it.
  first.reset();
  LocalFiles later(folder.path(), state.file("kelvarin"));
  EXPECT_TRUE(later.lockProgramFolder().taken);
}

// A folder that may not be written is held through itself; one that may not be read
// either (nor so locked) through a lock file of the user's state folder named after it.
TEST(SecondRun, AFolderThatMayNotBeWrittenIsHeldAllTheSame) {
  const struct {
    const char* why;
    std::filesystem::perms mode;
    bool lockFileThere, stateFolderUsed;
  } cases[] = {
      {"with the lock file of an earlier run", std::filesystem::perms(0555), true, false},
      {"with no lock file yet", std::filesystem::perms(0555), false, false},
      {"that may not be read", std::filesystem::perms(0111), false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    SimProgram first;
    if (c.lockFileThere) first.folder.write(kLockFileName, "");
    std::filesystem::permissions(first.folder.path(), c.mode);
    {
      ObeyFilePermissions obey;
      first.p().start();
      SecondRun second(first);
      second.prog->start();
      EXPECT_TRUE(second.prog->leftToOtherRun());
      EXPECT_FALSE(first.p().leftToOtherRun());
    }
    std::filesystem::permissions(first.folder.path(), std::filesystem::perms(0755));
    EXPECT_EQ(std::filesystem::exists(first.stateFolder()), c.stateFolderUsed);
  }
}

// With a file of the user's at the lock file's name (kept whole, never locked in its place),
// a second start meets the first all the same: under another user's state folder (another
// HOME, another XDG_STATE_HOME), with a state folder it cannot use, or through a mount of
// the folder at another path.
TEST(SecondRun, AFileOfTheUsersAtTheLocksNameStopsEverySecondStart) {
  const struct {
    const char* how;
    bool mount;
    // The second start's program folder and state folder, arranged from the first's.
    std::function<std::pair<std::string, std::string>(const TempFolder& folder,
                                                      const TempFolder& other)>
        second;
  } cases[] = {
      {"another state folder", false,
       [](const TempFolder& folder, const TempFolder& other) {
         return std::pair(folder.path(), other.file("kelvarin"));
       }},
      {"a state folder it cannot make", false,
       [](const TempFolder& folder, const TempFolder& other) {
         other.write("kelvarin", "a file where the state folder should be");
         return std::pair(folder.path(), other.file("kelvarin/state"));
       }},
      {"no state folder", false,
       [](const TempFolder& folder, const TempFolder&) {
         return std::pair(folder.path(), std::string());
       }},
      {"a mount of the folder at another path", true,
       [](const TempFolder& folder, const TempFolder& other) {
         EXPECT_EQ(::mount(folder.path().c_str(), other.path().c_str(), nullptr, MS_BIND, nullptr),
                   0);
         return std::pair(other.path(), other.file("state"));
       }},
  };
  const bool mounts = ownMountNamespace();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    TempFolder folder, state, other;
    folder.write(kLockFileName, "call the bank\n");
    LocalFiles first(folder.path(), state.file("kelvarin"));
    ASSERT_TRUE(first.lockProgramFolder().taken);
    if (c.mount && !mounts) continue;  // no mount namespace may be made here
    const auto [path, stateFolder] = c.second(folder, other);
    const Unmount unmount{c.mount ? path : std::string()};
    LocalFiles second(path, stateFolder);
    const FolderLock held = second.lockProgramFolder();
    EXPECT_FALSE(held.taken);
    EXPECT_EQ(held.holderPid, static_cast<long>(::getpid()));
    EXPECT_EQ(folder.read(kLockFileName), "call the bank\n");
  }
}

}  // namespace
}  // namespace kel::test
