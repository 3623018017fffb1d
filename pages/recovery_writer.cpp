#include "pages/recovery_writer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string_view>
#include <utility>

namespace kel {

namespace {
// Far more than an idle thread ever takes to wake, also on a loaded machine.
constexpr std::chrono::seconds kBeginWithin{2};
}  // namespace

std::size_t contentHash(std::string_view content) { return std::hash<std::string_view>{}(content); }

bool stillTheFile(Files& files, const std::string& at, const KeptFile& kept) {
  const std::optional<FileIdentity> now = files.identity(at, false);
  if (!now || !(*now == kept.identity)) return false;
  const FileRead content =
      files.read(at, static_cast<std::uintmax_t>(std::max<std::int64_t>(kept.identity.size, 0)));
  return content.outcome == ReadOutcome::Read && contentHash(content.content) == kept.hash;
}

namespace {

// A record is small: a line for each removal under way.
constexpr std::uintmax_t kRecordMaxBytes = 1 << 20;

std::string recordLine(const KeptFile& k) {
  const FileIdentity& i = k.identity;
  return nameOf(k.path) + "\t" + std::to_string(i.device) + "\t" + std::to_string(i.inode) + "\t" +
         std::to_string(i.size) + "\t" + std::to_string(i.modifiedNs) + "\t" +
         std::to_string(k.hash) + "\n";
}

// The lines of a record; nothing when the text is no record.
std::optional<std::vector<KeptFile>> readRecord(const std::string& text) {
  std::vector<KeptFile> entries;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    KeptFile k;
    std::istringstream fields(line);
    if (!std::getline(fields, k.path, '\t') || k.path.empty() ||
        !(fields >> k.identity.device >> k.identity.inode >> k.identity.size >>
          k.identity.modifiedNs >> k.hash))
      return std::nullopt;
    entries.push_back(std::move(k));
  }
  // Every line as the record writes it, the last one ended too.
  std::string again;
  for (const KeptFile& k : entries) again += recordLine(k);
  if (again != text) return std::nullopt;
  return entries;
}

bool sameEntry(const KeptFile& a, const KeptFile& b) {
  return nameOf(a.path) == nameOf(b.path) && a.identity == b.identity && a.hash == b.hash;
}

}  // namespace

bool RemovalRecord::load() {
  if (loaded_) return !foreign_;
  loaded_ = true;
  const FileRead read = files_.read(path_, kRecordMaxBytes);
  if (read.outcome == ReadOutcome::Missing) return true;
  const std::optional<std::vector<KeptFile>> entries =
      read.outcome == ReadOutcome::Read && files_.identity(path_, false) == files_.identity(path_)
          ? readRecord(read.content)
          : std::nullopt;
  foreign_ = !entries;
  if (entries) entries_ = *entries;
  return !foreign_;
}

bool RemovalRecord::store() {
  std::string text;
  for (const KeptFile& k : entries_) text += recordLine(k);
  // Only a record is written over, or removed.
  const OwnFileCheck mine = [this](const std::string& at) {
    const FileRead read = files_.read(at, kRecordMaxBytes);
    return read.outcome == ReadOutcome::Read && readRecord(read.content).has_value();
  };
  if (text.empty()) {
    if (files_.identity(path_, false) && mine(path_)) files_.remove(path_);
    return true;
  }
  return files_.makePrivateFolder(folderOf(path_)) &&
         files_.writeOwnFile(path_, text, mine) == OwnWrite::Written;
}

bool RemovalRecord::add(const KeptFile& kept) {
  if (path_.empty()) return false;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!load()) return false;
  KeptFile k = kept;
  k.path = nameOf(k.path);
  entries_.push_back(std::move(k));
  if (store()) return true;
  entries_.pop_back();
  return false;
}

void RemovalRecord::drop(const KeptFile& kept) {
  if (path_.empty()) return;
  std::lock_guard<std::mutex> lock(mutex_);
  if (!load()) return;
  const auto at = std::find_if(entries_.begin(), entries_.end(),
                               [&](const KeptFile& k) { return sameEntry(k, kept); });
  if (at == entries_.end()) return;
  entries_.erase(at);
  store();
}

std::vector<KeptFile> RemovalRecord::takeLeft() {
  if (path_.empty()) return {};
  std::lock_guard<std::mutex> lock(mutex_);
  if (!load()) return {};
  std::vector<KeptFile> left = std::move(entries_);
  entries_.clear();
  if (!left.empty()) store();
  return left;
}

void removeIfStillTheFile(Files& files, const KeptFile& kept, RemovalRecord* record) {
  if (kept.path.empty() || !files.identity(kept.path, false)) return;
  // Recorded first: a kill once it is moved leaves a file the next start can tell for this
  // one. Without a record it is removed all the same; only such a leftover then stays.
  const bool recorded = record && record->add(kept);
  if (const std::optional<std::string> aside = files.moveAside(kept.path, kRemovingLabel)) {
    if (stillTheFile(files, *aside, kept)) {
      files.remove(*aside);
    } else if (!files.renameNoReplace(*aside, kept.path)) {
      // Someone else's, and another file came to the name meanwhile: it stays, under a
      // name beside it that nothing of the program removes.
      const std::string at =
          files.moveAside(*aside, kKeptLabel, nameOf(kept.path)).value_or(*aside);
      std::fprintf(stderr,
                   "kelvarin: %s was not the file the program kept there; it is kept as %s\n",
                   kept.path.c_str(), at.c_str());
    }
  }
  if (recorded) record->drop(kept);
}

RecoveryWriter::~RecoveryWriter() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void RecoveryWriter::replace(std::string content) { ask(Request{false, std::move(content)}); }

void RecoveryWriter::remove() { ask(Request{true, {}}); }

bool RecoveryWriter::adopt(const std::string& path, const std::string& bytes) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !waiting_ && !working_; });
  std::size_t place = places_.size();
  for (std::size_t i = 0; i < places_.size() && place == places_.size(); ++i)
    for (const std::string& name : places_[i])
      if (name == path) place = i;
  const std::optional<FileIdentity> at = files_.identity(path, false);
  // A link at the name leads to a file that is not the recovery file.
  const std::optional<FileIdentity> file = files_.identity(path, true);
  if (place == places_.size() || !at || !file || !(*at == *file)) return false;
  const KeptFile kept{path, *at, contentHash(bytes)};
  // Changed since it was read: someone else's now.
  if (!stillTheFile(files_, path, kept)) return false;
  if (written_ && written_->path != path) earlier_.push_back(*written_);
  written_ = kept;
  chosen_[place] = path;
  first_ = place;
  return true;
}

void RecoveryWriter::ask(Request request) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;
    waiting_ = std::move(request);
    if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
  }
  changed_.notify_all();
}

void RecoveryWriter::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return !waiting_ && !working_; });
}

std::optional<std::vector<std::string>> RecoveryWriter::lastFailure() {
  std::lock_guard<std::mutex> lock(mutex_);
  return failure_;
}

bool RecoveryWriter::busy() {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_ || working_;
}

void RecoveryWriter::abandon() {
  {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, kBeginWithin, [this] { return !waiting_; });
    waiting_.reset();
    stopping_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

std::string RecoveryWriter::nameIn(std::size_t place) {
  std::string& chosen = chosen_[place];
  if (!chosen.empty()) {
    if (!files_.identity(chosen, false)) return chosen;
    if (written_ && written_->path == chosen && stillTheFile(files_, chosen, *written_))
      return chosen;
    for (const KeptFile& k : earlier_)
      if (k.path == chosen && stillTheFile(files_, chosen, k)) return chosen;
  }
  // Nothing chosen yet, or someone else's file stands at the name chosen (another run's
  // pages, a page file saved there, anything): it stays, and the next free name is taken.
  for (const std::string& name : places_[place]) {
    if (!files_.identity(name, false)) {
      chosen = name;
      return chosen;
    }
  }
  chosen.clear();
  return chosen;
}

bool RecoveryWriter::keptAt(const std::string& path, const std::string& at) {
  if (written_ && written_->path == path && stillTheFile(files_, at, *written_)) return true;
  return std::any_of(earlier_.begin(), earlier_.end(), [&](const KeptFile& k) {
    return k.path == path && stillTheFile(files_, at, k);
  });
}

std::optional<std::vector<std::string>> RecoveryWriter::carryOut(const Request& r) {
  if (r.remove) {
    if (written_) removeIfStillTheFile(files_, *written_, &record_);
    for (const KeptFile& k : earlier_)
      if (!written_ || k.path != written_->path) removeIfStillTheFile(files_, k, &record_);
    written_.reset();
    earlier_.clear();
    return std::nullopt;
  }
  std::vector<std::string> tried;
  for (std::size_t n = 0; n < places_.size(); ++n) {
    const std::size_t place = n == 0 ? first_ : (n <= first_ ? n - 1 : n);
    if (places_[place].empty()) continue;
    std::string path = nameIn(place);
    if (path.empty()) continue;
    tried.push_back(path);
    if (place > 0 && !files_.makePrivateFolder(files_.stateFolder())) continue;
    FileIdentity identity;
    OwnWrite outcome = OwnWrite::Taken;
    // The rename itself refuses what is not the writer's: a file or a link put at the name
    // since it was looked at stays, and the pages go under the next free name.
    for (std::size_t tries = 0; tries < places_[place].size() && !path.empty(); ++tries) {
      const OwnFileCheck mine = [&](const std::string& at) { return keptAt(path, at); };
      outcome = files_.writeOwnFile(path, r.content, mine, &identity);
      if (outcome != OwnWrite::Taken) break;
      path = nameIn(place);
      if (!path.empty() && path != tried.back()) tried.push_back(path);
    }
    if (outcome != OwnWrite::Written) continue;
    if (written_ && written_->path != path) earlier_.push_back(*written_);
    for (const KeptFile& k : earlier_)
      if (k.path != path) removeIfStillTheFile(files_, k, &record_);
    earlier_.clear();
    written_ = KeptFile{path, identity, contentHash(r.content)};
    return std::nullopt;
  }
  std::string where;
  for (const std::string& place : tried) where += "\n  " + place;
  std::fprintf(stderr, "kelvarin: the changed pages could not be written to any of:%s\n",
               where.c_str());
  return tried;
}

void RecoveryWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return waiting_ || stopping_; });
    // What was asked is carried out, stopping or not.
    if (!waiting_) return;
    Request r = std::move(*waiting_);
    waiting_.reset();
    working_ = true;
    // Taken: a kill from now on finds it under way.
    changed_.notify_all();
    lock.unlock();
    std::optional<std::vector<std::string>> failed = carryOut(r);
    lock.lock();
    failure_ = std::move(failed);
    working_ = false;
    changed_.notify_all();
  }
}

}  // namespace kel
