// The files the program keeps for itself, and the one rule they live by: the program writes
// over or removes only a file it wrote itself (or took over knowing what it held), and a
// save never goes onto one of them.
//
// They are the recovery files (beside the options file, and in the user's state folder
// under a name of the program folder where that folder cannot take them), the options file
// and the lock file, in every folder a program of ours runs or ran from (one that holds a
// lock file); and the program's own file and its pictures, which a save would break. The
// page-file code asks here whether a name stands for one of them, and keeps the pages of a
// run in its recovery file through here.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pages/recovery_writer.h"
#include "platform/files.h"
#include "platform/timer.h"

namespace kel {

// Beside the options file, Recovery.txt: the pages of a run that ended without asking (a
// signal, a lost display), in the page-file form. A run that finds one kept for a later
// start keeps its own pages under the next number: Recovery-2.txt, Recovery-3.txt ...
inline constexpr int kMaxRecoveryFiles = 32;
// The program's file as the build makes it, in every folder a copy of it runs from.
inline constexpr const char* kProgramFileName = "kelvarin";
// A write that found no place is tried again this long after the try before, doubling from
// a second up to this (seconds).
inline constexpr int kRecoveryRetryLongestSeconds = 30;

class OwnFiles {
 public:
  OwnFiles(Files& files, const Scheduler& clock);
  OwnFiles(const OwnFiles&) = delete;
  OwnFiles& operator=(const OwnFiles&) = delete;

  // --- their names ---------------------------------------------------------------------------
  std::string optionsPath() const;
  // The recovery file of number n (1 to kMaxRecoveryFiles) beside the options file, or in
  // the user's state folder (under a name of this program folder, so that two folders that
  // both fall back never share one). Empty for the state folder when there is none.
  std::string recoveryPath(int n = 1, bool inStateFolder = false) const;
  // Every name a recovery file of this program may have, made or not: those beside the
  // options file, then those of the state folder (none without one). The next start offers
  // what stands at them.
  std::vector<std::string> recoveryNames() const;
  // Those of one place: beside the options file, or in the state folder (none without one).
  std::vector<std::string> recoveryNamesIn(bool inStateFolder) const;

  // --- which files are the program's -----------------------------------------------------------
  // Whether a save to this name would write over a file the program keeps for itself, or
  // break the program: Recovery*.txt, Options.txt or Kelvarin.lock in a folder a program of
  // ours runs or ran from (this one, or one that holds a lock file), the recovery and lock
  // files of the state folder, the program's own file, its pictures (Simbol/). Whatever
  // name, link, relative path or mount leads to them, made or not.
  bool keptForItself(const std::string& name);
  // The recovery file of this program folder that a name stands for (by the same rule), as
  // the program names it; empty when it stands for none.
  std::string recoveryFileOf(const std::string& name);
  // Whether the options line may be written at the end of the run: over nothing, or over a
  // file that reads as an options line (isOptionsLine) and holds no pages; never over a
  // page file saved there, a note of the user's, anything else, nor through a link.
  bool mayWriteOptions();
  // Writes the options line at the end of the run where mayWriteOptions allows it: the
  // rename itself puts back whatever came to the name meanwhile that is no options file.
  bool writeOptions(const std::string& line);

  // --- the recovery file: the pages of this run ----------------------------------------------
  // Keeps the pages (the text a save would write) in this run's recovery file, written on a
  // thread of its own; an empty text has nothing to keep, and the file this run kept its
  // pages in goes. Nothing when it was asked to keep just that already, unless again (a
  // write that failed is tried again; the last word of a run) or a file was taken over since.
  void keepPages(std::string pages, bool again = false);
  // This run keeps its pages in a recovery file an earlier run left, or one of this
  // program's the user opened, from now on, until they are saved; the file it kept them in
  // before goes with the next write, which is due whatever it holds. False, and nothing
  // taken over, when the file no longer holds the bytes read from it (someone else's now).
  bool takeOver(const std::string& path, const std::string& bytes);
  // Removes a recovery file offered at the start (the user discarded it, or it holds no
  // page): only while it still holds the bytes read from it, never a file put there since.
  void discard(const std::string& path, const std::string& bytes);
  // Moves a refused recovery file aside (Recovery.refused-<date>-<time>.txt beside it), so
  // that no start offers it again and nothing of it is lost; the name it now has, or
  // nothing when it could not be moved.
  std::optional<std::string> setAsideRefused(const std::string& path);
  // Removes what a run of this program folder left half removed: a file of its own it had
  // moved aside to remove (Recovery.removing-<date>-<time>.txt, an AsideName of one of its
  // recovery names), when a kill came before the removal. Only where the record of what
  // was moved aside shows it to be that file as the run left it (RemovalRecord): a file
  // that only has such a name stays. For a start that holds the folder.
  void removeLeftovers();
  // Returns once the writes asked for so far are done: what is done next comes after them.
  void finish();
  // What a kill (SIGKILL, a power cut) leaves of the writes: one under way ends, one not
  // begun is lost (RecoveryWriter::abandon). For the tests that end a run so.
  void abandon();
  // The places tried, when the last write found none of them to take the pages.
  std::optional<std::vector<std::string>> keptNowhere();
  // Whether a write that found no place is to be tried again now: at once, then 1, 2, 4 ...
  // seconds after the try before, at most kRecoveryRetryLongestSeconds, counted in time,
  // which a late timer does not stretch. Each true answer counts as a try.
  bool retryDue();

 private:
  struct Stamp {
    std::size_t size = 0, hash = 0;
    bool operator==(const Stamp&) const = default;
  };
  static Stamp stampOf(const std::string& text);
  RecoveryWriter& writer();
  // Whether a name stands for this file: the same path once links, "." and ".." are taken
  // out; another name of the same file (device and inode) when it is there; the same name
  // in the same folder (sameFolder) when it is not.
  bool standsFor(const std::string& name, const std::string& path);
  // Whether a folder holds a copy of the program as it runs: a lock file, the program
  // (kProgramFileName) and its Simbol folder.
  bool isProgramFolderOfOurs(const std::string& folder);
  // Whether two paths lead to one folder: the same path once resolved, or the same folder
  // (device and inode) reached another way, such as a mount of it.
  bool sameFolder(const std::string& a, const std::string& b);
  // Whether the file at a name (not followed) is an options file, as mayWriteOptions asks.
  bool holdsOptions(const std::string& at);
  Files& files_;
  const Scheduler& clock_;
  // What the writer and the discards move aside to remove; it outlives the writer.
  RemovalRecord removals_;
  // Started by the first request: most runs never need it.
  std::unique_ptr<RecoveryWriter> writer_;
  // What the writer was last asked to keep (nothing: removed, or never asked), and whether
  // the next request is to be carried out whatever it asks (a file was taken over since).
  std::optional<Stamp> asked_;
  bool askAnew_ = false;
  // The retries of a write that found no place: the wait before the next, and when it is due.
  Millis retryWait_ = 0, retryAt_ = 0;
};

}  // namespace kel
