#include "pages/recovery_writer.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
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

void removeIfStillTheFile(Files& files, const KeptFile& kept) {
  if (kept.path.empty() || !files.identity(kept.path, false)) return;
  const std::optional<std::string> aside = files.moveAside(kept.path, "removing");
  if (!aside) return;
  if (stillTheFile(files, *aside, kept)) {
    files.remove(*aside);
    return;
  }
  // Someone else's: back where it was, or (another file came to the name meanwhile) kept
  // where it is now.
  if (!files.renameNoReplace(*aside, kept.path))
    std::fprintf(stderr, "kelvarin: %s was not the file the program kept there; it is kept as %s\n",
                 kept.path.c_str(), aside->c_str());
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
    if (written_) removeIfStillTheFile(files_, *written_);
    for (const KeptFile& k : earlier_)
      if (!written_ || k.path != written_->path) removeIfStillTheFile(files_, k);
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
      if (k.path != path) removeIfStillTheFile(files_, k);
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
