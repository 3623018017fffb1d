#include "pages/own_files.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <utility>

#include "app/options.h"
#include "pages/page_file.h"

namespace kel {

namespace {

// "", "-2", "-3" ...: what tells a place's recovery files apart.
std::string recoveryNumber(int n) { return n <= 1 ? std::string() : "-" + std::to_string(n); }

// Recovery.txt, Recovery-2.txt ...: the names of a program folder's recovery files.
std::string recoveryFileName(int n) { return "Recovery" + recoveryNumber(n) + ".txt"; }

// Where the record of what was moved aside to remove is kept: the state folder, under a
// name of the program folder; none without a state folder.
std::string removalRecordPath(const Files& files) {
  const std::string state = files.stateFolder();
  if (state.empty()) return {};
  return joinPath(state, nameForFolder("Recovery", files.programFolder()) + ".removals.txt");
}

}  // namespace

OwnFiles::OwnFiles(Files& files, const Scheduler& clock)
    : files_(files), clock_(clock), removals_(files, removalRecordPath(files)) {}

std::string OwnFiles::optionsPath() const {
  return joinPath(files_.programFolder(), kOptionsFileName);
}

std::string OwnFiles::recoveryPath(int n, bool inStateFolder) const {
  if (!inStateFolder) return joinPath(files_.programFolder(), recoveryFileName(n));
  const std::string state = files_.stateFolder();
  if (state.empty()) return {};
  return joinPath(state,
                  nameForFolder("Recovery", files_.programFolder()) + recoveryNumber(n) + ".txt");
}

std::vector<std::string> OwnFiles::recoveryNamesIn(bool inStateFolder) const {
  std::vector<std::string> names;
  for (int n = 1; n <= kMaxRecoveryFiles; ++n) {
    std::string path = recoveryPath(n, inStateFolder);
    if (path.empty()) break;
    names.push_back(std::move(path));
  }
  return names;
}

std::vector<std::string> OwnFiles::recoveryNames() const {
  std::vector<std::string> names = recoveryNamesIn(false);
  const std::vector<std::string> state = recoveryNamesIn(true);
  names.insert(names.end(), state.begin(), state.end());
  return names;
}

namespace {

bool startsEnds(const std::string& name, std::string_view start, std::string_view end) {
  return name.size() >= start.size() + end.size() && name.compare(0, start.size(), start) == 0 &&
         name.compare(name.size() - end.size(), end.size(), end) == 0;
}

// Recovery.txt, Recovery-2.txt ..., those of the state folder, and those set aside
// (Recovery.refused-<date>-<time>.txt): someone's only copy of their pages, every one.
bool isRecoveryName(const std::string& name) { return startsEnds(name, "Recovery", ".txt"); }

}  // namespace

bool OwnFiles::sameFolder(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  if (files_.resolvedPath(a) == files_.resolvedPath(b)) return true;
  // Another way to the same folder: a mount of it (mount --bind) has another path.
  const std::optional<FileIdentity> x = files_.identity(a);
  const std::optional<FileIdentity> y = x ? files_.identity(b) : std::nullopt;
  return y && y->sameFile(*x);
}

bool OwnFiles::standsFor(const std::string& name, const std::string& path) {
  if (path.empty()) return false;
  if (files_.resolvedPath(name) == files_.resolvedPath(path)) return true;
  const std::optional<FileIdentity> file = files_.identity(name);
  if (file) {
    // Another name of a file that is there: a second hard link, a mount.
    const std::optional<FileIdentity> ours = files_.identity(path);
    return ours && ours->sameFile(*file);
  }
  // One not there yet: the same name in the same folder, however the folder is reached.
  const std::string target = files_.resolvedPath(name);
  return nameOf(target) == nameOf(path) && sameFolder(folderOf(target), folderOf(path));
}

bool OwnFiles::isProgramFolderOfOurs(const std::string& folder) {
  // Looked at as they stand, without following a link: a link named so is no lock file.
  return files_.identity(joinPath(folder, kLockFileName), false).has_value() &&
         files_.identity(joinPath(folder, kProgramFileName)).has_value() &&
         files_.identity(joinPath(folder, "Simbol") + "/.").has_value();
}

bool OwnFiles::keptForItself(const std::string& name) {
  const std::string target = files_.resolvedPath(name);
  const std::string folder = folderOf(target), file = nameOf(target);
  const std::string program = files_.programFolder();
  // The program itself and its pictures: saved over, it would no longer run or place them.
  if (standsFor(name, files_.programFile())) return true;
  if (sameFolder(folder, joinPath(program, "Simbol"))) return true;
  // Another folder's program and pictures (a folder that holds a lock file, the program
  // and its Simbol folder): saved over, that copy would no longer run or place them.
  if (isProgramFolderOfOurs(folder) && file == kProgramFileName) return true;
  if (nameOf(folder) == "Simbol" && isProgramFolderOfOurs(folderOf(folder))) return true;
  // In a folder a program of ours runs or ran from (this one, or one that holds a lock
  // file): a page file saved there would be offered, and discarded, as a run's pages, taken
  // away by that run's writer, written over by its options line, or break its one-run lock.
  const bool programFolder = sameFolder(folder, program) ||
                             files_.identity(joinPath(folder, kLockFileName), false).has_value();
  if (programFolder && (isRecoveryName(file) || file == kOptionsFileName || file == kLockFileName))
    return true;
  // Another name there of one of them (a second hard link beside it). A hard link elsewhere
  // to another folder's file cannot be told from any other file short of searching every
  // folder; a save onto it replaces the link, and the file it shared stays as it was.
  if (programFolder && !sameFolder(folder, program) && files_.identity(name)) {
    std::vector<std::string> there{joinPath(folder, kOptionsFileName),
                                   joinPath(folder, kLockFileName),
                                   joinPath(folder, kProgramFileName)};
    for (int n = 1; n <= kMaxRecoveryFiles; ++n)
      there.push_back(joinPath(folder, recoveryFileName(n)));
    if (std::any_of(there.begin(), there.end(),
                    [&](const std::string& path) { return standsFor(name, path); }))
      return true;
  }
  // The state folder holds those of every program folder that could not keep its own.
  if (sameFolder(folder, files_.stateFolder()) &&
      (isRecoveryName(file) || startsEnds(file, "Kelvarin", ".lock")))
    return true;
  // A second hard link of one of them, elsewhere.
  std::vector<std::string> own = recoveryNames();
  own.push_back(optionsPath());
  own.push_back(joinPath(program, kLockFileName));
  own.push_back(stateLockPath(files_.stateFolder(), program));
  return std::any_of(own.begin(), own.end(),
                     [&](const std::string& path) { return standsFor(name, path); });
}

std::string OwnFiles::recoveryFileOf(const std::string& name) {
  for (const std::string& path : recoveryNames())
    if (standsFor(name, path)) return path;
  return {};
}

bool OwnFiles::holdsOptions(const std::string& at) {
  // A link leads to a file elsewhere, which is no options file of this folder's.
  const std::optional<FileIdentity> name = files_.identity(at, false);
  const std::optional<FileIdentity> file = name ? files_.identity(at, true) : std::nullopt;
  if (!file || !(*file == *name)) return false;
  // Too large, no regular file, unreadable: nothing the options line may replace.
  const FileRead read = files_.read(at, kOptionsMaxBytes);
  if (read.outcome != ReadOutcome::Read || !isOptionsLine(read.content)) return false;
  // A page file saved there (by another run, another program) is someone's pages.
  const std::optional<std::vector<PageFileRecord>> pages = parsePageFile(read.content);
  return !pages || pages->empty();
}

bool OwnFiles::mayWriteOptions() {
  const std::string path = optionsPath();
  return !files_.identity(path, false) || holdsOptions(path);
}

bool OwnFiles::writeOptions(const std::string& line) {
  if (!mayWriteOptions()) return false;
  const OwnFileCheck mine = [this](const std::string& at) { return holdsOptions(at); };
  return files_.writeOwnFile(optionsPath(), line, mine) == OwnWrite::Written;
}

// --- the recovery file -------------------------------------------------------------------------

OwnFiles::Stamp OwnFiles::stampOf(const std::string& text) {
  return {text.size(), std::hash<std::string_view>{}(text)};
}

RecoveryWriter& OwnFiles::writer() {
  if (!writer_) {
    // A file an earlier run left is that run's pages, offered until the user loads or
    // discards it: the writer takes the first name at which nothing stands.
    std::vector<std::vector<std::string>> places{recoveryNamesIn(false), recoveryNamesIn(true)};
    writer_ = std::make_unique<RecoveryWriter>(files_, std::move(places), removals_);
  }
  return *writer_;
}

void OwnFiles::keepPages(std::string pages, bool again) {
  const std::optional<Stamp> stamp =
      pages.empty() ? std::nullopt : std::optional<Stamp>(stampOf(pages));
  if (stamp == asked_ && !again && !askAnew_) return;
  asked_ = stamp;
  askAnew_ = false;
  // Nothing to keep: a file this run wrote goes (it never wrote one when it was never asked).
  if (pages.empty()) {
    if (writer_) writer_->remove();
    return;
  }
  writer().replace(std::move(pages));
}

bool OwnFiles::takeOver(const std::string& path, const std::string& bytes) {
  if (!writer().adopt(path, bytes)) return false;
  // Carried out whatever comes next, also when it comes to what was last asked: a file this
  // run kept its pages in before goes with the next write, and a Save that comes before any
  // write (the pages saved within seconds of their load) removes the file taken over.
  askAnew_ = true;
  return true;
}

void OwnFiles::discard(const std::string& path, const std::string& bytes) {
  const std::optional<FileIdentity> at = files_.identity(path, false);
  if (at) removeIfStillTheFile(files_, KeptFile{path, *at, contentHash(bytes)}, &removals_);
}

std::optional<std::string> OwnFiles::setAsideRefused(const std::string& path) {
  return files_.moveAside(path, "refused");
}

void OwnFiles::removeLeftovers() {
  const std::vector<KeptFile> left = removals_.takeLeft();
  if (left.empty()) return;
  for (const bool inStateFolder : {false, true}) {
    const std::vector<std::string> names = recoveryNamesIn(inStateFolder);
    if (names.empty()) continue;
    const std::string folder = folderOf(names.front());
    for (const std::string& file : files_.regularFilesIn(folder)) {
      const std::optional<AsideName> aside = AsideName::read(file);
      if (!aside || aside->label != kRemovingLabel) continue;
      if (std::none_of(names.begin(), names.end(),
                       [&](const std::string& name) { return nameOf(name) == aside->original; }))
        continue;
      const std::string path = joinPath(folder, file);
      for (const KeptFile& k : left) {
        if (k.path != aside->original || !stillTheFile(files_, path, {path, k.identity, k.hash}))
          continue;
        files_.remove(path);
        break;
      }
    }
  }
}

void OwnFiles::finish() {
  if (writer_) writer_->finish();
}

void OwnFiles::abandon() {
  if (writer_) writer_->abandon();
}

std::optional<std::vector<std::string>> OwnFiles::keptNowhere() {
  std::optional<std::vector<std::string>> failed;
  if (writer_) failed = writer_->lastFailure();
  // Kept (or nothing left to keep): a later failure is tried again from the start.
  if (!failed) retryWait_ = retryAt_ = 0;
  return failed;
}

bool OwnFiles::retryDue() {
  if (!writer_ || !writer_->lastFailure() || writer_->busy()) return false;
  const Millis now = clock_.now();
  // The first look at a failure tries again at once.
  if (retryWait_ > 0 && now < retryAt_) return false;
  retryWait_ = retryWait_ == 0
                   ? 1000
                   : std::min<Millis>(2 * retryWait_, kRecoveryRetryLongestSeconds * 1000);
  retryAt_ = now + retryWait_;
  return true;
}

}  // namespace kel
