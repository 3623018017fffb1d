// Replaces or removes the recovery file on a thread of its own: an atomic replacement
// flushes the file and its folder, which takes tens of milliseconds, and seconds on a busy
// disk, and the window must not wait for it while the user types. Only the newest request
// counts: one that has not begun when a newer one comes is dropped, since the newer one
// says all it would have said.
//
// It writes over and removes only the file it wrote (or took over), as it left it: before a
// write, and before a removal, it looks at what stands at the name, and the write's rename
// itself refuses what is not its own (Files::writeOwnFile), so that nothing put there in
// between is replaced and no link at the name is followed. Another file there (put in its
// place, written over in place, a link) is someone else's: it stays as it is, and the pages
// go under the next name at which nothing stands.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace kel {

// A file the program wrote or read, as it left it: its identity (device, inode, size,
// modification time) and a hash of what it holds.
struct KeptFile {
  std::string path;
  FileIdentity identity;
  std::size_t hash = 0;
};
std::size_t contentHash(std::string_view content);
// Whether what stands at `at` is that file as it was left: the same file, not a link (the
// name is not followed), its size and time unchanged, and (read again) the same content,
// since a clock that counts whole seconds lets a file written over within one keep its time.
bool stillTheFile(Files& files, const std::string& at, const KeptFile& kept);

// Why a file of the program's was moved aside (AsideName::label): to be removed, or, found
// at that name not to be the file the program kept there, to stay beside it for good.
inline constexpr const char* kRemovingLabel = "removing";
inline constexpr const char* kKeptLabel = "kept";

// What the program moves aside to remove, recorded before the move, in the user's state
// folder: a kill between the move and the removal leaves the file under its aside name, and
// the next start takes such a file for the program's own only where the record shows it is
// (the same file, unchanged, the same bytes), never for its name alone. One file a program
// folder, a line a file moved: "<name>\t<device>\t<inode>\t<size>\t<modified ns>\t<hash>",
// the name without its folder (those beside the options file and those of the state folder
// have names of their own). Used from the writer's thread and the window's.
class RemovalRecord {
 public:
  // An empty path records nothing (there is no state folder).
  RemovalRecord(Files& files, std::string path) : files_(files), path_(std::move(path)) {}
  RemovalRecord(const RemovalRecord&) = delete;
  RemovalRecord& operator=(const RemovalRecord&) = delete;
  // Before the file is moved aside; false when it could not be recorded.
  bool add(const KeptFile& kept);
  // Once it is removed, or put back.
  void drop(const KeptFile& kept);
  // What was recorded and never dropped (a kill came between): the files that may stand
  // moved aside, their paths the names alone. Forgotten by the record from now on.
  std::vector<KeptFile> takeLeft();

 private:
  // The record's lines, read once; false when what stands at its name is no record (it is
  // then never written or removed).
  bool load();
  bool store();
  Files& files_;
  const std::string path_;
  std::mutex mutex_;
  bool loaded_ = false, foreign_ = false;
  std::vector<KeptFile> entries_;
};

// Removes the file at kept.path when it is still that file; any other file at the name stays.
// It is moved aside to a name of its own first (recorded in `record`, when given, before it
// is moved) and looked at there: a file put at the name between a look at it and its
// removal would otherwise be the one removed. One found not to be the file kept there goes
// back to its name, or, when another came there meanwhile, to a kept name beside it
// (AsideName, kKeptLabel), which the program never removes.
void removeIfStillTheFile(Files& files, const KeptFile& kept, RemovalRecord* record);

class RecoveryWriter {
 public:
  // The names the pages may be kept under, place by place in the order the places are
  // tried: beside the options file, then in the user's state folder (made when first
  // needed). In each place the pages are kept under the first name at which nothing stands,
  // chosen when first needed and again when a file of someone else's stands at it.
  // What it moves aside to remove is recorded in `record`.
  RecoveryWriter(Files& files, std::vector<std::vector<std::string>> places, RemovalRecord& record)
      : files_(files), places_(std::move(places)), record_(record), chosen_(places_.size()) {}
  // Carries out what was asked before it goes.
  ~RecoveryWriter();
  RecoveryWriter(const RecoveryWriter&) = delete;
  RecoveryWriter& operator=(const RecoveryWriter&) = delete;

  // Writes the content in the first place that takes it (a folder of that name, a folder
  // that may not be written, a full disk: the next one). The file written before, when it
  // was another, goes: a run keeps one file. When no place takes it, standard error says
  // so, lastFailure() names the places, and the file written before stays.
  void replace(std::string content);
  // Removes the file written last (or taken over), and one kept before it still to go.
  void remove();
  // A recovery file (one of the names given) an earlier run left, or one of this program's
  // the user opened, which this run keeps its pages in from now on: the next replace
  // writes it first, and a remove takes it away. A file this run kept its pages in before,
  // when it is another, goes with the next write. False, and nothing taken over, when the
  // file at the name no longer holds the bytes read from it, or the name is a link. Waits
  // for the requests made before.
  bool adopt(const std::string& path, const std::string& bytes);
  // Returns once every request made so far has been carried out.
  void finish();
  // The places the last write carried out tried, when none of them took the pages; nothing
  // once a write or a removal has been carried out since (or before any write). Read on the
  // window's thread while this one writes.
  std::optional<std::vector<std::string>> lastFailure();
  // Whether a request waits or is being carried out.
  bool busy();
  // What a kill (SIGKILL, a power cut) leaves of the writer's work: a write under way ends
  // as the disk has it, a request not begun is lost, and nothing is carried out after. For
  // the tests that end a run so: their clock runs far ahead of the real one, so the thread
  // is first given the moment it would have had to begin what it was handed (it begins a
  // request at once when idle); a writer that does not begin one on its own loses it.
  void abandon();

 private:
  struct Request {
    bool remove = false;
    std::string content;
  };
  void ask(Request request);
  void run();
  // The places tried when none took the pages; nothing when the request was carried out.
  std::optional<std::vector<std::string>> carryOut(const Request& r);
  // The name the pages go under in a place: the one chosen there while nothing stands at it
  // or the file kept there is still as it was left, else the first name at which nothing
  // stands. Empty when every name is taken.
  std::string nameIn(std::size_t place);
  // Whether what stands at `at` is a file the writer kept at path, as it left it.
  bool keptAt(const std::string& path, const std::string& at);

  Files& files_;
  const std::vector<std::vector<std::string>> places_;
  RemovalRecord& record_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Request> waiting_;
  bool working_ = false;
  bool stopping_ = false;
  std::optional<std::vector<std::string>> failure_;
  // The name chosen in each place; where the pages were last written, and the files kept
  // before that are still to go; the place tried first (that of a file taken over). Only
  // the writing thread touches them while it works, adopt() only while it is idle.
  std::vector<std::string> chosen_;
  std::optional<KeptFile> written_;
  std::vector<KeptFile> earlier_;
  std::size_t first_ = 0;
  // Started by the first request: most runs never need it.
  std::thread thread_;
};

}  // namespace kel
