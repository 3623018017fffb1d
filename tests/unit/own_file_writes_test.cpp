// The program's own files (the recovery file, the options file, the lock) are written only
// where nothing stands or where the program's own file stands, never through a link: a
// file or a link put at the name in the instant before the rename stays, on the real
// kernel, and a file of the user's at the lock's name is never written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "pages/recovery_writer.h"
#include "platform/files.h"
#include "sim_program.h"

namespace kel::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPages = "1|x|1500|900|24|False|";
constexpr const char* kThesis = "the thesis, three years of it";

void writeAt(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::set<std::string> namesIn(const TempFolder& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path()))
    names.insert(entry.path().filename().string());
  return names;
}

// What another program puts at the name in the instant before the rename.
struct PutAtTheName {
  const char* what;
  std::function<void(const std::string& name, const TempFolder& elsewhere)> put;
  bool link;
};

const PutAtTheName kPut[] = {
    {"a file of someone else's",
     [](const std::string& name, const TempFolder&) {
       writeAt(name + ".new", "1|theirs|1500|900|24|False|");
       fs::rename(name + ".new", name);
     },
     false},
    {"a link to the user's thesis",
     [](const std::string& name, const TempFolder& elsewhere) {
       std::error_code ec;
       fs::remove(name, ec);
       fs::create_symlink(elsewhere.file("thesis.txt"), name);
     },
     true},
};

TEST(OwnFileWrites, TheRecoveryWriterLeavesWhatCameToItsNameJustBeforeTheRename) {
  for (const PutAtTheName& c : kPut) {
    for (const bool again : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (again ? ", over its own file" : ", a new name"));
      TempFolder folder, elsewhere;
      elsewhere.write("thesis.txt", kThesis);
      LocalFiles files(folder.path());
      const std::string name = folder.file("Recovery.txt");
      RemovalRecord unrecorded(files, {});
      RecoveryWriter writer(files, {{name, folder.file("Recovery-2.txt")}}, unrecorded);
      if (again) {
        writer.replace("1|first|1500|900|24|False|");
        writer.finish();
        ASSERT_EQ(folder.read("Recovery.txt"), "1|first|1500|900|24|False|");
      }
      bool acted = false;
      files.setBeforeRename([&](const std::string& to) {
        if (to != name || acted) return;
        acted = true;
        c.put(name, elsewhere);
      });
      const std::string there = c.link ? "" : "1|theirs|1500|900|24|False|";
      writer.replace(kPages);
      writer.finish();
      ASSERT_TRUE(acted);
      EXPECT_EQ(elsewhere.read("thesis.txt"), kThesis);
      EXPECT_EQ(fs::is_symlink(name), c.link);
      if (!c.link) {
        EXPECT_EQ(folder.read("Recovery.txt"), there);
      }
      // The pages under the next free name, and nothing of the writer's left behind.
      EXPECT_EQ(folder.read("Recovery-2.txt"), kPages);
      EXPECT_EQ(namesIn(folder), (std::set<std::string>{"Recovery.txt", "Recovery-2.txt"}));
    }
  }
}

// The options line at the end of a run: a link put at the name as it is written stays, and
// the file it leads to too.
TEST(OwnFileWrites, TheOptionsLineGoesThroughNoLink) {
  for (const bool inTheInstant : {false, true}) {
    SCOPED_TRACE(inTheInstant ? "put just before the rename" : "there from the start");
    SimProgram s;
    TempFolder elsewhere;
    elsewhere.write("options-of-mine.txt", "1013|0|||||1|0|1");
    const std::string name = s.folder.file("Options.txt");
    auto putLink = [&] {
      std::error_code ec;
      fs::remove(name, ec);
      fs::create_symlink(elsewhere.file("options-of-mine.txt"), name);
    };
    if (inTheInstant)
      s.folder.write("Options.txt", "1013|0|||||1|0|1");
    else
      putLink();
    bool acted = !inTheInstant;
    s.files.setBeforeRename([&](const std::string& to) {
      if (to != name || acted) return;
      acted = true;
      putLink();
    });
    s.p().start();
    s.p().HotkeyF9Code = "1020";
    s.p().close();
    EXPECT_TRUE(acted);
    EXPECT_TRUE(fs::is_symlink(name));
    EXPECT_EQ(elsewhere.read("options-of-mine.txt"), "1013|0|||||1|0|1");
    EXPECT_EQ(namesIn(s.folder), (std::set<std::string>{"Options.txt", kLockFileName}));
  }
}

// A file that is not the program's at the lock's name is kept whole (a note, an empty file,
// a second name of a file elsewhere, a link), and the folder is held all the same: a second
// run finds it taken.
TEST(OwnFileWrites, AFileOfTheUsersAtTheLocksNameIsKeptWhole) {
  const struct {
    const char* what;
    std::function<void(const std::string& name, const TempFolder& elsewhere)> put;
  } cases[] = {
      {"a note",
       [](const std::string& name, const TempFolder&) { writeAt(name, "call the bank\n"); }},
      {"an empty file", [](const std::string& name, const TempFolder&) { writeAt(name, ""); }},
      {"a hard link to a file elsewhere",
       [](const std::string& name, const TempFolder& elsewhere) {
         fs::create_hard_link(elsewhere.file("my-notes.txt"), name);
       }},
      {"a symbolic link to a file elsewhere",
       [](const std::string& name, const TempFolder& elsewhere) {
         fs::create_symlink(elsewhere.file("my-notes.txt"), name);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder, state, elsewhere;
    elsewhere.write("my-notes.txt", "12 eggs");
    const std::string name = folder.file(kLockFileName);
    c.put(name, elsewhere);
    const bool link = fs::is_symlink(name);
    const std::string before = folder.read(kLockFileName);
    {
      LocalFiles first(folder.path(), state.file("kelvarin"));
      EXPECT_TRUE(first.lockProgramFolder().taken);
      LocalFiles second(folder.path(), state.file("kelvarin"));
      const FolderLock held = second.lockProgramFolder();
      EXPECT_FALSE(held.taken);
      EXPECT_EQ(held.holderPid, static_cast<long>(::getpid()));
    }
    EXPECT_EQ(folder.read(kLockFileName), before);
    EXPECT_EQ(fs::is_symlink(name), link);
    EXPECT_EQ(elsewhere.read("my-notes.txt"), "12 eggs");
  }
}

// Where nothing stands at the lock's name, the run makes the lock file and writes its
// number into it; a later run locks that file where it is and writes nothing.
TEST(OwnFileWrites, TheLockFileIsMadeAndWrittenOnlyByTheRunThatMakesIt) {
  TempFolder folder, state;
  {
    LocalFiles first(folder.path(), state.file("kelvarin"));
    EXPECT_TRUE(first.lockProgramFolder().taken);
    EXPECT_EQ(folder.read(kLockFileName), std::to_string(::getpid()) + "\n");
  }
  folder.write(kLockFileName, "1\n");
  LocalFiles later(folder.path(), state.file("kelvarin"));
  EXPECT_TRUE(later.lockProgramFolder().taken);
  LocalFiles another(folder.path(), state.file("kelvarin"));
  EXPECT_FALSE(another.lockProgramFolder().taken);
  EXPECT_EQ(folder.read(kLockFileName), "1\n");
  // Held in the folder itself: the state folder was not needed.
  EXPECT_FALSE(fs::exists(state.file("kelvarin")));
}

// A name given to a file moved aside is read as what it was made of, and no other name is
// read as one: a start takes only such a name for a file moved aside.
TEST(OwnFileWrites, AnAsideNameIsReadAsItIsMade) {
  const AsideName made[] = {
      {"Recovery.txt", "removing", "20240102-030405", 1},
      {"Recovery-2.txt", "removing", "20241231-235960", 2},
      {"Recovery-0123456789abcdef-3.txt", "removing", "20240229-000000", 100},
      {"Recovery.txt", "refused", "20240102-030405", 17},
      {"page.file.txt", "kept", "20240102-030405", 1},
      {"notes", "kept", "20240102-030405", 3},
      {".hidden", "removing", "20240102-030405", 1},
  };
  for (const AsideName& a : made) {
    const std::string name = a.text();
    SCOPED_TRACE(name);
    const std::optional<AsideName> read = AsideName::read(name);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->original, a.original);
    EXPECT_EQ(read->label, a.label);
    EXPECT_EQ(read->when, a.when);
    EXPECT_EQ(read->n, a.n);
  }
  for (const char* name : {
           "Recovery.txt",
           "Recovery.removing-0.txt",
           "Recovery.removing-20240102-030405-0.txt",
           "Recovery.removing-20240102-030405-1.txt",
           "Recovery.removing-20240102-030405-007.txt",
           "Recovery.removing-20240102-030405-101.txt",
           "Recovery.removing-20240102-030405-999.txt",
           "Recovery.removing-20261399-999999.txt",
           "Recovery.removing-00000000-000000.txt",
           "Recovery.removing-notes.txt",
           "Recovery.Removing-20240102-030405.txt",
           "Recovery.removing-20240102-030405.txt.bak",
           "Recovery.removing-20240102-0304.txt",
           ".removing-20240102-030405.txt",
       }) {
    EXPECT_FALSE(AsideName::read(name)) << name;
  }
  // What a move aside makes is read back as the file it moved and why, also the second and
  // later of one second.
  TempFolder folder;
  LocalFiles files(folder.path());
  for (int i = 0; i < 3; ++i) {
    folder.write("Recovery.txt", kPages);
    const std::optional<std::string> aside =
        files.moveAside(folder.file("Recovery.txt"), "removing");
    ASSERT_TRUE(aside);
    const std::optional<AsideName> read = AsideName::read(fs::path(*aside).filename().string());
    ASSERT_TRUE(read) << *aside;
    EXPECT_EQ(read->original, "Recovery.txt");
    EXPECT_EQ(read->label, "removing");
    EXPECT_EQ(folder.read(fs::path(*aside).filename().string()), kPages);
  }
}

}  // namespace
}  // namespace kel::test
