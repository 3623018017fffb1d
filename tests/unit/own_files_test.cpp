// The files the program keeps for itself (its recovery files, the options file, the lock
// file) are never the user's page file: a save onto one is refused, a recovery file opened is
// kept until its pages are saved, and the recovery writer removes only the file it wrote.
// Where no place takes the recovery file, the window says so.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mount_fixture.h"
#include "pages_fixture.h"
#include "permissions_fixture.h"

namespace kel::test {
namespace {

namespace fs = std::filesystem;

constexpr Millis kLoadAllMs = PageFileDesk::kLoadAllMs;
// Pages 1 and 3, as an earlier run left them.
constexpr const char* kLeft = "1|a|1500|900|24|False|1|b|1800|900|24|False|3|c|1500|900|24|False|";
constexpr const char* kRefused =
    "\nПричина: програмата пази в този файл свои данни; изберете друго име.";

struct OwnFiles : RestartDesk {
  // Past the quiet seconds after the last change, and the write itself.
  void kept() {
    advance(6000);
    p().pages.FinishRecoveryWrites();
  }
  std::string statePath(const std::string& name) { return joinPath(s.stateFolder(), name); }
  std::string stateRecovery() {
    return statePath(nameForFolder("Recovery", s.folder.path()) + ".txt");
  }
  const SimDesktop::MessageBoxCall* lastBox() {
    return desk().messageBoxCalls.empty() ? nullptr : &desk().messageBoxCalls.back();
  }
  // Opens a file through the Open dialog, the confirmation answered OK, every page placed.
  void open(const std::string& name) { load(name); }
  // A second program of ours, running from a folder of its own.
  SimProgram& otherRun() {
    if (!other) {
      other = std::make_unique<SimProgram>();
      other->p().start();
    }
    return *other;
  }
  // The program's pictures as a folder of its own (not a link to the project's), so that
  // nothing done to them reaches the project.
  std::string ownSimbol() {
    if (fs::is_symlink(path("Simbol"))) {
      const fs::path project = fs::read_symlink(path("Simbol"));
      fs::remove(path("Simbol"));
      fs::copy(project, path("Simbol"));
    }
    return path("Simbol");
  }
  // A folder a copy of the program runs from: its lock file, the program, its pictures.
  std::string otherCopy() {
    const std::string copy = path("copy");
    if (!fs::exists(copy)) {
      fs::create_directories(copy + "/Simbol");
      s.folder.write("copy/Kelvarin.lock", "4242\n");
      s.folder.write("copy/kelvarin", std::string("\x7f"
                                                  "ELF\2\1\1",
                                                  7));
      fs::copy_file(std::string(KEL_SOURCE_DIR) + "/Simbol/plus.gif", copy + "/Simbol/plus.gif");
    }
    return copy;
  }
  std::unique_ptr<SimProgram> other;
};

std::string read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// However the name reaches one of the program's own files, the save is refused and says why;
// the pages and the recovery file stay as they are, and the file at the name too.
TEST(OwnFiles, ASaveOntoAFileTheProgramKeepsForItselfIsRefused) {
  const struct {
    const char* name;
    std::function<std::string(OwnFiles&)> to;  // arranges what the name needs; the name
  } names[] = {
      {"the recovery file", [](OwnFiles& f) { return f.path("Recovery.txt"); }},
      {"a recovery name not made yet", [](OwnFiles& f) { return f.path("Recovery-2.txt"); }},
      {"a recovery name of the state folder",
       [](OwnFiles& f) {
         fs::create_directories(f.s.stateFolder());
         return f.stateRecovery();
       }},
      {"the options file",
       [](OwnFiles& f) {
         f.s.folder.write("Options.txt", "||||||1|0|1");
         return f.path("Options.txt");
       }},
      {"the lock file", [](OwnFiles& f) { return f.path(kLockFileName); }},
      {"a symbolic link to the recovery file",
       [](OwnFiles& f) {
         fs::create_symlink("Recovery.txt", f.path("link.txt"));
         return f.path("link.txt");
       }},
      {"a link to a recovery name not made yet",
       [](OwnFiles& f) {
         fs::create_symlink("Recovery-3.txt", f.path("ahead.txt"));
         return f.path("ahead.txt");
       }},
      {"another spelling", [](OwnFiles& f) { return f.s.folder.path() + "/./Recovery.txt"; }},
      {"through a folder and back",
       [](OwnFiles& f) {
         fs::create_directory(f.path("sub"));
         return f.s.folder.path() + "/sub/../Recovery.txt";
       }},
      {"a relative path",
       [](OwnFiles& f) { return fs::relative(f.path("Recovery.txt")).string(); }},
      {"a second hard link",
       [](OwnFiles& f) {
         fs::create_hard_link(f.path("Recovery.txt"), f.path("hard.txt"));
         return f.path("hard.txt");
       }},
      {"a recovery file set aside",
       [](OwnFiles& f) {
         f.s.folder.write("Recovery.refused-20250101-120000.txt", kLeft);
         return f.path("Recovery.refused-20250101-120000.txt");
       }},
      {"a recovery file of another folder in the state folder",
       [](OwnFiles& f) {
         fs::create_directories(f.s.stateFolder());
         return f.statePath("Recovery-0123456789abcdef.txt");
       }},
      // Two runs in two folders: the other one's own files.
      {"another run's recovery file",
       [](OwnFiles& f) { return f.otherRun().folder.file("Recovery.txt"); }},
      {"another run's recovery name not made yet",
       [](OwnFiles& f) { return f.otherRun().folder.file("Recovery-7.txt"); }},
      {"another run's options file",
       [](OwnFiles& f) { return f.otherRun().folder.file("Options.txt"); }},
      {"another run's lock file",
       [](OwnFiles& f) { return f.otherRun().folder.file(kLockFileName); }},
      {"a folder a program of ours ran from",
       [](OwnFiles& f) {
         fs::create_directory(f.path("ran"));
         f.s.folder.write("ran/Kelvarin.lock", "4242\n");
         return f.path("ran/Options.txt");
       }},
      {"the program's own file",
       [](OwnFiles& f) {
         f.s.folder.write("kelvarin", std::string("\x7f"
                                                  "ELF\2\1\1",
                                                  7));
         return f.path("kelvarin");
       }},
      // A copy of the program that runs from a folder of its own: its lock file, its
      // program and its pictures.
      {"another copy's program", [](OwnFiles& f) { return f.otherCopy() + "/kelvarin"; }},
      {"another copy's picture", [](OwnFiles& f) { return f.otherCopy() + "/Simbol/plus.gif"; }},
      {"another copy's picture through a link to its folder",
       [](OwnFiles& f) {
         fs::create_directory_symlink(f.otherCopy(), f.path("copy-link"));
         return f.path("copy-link/Simbol/plus.gif");
       }},
      {"a second hard link beside another run's recovery file",
       [](OwnFiles& f) {
         SimProgram& o = f.otherRun();
         o.folder.write("Recovery.txt", kLeft);
         fs::create_hard_link(o.folder.file("Recovery.txt"), o.folder.file("notes.txt"));
         return o.folder.file("notes.txt");
       }},
      {"a second hard link beside another run's lock file",
       [](OwnFiles& f) {
         SimProgram& o = f.otherRun();
         fs::create_hard_link(o.folder.file(kLockFileName), o.folder.file("lock.txt"));
         return o.folder.file("lock.txt");
       }},
      {"a picture of its Simbol", [](OwnFiles& f) { return f.ownSimbol() + "/plus.gif"; }},
      {"a new name in its Simbol", [](OwnFiles& f) { return f.ownSimbol() + "/mine.txt"; }},
  };
  // The recovery file this run wrote, and the one it took over from an earlier run's offer.
  const struct {
    const char* name;
    std::function<void(OwnFiles&)> start;
  } runs[] = {
      {"typed", [](OwnFiles& f) { f.text(200, 300, "x"); }},
      {"loaded from the offer",
       [](OwnFiles& f) {
         f.s.folder.write("Recovery.txt", kLeft);
         f.desk().choiceBoxAnswers.push_back(Pages::kRecoveryLoad);
         f.startAgain();
         f.advance(kLoadAllMs);
       }},
  };
  for (const auto& run : runs) {
    for (const auto& n : names) {
      SCOPED_TRACE(std::string(run.name) + ", " + n.name);
      OwnFiles f;
      run.start(f);
      f.kept();
      const std::string recovery = f.s.folder.read("Recovery.txt");
      ASSERT_EQ(recovery.rfind("1|", 0), 0u);
      const auto pages = f.pages();
      const std::string to = n.to(f);
      const bool there = fs::exists(to);
      const std::string before = there ? read(to) : std::string();

      f.save(to);
      ASSERT_TRUE(f.lastBox());
      EXPECT_EQ(f.lastBox()->prompt, "Файлът не можа да бъде записан: " + to + kRefused);
      EXPECT_EQ(f.lastBox()->buttons, msgbox::OkOnly | msgbox::Exclamation);
      EXPECT_EQ(fs::exists(to), there);
      if (there) {
        EXPECT_EQ(read(to), before);
      }
      // Still unsaved: kept in the recovery file, asked about at the close.
      f.kept();
      EXPECT_EQ(f.s.folder.read("Recovery.txt"), recovery);
      EXPECT_TRUE(f.p().pages.PagesChanged());
      EXPECT_EQ(f.pages(), pages);
      f.endUnasked();
      EXPECT_EQ(f.s.folder.read("Recovery.txt"), recovery);
    }
  }
}

TEST(OwnFiles, TheRefusalSpeaksTheLanguageOfTheCaptions) {
  OwnFiles f;
  f.p().app.OcvetiEn();
  f.text(200, 300, "x");
  f.save(f.path("Options.txt"));
  ASSERT_TRUE(f.lastBox());
  EXPECT_EQ(f.lastBox()->prompt, "The file could not be saved: " + f.path("Options.txt") +
                                     "\nReason: the program keeps its own data in this file; "
                                     "choose another name.");
  EXPECT_FALSE(f.exists("Options.txt"));
}

// Opened with Open, a recovery file of the program holds pages in no file the user chose: it
// is kept until they are saved, as when its offer is answered Load.
TEST(OwnFiles, ARecoveryFileOpenedIsKeptUntilItsPagesAreSaved) {
  const struct {
    const char* name;
    // Arranges the run; the name the Open dialog gives.
    std::function<std::string(OwnFiles&)> start;
    const char* kept;   // the recovery file that keeps the pages
    const char* holds;  // what it holds among the rest once the pages are placed
  } cases[] = {
      {"this run's own",
       [](OwnFiles& f) {
         f.text(200, 300, "x");
         f.kept();
         return f.path("Recovery.txt");
       },
       "Recovery.txt", "1|x|"},
      {"an earlier run's, kept at its offer, through a link",
       [](OwnFiles& f) {
         f.s.folder.write("Recovery.txt", kLeft);
         f.desk().choiceBoxAnswers.push_back(Pages::kRecoveryKeep);
         f.startAgain();
         fs::create_symlink(f.path("Recovery.txt"), f.path("link.txt"));
         return f.path("link.txt");
       },
       "Recovery.txt", kLeft},
      {"an earlier run's in the state folder",
       [](OwnFiles& f) {
         fs::create_directories(f.s.stateFolder());
         std::ofstream(f.stateRecovery(), std::ios::binary) << kLeft;
         f.desk().choiceBoxAnswers.push_back(Pages::kRecoveryKeep);
         f.startAgain();
         return f.stateRecovery();
       },
       nullptr, kLeft},
      // This run kept page 2 in a file of its own beside the earlier run's; opened, the
      // earlier one keeps all three pages, and this run's goes.
      {"an earlier run's, beside this run's own",
       [](OwnFiles& f) {
         f.s.folder.write("Recovery.txt", kLeft);
         f.desk().choiceBoxAnswers.push_back(Pages::kRecoveryKeep);
         f.startAgain();
         f.p().pages.Command72_Click(1);
         f.text(200, 300, "x");
         f.kept();
         EXPECT_TRUE(f.exists("Recovery-2.txt"));
         return f.path("Recovery.txt");
       },
       "Recovery.txt", "2|x|"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OwnFiles f;
    const std::string name = c.start(f);
    const std::string kept = c.kept ? f.path(c.kept) : f.stateRecovery();
    f.open(name);
    f.kept();
    EXPECT_NE(read(kept).find(c.holds), std::string::npos) << read(kept);
    EXPECT_FALSE(f.exists("Recovery-2.txt"));
    const auto pages = f.pages();
    // Not saved: the close asks about them; an end that cannot ask leaves them in the file.
    EXPECT_TRUE(f.p().pages.PagesChanged());
    f.endUnasked();
    EXPECT_TRUE(fs::exists(kept));
    if (!fs::exists(kept)) continue;
    f.desk().choiceBoxAnswers.push_back(Pages::kRecoveryLoad);
    f.startAgain();
    f.advance(kLoadAllMs);
    EXPECT_EQ(f.pages(), pages);
    // Saved elsewhere, they need it no longer.
    f.save(f.path("saved.txt"));
    f.p().pages.FinishRecoveryWrites();
    EXPECT_FALSE(fs::exists(kept));
  }
}

// What is done to the recovery file once it is written, by someone other than the program.
struct Meanwhile {
  const char* name;
  std::function<void(const std::string&)> act;
  bool theirs;  // whether what stands at the name is no longer the file the program wrote
};

const Meanwhile kMeanwhile[] = {
    {"nothing", [](const std::string&) {}, false},
    {"another file put in its place",
     [](const std::string& path) {
       std::ofstream(path + ".new", std::ios::binary) << "1|theirs|1500|900|24|False|";
       fs::rename(path + ".new", path);
     },
     true},
    {"written over in place",
     [](const std::string& path) {
       std::ofstream(path, std::ios::binary) << "1|theirs|1500|900|24|False|";
     },
     true},
    // As a file system that keeps times in whole seconds leaves it, written over within one.
    {"written over in place with as many bytes, its time kept",
     [](const std::string& path) {
       struct stat st {};
       ASSERT_EQ(::stat(path.c_str(), &st), 0);
       std::ofstream(path, std::ios::binary) << std::string(static_cast<size_t>(st.st_size), '7');
       const timespec times[2] = {st.st_atim, st.st_mtim};
       ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
     },
     true},
    {"a link to another file put in its place",
     [](const std::string& path) {
       std::ofstream(path + ".theirs", std::ios::binary) << "1|theirs|1500|900|24|False|";
       fs::remove(path);
       fs::create_symlink(path + ".theirs", path);
     },
     true},
};

// The writer writes over and removes only the file it wrote, as it left it: another file
// at its name stays as it is, and the pages go under the next free name.
TEST(OwnFiles, TheRecoveryWriterWritesOverAndRemovesOnlyTheFileItWrote) {
  // What comes next: the pages saved (the file is to go), or changed (to be written again).
  for (const bool saved : {true, false}) {
    for (const Meanwhile& c : kMeanwhile) {
      SCOPED_TRACE(std::string(c.name) + (saved ? ", then the pages saved" : ", then changed"));
      OwnFiles f;
      f.text(200, 300, "x");
      f.kept();
      const std::string path = f.path("Recovery.txt");
      c.act(path);
      const std::string now = read(path);
      if (saved) {
        f.save(f.path("saved.txt"));
      } else {
        f.text("y");
        f.kept();
      }
      f.p().pages.FinishRecoveryWrites();
      if (c.theirs) {
        EXPECT_EQ(read(path), now);
        EXPECT_EQ(fs::is_symlink(path), std::string(c.name).find("link") != std::string::npos);
        const std::string beside = read(f.path("Recovery-2.txt"));
        if (saved) {
          EXPECT_FALSE(f.exists("Recovery-2.txt"));
        } else {
          EXPECT_EQ(beside.rfind("1|x|", 0), 0u) << beside;
          EXPECT_NE(beside.find("|y|"), std::string::npos) << beside;
        }
      } else if (saved) {
        EXPECT_FALSE(f.exists("Recovery.txt"));
      } else {
        EXPECT_NE(read(path).find("|y|"), std::string::npos);
        EXPECT_FALSE(f.exists("Recovery-2.txt"));
      }
    }
  }
}

// Files that let a test act just after the program has looked at one name, on whatever
// thread it looks: what another program may do between a look and what follows it.
class RacingFiles : public Files {
 public:
  explicit RacingFiles(Files& files) : in_(files) {}
  // The race, once, just after the next look at this name.
  void after(const std::string& name, std::function<void()> race) {
    watched_ = name;
    race_ = std::move(race);
  }
  // The race, once, just after the next move aside.
  void afterMoveAside(std::function<void()> race) { moveRace_ = std::move(race); }
  std::string programFolder() const override { return in_.programFolder(); }
  std::string programFile() const override { return in_.programFile(); }
  FileRead read(const std::string& path, std::uintmax_t maxBytes) override {
    return in_.read(path, maxBytes);
  }
  bool replaceContent(const std::string& path, const std::string& content, int* error,
                      FileIdentity* written) override {
    return in_.replaceContent(path, content, error, written);
  }
  OwnWrite writeOwnFile(const std::string& path, const std::string& content,
                        const OwnFileCheck& mine, FileIdentity* written) override {
    return in_.writeOwnFile(path, content, mine, written);
  }
  bool exists(const std::string& path) override { return in_.exists(path); }
  std::vector<std::string> regularFilesIn(const std::string& folder) override {
    return in_.regularFilesIn(folder);
  }
  bool remove(const std::string& path) override { return in_.remove(path); }
  std::optional<FileIdentity> identity(const std::string& path, bool followLinks) override {
    std::optional<FileIdentity> seen = in_.identity(path, followLinks);
    if (path == watched_)
      if (std::function<void()> race = std::exchange(race_, nullptr)) race();
    return seen;
  }
  std::string resolvedPath(const std::string& path) override { return in_.resolvedPath(path); }
  std::string stateFolder() const override { return in_.stateFolder(); }
  bool makePrivateFolder(const std::string& path) override { return in_.makePrivateFolder(path); }
  bool renameNoReplace(const std::string& from, const std::string& to) override {
    return in_.renameNoReplace(from, to);
  }
  std::optional<std::string> moveAside(const std::string& path, const std::string& label,
                                       const std::string& namedAfter) override {
    std::optional<std::string> moved = in_.moveAside(path, label, namedAfter);
    if (std::function<void()> race = std::exchange(moveRace_, nullptr)) race();
    return moved;
  }
  FolderLock lockProgramFolder() override { return in_.lockProgramFolder(); }

 private:
  Files& in_;
  std::string watched_;
  std::function<void()> race_, moveRace_;
};

// Files as a kill leaves them in the middle of a removal: from the removal of a file moved
// aside to be removed on, nothing more changes on the disk, whatever the program does.
class KilledAtRemoval : public RacingFiles {
 public:
  using RacingFiles::RacingFiles;
  // The file the kill left moved aside; empty while no kill came.
  std::string leftover() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return leftover_;
  }
  OwnWrite writeOwnFile(const std::string& path, const std::string& content,
                        const OwnFileCheck& mine, FileIdentity* written) override {
    return dead() ? OwnWrite::Failed : RacingFiles::writeOwnFile(path, content, mine, written);
  }
  bool replaceContent(const std::string& path, const std::string& content, int* error,
                      FileIdentity* written) override {
    return !dead() && RacingFiles::replaceContent(path, content, error, written);
  }
  bool remove(const std::string& path) override {
    const std::optional<AsideName> aside = AsideName::read(fs::path(path).filename().string());
    if (!dead() && aside && aside->label == "removing") {
      std::lock_guard<std::mutex> lock(mutex_);
      leftover_ = path;
    }
    return !dead() && RacingFiles::remove(path);
  }
  bool renameNoReplace(const std::string& from, const std::string& to) override {
    return !dead() && RacingFiles::renameNoReplace(from, to);
  }
  std::optional<std::string> moveAside(const std::string& path, const std::string& label,
                                       const std::string& namedAfter) override {
    if (dead()) return std::nullopt;
    return RacingFiles::moveAside(path, label, namedAfter);
  }

 private:
  bool dead() const { return !leftover().empty(); }
  mutable std::mutex mutex_;
  std::string leftover_;
};

// A file renamed onto the recovery file's name just as the writer has looked at it, before
// it removes the file: the writer never removes it.
TEST(OwnFiles, TheRecoveryWriterRemovesNothingPutAtItsNameAsItLooks) {
  OwnFiles f;
  RacingFiles racing(f.s.files);
  f.startAgain({}, 1000, &racing);
  f.text(200, 300, "x");
  f.kept();
  const std::string path = f.path("Recovery.txt");
  f.s.folder.write("theirs.txt", "1|theirs|1500|900|24|False|");
  racing.after(path, [&] { fs::rename(f.path("theirs.txt"), path); });
  f.save(f.path("saved.txt"));
  f.p().pages.FinishRecoveryWrites();
  EXPECT_EQ(read(path), "1|theirs|1500|900|24|False|");
}

// An offered recovery file is discarded as it was offered: one written over while its box
// was open is someone else's now, and stays.
TEST(OwnFiles, ADiscardRemovesOnlyTheFileOffered) {
  for (const Meanwhile& c : kMeanwhile) {
    SCOPED_TRACE(c.name);
    OwnFiles f;
    f.s.folder.write("Recovery.txt", kLeft);
    std::string now;
    f.desk().answerChoiceBox = [&](const ChoiceRequest&) {
      c.act(f.path("Recovery.txt"));
      now = read(f.path("Recovery.txt"));
      return static_cast<int>(Pages::kRecoveryDiscard);
    };
    f.startAgain();
    ASSERT_EQ(f.desk().choiceBoxCalls.size(), 1u);
    if (c.theirs) {
      EXPECT_EQ(read(f.path("Recovery.txt")), now);
    } else {
      EXPECT_FALSE(f.exists("Recovery.txt"));
    }
  }
}

// At the end of the run the options line replaces options only: never pages saved at its
// name meanwhile (by another run, another program), nor anything else that is no options
// file.
TEST(OwnFiles, TheOptionsLineReplacesOnlyAnOptionsFile) {
  std::string utf16("\xff\xfe", 2);
  for (const char c : std::string("1013|0|||||1|0|1")) utf16 += std::string{c, '\0'};
  const struct {
    const char* what;
    std::string put;  // at Options.txt, while the program runs
    bool replaced;
  } cases[] = {
      {"a page file", kLeft, false},
      {"a page file of one symbol", "1|a|1500|900|24|False|", false},
      {"the options in UTF-16", utf16, false},
      {"an options line edited by hand", "1013|0|||||0|1|0\r\n", true},
      {"a note of the user's", "Call the bank\nThen 12 eggs, milk\n", false},
      {"a line of the user's", "see you at 12", false},
      {"a note with a bar in it", "Shop | eggs, milk\nbank|12\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OwnFiles f;
    f.s.folder.write("Options.txt", c.put);
    f.endUnasked();
    EXPECT_EQ(f.s.folder.read("Options.txt"), c.replaced ? "||||||1|0|1" : c.put);
  }
}

// A file of the very form of the program's temporary files may be the user's: a page file
// saved under that name stays whatever the program writes beside it.
TEST(OwnFiles, NoWriteOfTheProgramRemovesAFileForItsNameAlone) {
  const struct {
    const char* writer;
    const char* name;  // the user's page file
    std::function<void(OwnFiles&)> write;
  } cases[] = {
      {"the recovery writer", "Recovery.txt.0123456789ab.tmp",
       [](OwnFiles& f) {
         f.text("y");
         f.kept();
         f.text("z");
         f.kept();
       }},
      {"the options line at the end", "Options.txt.0123456789ab.tmp",
       [](OwnFiles& f) { f.endUnasked(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.writer);
    OwnFiles f;
    f.text(200, 300, "x");
    f.kept();
    f.save(f.path(c.name));
    const std::string saved = f.s.folder.read(c.name);
    ASSERT_EQ(saved.rfind("1|x|", 0), 0u);
    c.write(f);
    EXPECT_EQ(f.s.folder.read(c.name), saved);
  }
}

// A kill after the writer moved a file of its own aside to remove it leaves that file (pages
// already saved, or no longer needed): the next start that holds the folder removes it, and
// nothing else: a file that only has such a name (a note of the user's, a name no move
// aside makes, one of another folder), of whatever kind, stays.
TEST(OwnFiles, AStartRemovesWhatAKillLeftHalfRemoved) {
  OwnFiles f;
  KilledAtRemoval killing(f.s.files);
  f.startAgain({}, 1000, &killing);
  f.text(200, 300, "x");
  f.kept();
  ASSERT_TRUE(f.exists("Recovery.txt"));
  // Saved: the writer removes its file, and the kill comes as it does.
  f.save(f.path("saved.txt"));
  f.p().pages.FinishRecoveryWrites();
  const std::string leftover = killing.leftover();
  ASSERT_FALSE(leftover.empty());
  ASSERT_TRUE(fs::exists(leftover));
  f.killed();

  TempFolder elsewhere;
  elsewhere.write("thesis.txt", "the thesis");
  const std::string state = nameForFolder("Recovery", f.s.folder.path());
  const std::string removing = ".removing-20240102-030405";
  fs::create_directories(f.s.stateFolder());
  const std::vector<std::string> kept = {
      // Named as the writer names what it removes, made by someone else.
      "Recovery" + removing + ".txt",
      "Recovery.removing-20260101-120000.txt",
      "Recovery-2" + removing + "-2.txt",
      f.statePath(state + removing + ".txt"),
      f.statePath(state + "-3" + removing + "-100.txt"),
      // Names no move aside makes.
      "Recovery.removing-0.txt",
      "Recovery" + removing + "-0.txt",
      "Recovery" + removing + "-1.txt",
      "Recovery" + removing + "-007.txt",
      "Recovery" + removing + "-101.txt",
      "Recovery" + removing + "-999.txt",
      "Recovery.removing-20261399-999999.txt",
      "Recovery.removing-00000000-000000.txt",
      "Recovery.removing-notes.txt",
      "Recovery" + removing + ".txt.bak",
      // Other names.
      "Recovery.refused-20240102-030405.txt",
      "Notes" + removing + ".txt",
      "Recovery-99" + removing + ".txt",
      f.statePath(nameForFolder("Recovery", "/another/folder") + removing + ".txt"),
  };
  // Beside the options file, or (a path of its own) in the state folder.
  auto at = [&](const std::string& name) { return name[0] == '/' ? name : f.path(name); };
  for (const std::string& name : kept) std::ofstream(at(name), std::ios::binary) << name;
  const std::string link = "Recovery-3" + removing + ".txt";
  fs::create_symlink(elsewhere.file("thesis.txt"), f.path(link));
  fs::create_directory(f.path("Recovery-4" + removing + ".txt"));
  for (int start = 0; start < 2; ++start) {
    f.startAgain();
    EXPECT_FALSE(fs::exists(leftover));
    for (const std::string& name : kept) EXPECT_EQ(read(at(name)), name) << name;
    EXPECT_TRUE(fs::is_symlink(f.path(link)));
    EXPECT_EQ(elsewhere.read("thesis.txt"), "the thesis");
    EXPECT_TRUE(fs::is_directory(f.path("Recovery-4" + removing + ".txt")));
  }
}

// A file the writer finds at its name that is not the one it wrote (the user edited it) goes
// back to its name when it moved it aside to remove it; when another file came there
// meanwhile, it stays beside it, under a name that nothing of the program removes, and
// standard error says which: it is there after the next start too.
TEST(OwnFiles, AFileFoundNotToBeTheWritersOwnStaysThroughTheNextStart) {
  constexpr const char* kEdited = "1|edited|1500|900|24|False|1|by the user|1800|900|24|False|";
  constexpr const char* kCame = "1|came|1500|900|24|False|";
  OwnFiles f;
  RacingFiles racing(f.s.files);
  f.startAgain({}, 1000, &racing);
  f.text(200, 300, "x");
  f.kept();
  f.s.folder.write("Recovery.txt", kEdited);
  racing.afterMoveAside([&] { f.s.folder.write("Recovery.txt", kCame); });
  ::testing::internal::CaptureStderr();
  f.save(f.path("saved.txt"));
  f.p().pages.FinishRecoveryWrites();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.s.folder.read("Recovery.txt"), kCame);
  auto holdingTheEdit = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(f.s.folder.path()))
      if (entry.is_regular_file() && read(entry.path().string()) == kEdited)
        names.push_back(entry.path().filename().string());
    return names;
  };
  const std::vector<std::string> edit = holdingTheEdit();
  ASSERT_EQ(edit.size(), 1u);
  EXPECT_NE(said.find("it is kept as " + f.path(edit[0])), std::string::npos) << said;
  const std::optional<AsideName> aside = AsideName::read(edit[0]);
  ASSERT_TRUE(aside);
  EXPECT_EQ(aside->original, "Recovery.txt");
  EXPECT_EQ(aside->label, "kept");
  f.killed();
  f.startAgain();
  EXPECT_EQ(holdingTheEdit(), edit);
}

// With no place to keep the recovery file, the window says so once, until a write keeps the
// pages again; the write is tried again meanwhile without any change of the pages.
TEST(OwnFiles, PagesKeptNowhereAreSaidInTheWindowAndTriedAgain) {
  for (const bool en : {false, true}) {
    SCOPED_TRACE(en ? "English" : "Bulgarian");
    OwnFiles f;
    if (en) f.p().app.OcvetiEn();
    const std::string expected =
        (en ? std::string("The changed pages could not be kept in a recovery file in any of these "
                          "places:\n")
            : std::string("Променените страници не можаха да бъдат запазени във файл за "
                          "възстановяване на нито едно от тези места:\n")) +
        f.path("Recovery.txt") + "\n" + f.stateRecovery() +
        (en ? "\nSave them: until this is put right, only a file you save keeps them."
            : "\nЗапишете ги: докато това не се оправи, само записан файл ги пази.");
    auto boxes = [&] {
      int n = 0;
      for (const auto& b : f.desk().messageBoxCalls) {
        if (b.prompt != expected) continue;
        EXPECT_EQ(b.buttons, msgbox::OkOnly | msgbox::Exclamation);
        ++n;
      }
      return n;
    };
    f.text(200, 300, "a");
    // A program folder that may not be written, a file where the state folder should be.
    fs::permissions(f.s.folder.path(), fs::perms(0555));
    f.s.stateHome.write("kelvarin", "a file where the state folder should be");
    {
      ObeyFilePermissions obey;  // also for the writer's thread, made now
      ::testing::internal::CaptureStderr();
      f.kept();
      f.advance(1000);
      EXPECT_EQ(boxes(), 1);
      // Said once, however long it lasts.
      f.advance(60000);
      EXPECT_EQ(boxes(), 1);
      f.p().pages.FinishRecoveryWrites();
      const std::string said = ::testing::internal::GetCapturedStderr();
      EXPECT_NE(said.find("kelvarin: the changed pages could not be written"), std::string::npos);
      // Put right: the next try keeps the pages, with no change of them.
      fs::permissions(f.s.folder.path(), fs::perms(0755));
      f.advance(30000);
      f.p().pages.FinishRecoveryWrites();
      EXPECT_EQ(f.s.folder.read("Recovery.txt").rfind("1|a|", 0), 0u);
      // Kept again, a later failure is said again.
      fs::permissions(f.s.folder.path(), fs::perms(0555));
      ::testing::internal::CaptureStderr();
      f.text("b");
      f.kept();
      f.advance(1000);
      EXPECT_EQ(boxes(), 2);
      f.p().pages.FinishRecoveryWrites();
      ::testing::internal::GetCapturedStderr();
      fs::permissions(f.s.folder.path(), fs::perms(0755));
    }
  }
}

// The box that says no place keeps the pages comes once the keyboard has been quiet for a
// moment, never while the user types (in the window or in another): while it is up every
// timer waits, and a Return or a blank typed as it comes up would answer it unread.
TEST(OwnFiles, PagesKeptNowhereAreSaidOnceTheKeyboardIsQuiet) {
  OwnFiles f;
  const std::string prompt = "Променените страници не можаха да бъдат запазени";
  auto boxes = [&] {
    return std::count_if(
        f.desk().messageBoxCalls.begin(), f.desk().messageBoxCalls.end(),
        [&](const SimDesktop::MessageBoxCall& b) { return b.prompt.rfind(prompt, 0) == 0; });
  };
  f.text(200, 300, "a");
  fs::permissions(f.s.folder.path(), fs::perms(0555));
  f.s.stateHome.write("kelvarin", "a file where the state folder should be");
  {
    ObeyFilePermissions obey;
    ::testing::internal::CaptureStderr();
    // A key every 400 ms for ten seconds (a Shift, which places nothing): the write comes
    // due five seconds after the "a" and finds no place meanwhile.
    for (int i = 0; i < 25; ++i) {
      f.host().tap(vk::LShift);
      f.advance(400);
    }
    f.p().pages.FinishRecoveryWrites();
    EXPECT_EQ(boxes(), 0);
    f.advance(1000);
    EXPECT_EQ(boxes(), 0);  // 1.4 s after the last key
    f.advance(2000);
    EXPECT_EQ(boxes(), 1);
    f.p().pages.FinishRecoveryWrites();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("kelvarin: the changed pages could not be written"), std::string::npos);
  }
  fs::permissions(f.s.folder.path(), fs::perms(0755));
}

// A write that found no place is tried again by the clock: a machine that kept the program
// waiting (its timers tick once when it runs again) puts the next try off no further.
TEST(OwnFiles, AWriteThatFoundNoPlaceIsTriedAgainByTheClock) {
  OwnFiles f;
  f.text(200, 300, "a");
  fs::permissions(f.s.folder.path(), fs::perms(0555));
  f.s.stateHome.write("kelvarin", "a file where the state folder should be");
  {
    ObeyFilePermissions obey;
    ::testing::internal::CaptureStderr();
    f.kept();
    // Tried again and again: the tries are half a minute apart by now.
    f.advance(90000);
    f.p().pages.FinishRecoveryWrites();
    // Put right while the program waits for 40 s, longer than the wait between two tries.
    fs::permissions(f.s.folder.path(), fs::perms(0755));
    f.host().stall(40000);
    f.advance(1000);
    f.p().pages.FinishRecoveryWrites();
    ::testing::internal::GetCapturedStderr();
  }
  EXPECT_EQ(f.s.folder.read("Recovery.txt").rfind("1|a|", 0), 0u);
}

// A mount of the program folder at another place (mount --bind) leads to its files too, made
// or not: a save through it is refused all the same.
TEST(OwnFiles, ASaveThroughAMountOfTheProgramFolderIsRefused) {
  if (!ownMountNamespace()) GTEST_SKIP() << "no mount namespace may be made here";
  OwnFiles f;
  f.text(200, 300, "x");
  f.kept();
  const std::string recovery = f.s.folder.read("Recovery.txt");
  TempFolder view;
  ASSERT_EQ(::mount(f.s.folder.path().c_str(), view.path().c_str(), nullptr, MS_BIND, nullptr), 0);
  const Unmount unmount{view.path()};
  for (const char* name : {"Recovery.txt", "Recovery-2.txt", "Options.txt", kLockFileName}) {
    SCOPED_TRACE(name);
    const std::string to = view.file(name);
    const bool there = fs::exists(to);
    f.save(to);
    ASSERT_TRUE(f.lastBox());
    EXPECT_EQ(f.lastBox()->prompt, "Файлът не можа да бъде записан: " + to + kRefused);
    EXPECT_EQ(fs::exists(to), there);
  }
  f.kept();
  EXPECT_EQ(f.s.folder.read("Recovery.txt"), recovery);
  EXPECT_TRUE(f.p().pages.PagesChanged());
}

}  // namespace
}  // namespace kel::test
