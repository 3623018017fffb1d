#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <system_error>

namespace kel {

namespace fs = std::filesystem;

namespace {

// A name that no longer leads anywhere is a missing file; anything else that stops the
// lookup (permissions, a loop of links, I/O) leaves a file there that cannot be read.
ReadOutcome failedLookup(int error) {
  return error == ENOENT || error == ENOTDIR ? ReadOutcome::Missing : ReadOutcome::Unreadable;
}

bool writeAll(int fd, const std::string& content) {
  const char* p = content.data();
  size_t left = content.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// A rename lasts once its folder is on the disk. The file is renamed either way; a folder
// that cannot be flushed changes nothing about that.
void flushFolder(const std::string& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

// A file system without renameat2's kinds of rename says so by these.
bool unsupported(int error) { return error == EINVAL || error == ENOSYS || error == ENOTSUP; }

// Twelve hex digits nobody can guess, so nothing planted in the folder beforehand can
// stand at the temporary name; the exclusive create refuses it anyway.
std::string uniqueSuffix() {
  unsigned long long bits = 0;
  if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits))
    bits = static_cast<unsigned long long>(
               std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (static_cast<unsigned long long>(::getpid()) << 40);
  char out[16];
  std::snprintf(out, sizeof out, "%012llx", bits & 0xFFFFFFFFFFFFull);
  return out;
}

// The file a name stands for: a symbolic link (also a chain of them, also one that leads
// to no file yet) is followed to the name at its end, so that what is written replaces the
// file the link names and the link stays. Nothing for a loop of links.
std::optional<std::string> followLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    if (n < 0 || static_cast<size_t>(n) >= target.size()) return std::nullopt;
    target.resize(static_cast<size_t>(n));
    path = !target.empty() && target[0] == '/' ? target : joinPath(folderOf(path), target);
  }
  return std::nullopt;
}

// The longest name the folder takes (255 bytes on the usual file systems).
size_t longestName(const std::string& folder) {
  const long n = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return n > 0 ? static_cast<size_t>(n) : 255;
}

// A temporary name for a file beside it: the file's name, a dot, twelve hex digits, ".tmp".
// Where that would be longer than the folder takes, the file's name is cut short (never in
// the middle of a UTF-8 character), so a name that is legal for the file always gives one.
std::string temporaryNameFor(const std::string& name, size_t longest) {
  const std::string tail = "." + uniqueSuffix() + ".tmp";
  std::string head = name;
  if (head.size() + tail.size() > longest) {
    size_t keep = longest > tail.size() ? longest - tail.size() : 0;
    while (keep > 0 && (static_cast<unsigned char>(head[keep]) & 0xC0) == 0x80) --keep;
    head.resize(keep);
  }
  return head + tail;
}

FileIdentity identityOf(const struct stat& st) {
  return FileIdentity{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                      static_cast<std::int64_t>(st.st_size),
                      static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 +
                          static_cast<std::int64_t>(st.st_mtim.tv_nsec),
                      static_cast<std::int64_t>(st.st_ctim.tv_sec) * 1000000000 +
                          static_cast<std::int64_t>(st.st_ctim.tv_nsec)};
}

// The content written whole to an open file, given the permissions it is to have, flushed;
// 0, or the errno of what failed.
int fillTemporary(int fd, const std::string& content, std::optional<mode_t> mode,
                  FileIdentity* written) {
  if (!writeAll(fd, content)) return errno;
  // The replacement keeps the permissions the user gave the file.
  if (mode && ::fchmod(fd, *mode) != 0) return errno;
  if (::fsync(fd) != 0) return errno;
  struct stat st {};
  if (written && ::fstat(fd, &st) == 0) *written = identityOf(st);
  return 0;
}

// A temporary file in the folder holding the content, flushed: its name, or an errno. It is
// written without a name where the file system allows it and named only once it is whole,
// so a write cut short (the program killed, the machine down) leaves nothing behind.
// Elsewhere it is created at its name, never over anything nor through a link or into a
// folder put there.
std::string makeTemporary(const std::string& folder, const std::string& name,
                          const std::string& content, std::optional<mode_t> mode,
                          FileIdentity* written, int* error) {
  const size_t longest = longestName(folder);
  const int unnamed = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
  if (unnamed >= 0) {
    int failed = fillTemporary(unnamed, content, mode, written);
    const std::string self = "/proc/self/fd/" + std::to_string(unnamed);
    std::string tmp;
    bool named = false;
    for (int attempt = 0; !failed && !named && attempt < 16; ++attempt) {
      tmp = joinPath(folder, temporaryNameFor(name, longest));
      named = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmp.c_str(), AT_SYMLINK_FOLLOW) == 0;
      if (!named && errno != EEXIST) break;
    }
    ::close(unnamed);
    if (named) return tmp;
    // Written but not to be named (no /proc): written again, at a name.
    if (failed) {
      *error = failed;
      return {};
    }
  }
  std::string tmp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    tmp = joinPath(folder, temporaryNameFor(name, longest));
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) {
      *error = errno;
      return {};
    }
  }
  if (fd < 0) {
    *error = EEXIST;
    return {};
  }
  int failed = fillTemporary(fd, content, mode, written);
  if (::close(fd) != 0 && !failed) failed = errno;
  if (failed) {
    ::unlink(tmp.c_str());
    *error = failed;
    return {};
  }
  return tmp;
}

// Why the user may not write this file (0: they may): the disk is read-only (EROFS,
// whatever the file's permissions say), the system does not allow it, or a file without any
// write permission was made read-only on purpose, also for a user the system lets write
// anything (EACCES).
int whyNotWritable(const std::string& path, const struct stat& st) {
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
    return errno == EROFS ? EROFS : EACCES;
  return (st.st_mode & 0222) != 0 ? 0 : EACCES;
}

}  // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::string folderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

FileRead readRegularFile(const std::string& path, std::uintmax_t maxBytes) {
  FileRead r;
  maxBytes = std::min<std::uintmax_t>(maxBytes, std::uintmax_t{1} << 40);
  // Looked at before it is opened: opening a FIFO waits for a writer, and opening a
  // device may do something.
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    r.outcome = failedLookup(errno);
    return r;
  }
  if (!S_ISREG(st.st_mode) || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    r.outcome = ReadOutcome::Refused;
    r.tooLarge = S_ISREG(st.st_mode);
    return r;
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    r.outcome = failedLookup(errno);
    return r;
  }
  // The name may lead somewhere else since the look: what was opened is what counts.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    ::close(fd);
    r.outcome = ReadOutcome::Refused;
    r.tooLarge = S_ISREG(st.st_mode);
    return r;
  }
  // One byte more than allowed shows a file that grew meanwhile.
  std::string content(static_cast<size_t>(st.st_size) + 1, '\0');
  size_t got = 0;
  for (;;) {
    if (got == content.size()) {
      if (content.size() > maxBytes) break;
      content.resize(static_cast<size_t>(
          std::min<std::uintmax_t>(std::uintmax_t{content.size()} * 2, maxBytes + 1)));
    }
    const ssize_t n = ::read(fd, content.data() + got, content.size() - got);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      r.outcome = ReadOutcome::Unreadable;
      return r;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  if (got > maxBytes) {
    r.outcome = ReadOutcome::Refused;
    r.tooLarge = true;
    return r;
  }
  content.resize(got);
  r.outcome = ReadOutcome::Read;
  r.content = std::move(content);
  return r;
}

FileRead LocalFiles::read(const std::string& path, std::uintmax_t maxBytes) {
  return readRegularFile(path, maxBytes);
}

bool LocalFiles::replaceContent(const std::string& chosen, const std::string& content, int* error,
                                FileIdentity* written) {
  auto fail = [&](int e) {
    if (error) *error = e;
    return false;
  };
  const std::optional<std::string> target = followLinks(chosen);
  if (!target) return fail(ELOOP);
  const std::string& path = *target;
  std::optional<mode_t> mode;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return fail(kNotARegularFile);
    if (const int why = whyNotWritable(path, st)) return fail(why);
    mode = st.st_mode & 0777;
  } else if (errno != ENOENT) {
    return fail(errno);
  }
  const std::string folder = folderOf(path);
  int failed = 0;
  const std::string tmp = makeTemporary(folder, nameOf(path), content, mode, written, &failed);
  if (tmp.empty()) return fail(failed);
  if (beforeRename_) beforeRename_(chosen);
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    failed = errno;
    ::unlink(tmp.c_str());
    return fail(failed);
  }
  flushFolder(folder);
  // The link and the rename moved the file's change time: taken again at its name, so that
  // a look at the file finds it untouched until someone else touches it.
  struct stat now {};
  if (written && ::lstat(path.c_str(), &now) == 0 && identityOf(now).sameFile(*written))
    *written = identityOf(now);
  return true;
}

namespace {

bool isTheFile(const std::string& at, const FileIdentity& made) {
  struct stat st {};
  return ::lstat(at.c_str(), &st) == 0 && S_ISREG(st.st_mode) && identityOf(st).sameFile(made);
}

bool renamed(const std::string& from, const std::string& to, unsigned flags, int* error) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0) return true;
  *error = errno;
  return false;
}

}  // namespace

OwnWrite LocalFiles::writeOwnFile(const std::string& path, const std::string& content,
                                  const OwnFileCheck& mine, FileIdentity* written) {
  const std::string folder = folderOf(path), name = nameOf(path);
  // A name that comes and goes under the writer is looked at again, a few times.
  for (int attempt = 0; attempt < 4; ++attempt) {
    struct stat st {};
    const bool there = ::lstat(path.c_str(), &st) == 0;
    if (!there && errno != ENOENT) return OwnWrite::Failed;
    std::optional<mode_t> mode;
    if (there) {
      // A link leads elsewhere, a folder or a FIFO is nothing the program wrote.
      if (!S_ISREG(st.st_mode)) return OwnWrite::Taken;
      if (whyNotWritable(path, st) != 0) return OwnWrite::Failed;
      mode = st.st_mode & 0777;
    }
    FileIdentity made;
    int failed = 0;
    const std::string tmp = makeTemporary(folder, name, content, mode, &made, &failed);
    if (tmp.empty()) return OwnWrite::Failed;
    if (beforeRename_) beforeRename_(path);
    auto done = [&] {
      flushFolder(folder);
      if (written) *written = made;
      return OwnWrite::Written;
    };
    if (!there) {
      if (renameNoReplace(tmp, path)) return done();
      ::unlink(tmp.c_str());
      if (::lstat(path.c_str(), &st) == 0) continue;  // something came to the name meanwhile
      return OwnWrite::Failed;
    }
    if (!renamed(tmp, path, RENAME_EXCHANGE, &failed)) {
      if (unsupported(failed) && mine(path) && std::rename(tmp.c_str(), path.c_str()) == 0)
        return done();
      ::unlink(tmp.c_str());
      if (failed == ENOENT) continue;  // gone meanwhile
      return unsupported(failed) ? OwnWrite::Taken : OwnWrite::Failed;
    }
    // The temporary name now holds what stood at the name.
    if (mine(tmp)) {
      ::unlink(tmp.c_str());
      return done();
    }
    // Someone else's: back in its place, and the file written goes again.
    if (renamed(tmp, path, RENAME_EXCHANGE, &failed)) {
      if (isTheFile(tmp, made)) ::unlink(tmp.c_str());
      return OwnWrite::Taken;
    }
    std::fprintf(stderr, "kelvarin: %s was not the file the program kept there; it is kept as %s\n",
                 path.c_str(), tmp.c_str());
    return done();
  }
  return OwnWrite::Taken;
}

std::vector<std::string> LocalFiles::regularFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode))
      names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  return names;
}

bool LocalFiles::remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::optional<FileIdentity> LocalFiles::identity(const std::string& path, bool followLinks) {
  struct stat st {};
  if ((followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0)
    return std::nullopt;
  return identityOf(st);
}

std::string LocalFiles::resolvedPath(const std::string& path) {
  // The link at the end first, as the replacement follows it (weakly_canonical takes a link
  // to no file for a file that is not there, and keeps its name).
  const std::string target = followLinks(path).value_or(path);
  std::error_code ec;
  const fs::path absolute = fs::absolute(target, ec);
  if (ec) return fs::path(target).lexically_normal().string();
  const fs::path resolved = fs::weakly_canonical(absolute, ec);
  return (ec ? absolute.lexically_normal() : resolved).string();
}

bool LocalFiles::exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec) && !ec;
}

LocalFiles::~LocalFiles() {
  if (lockFd_ >= 0) ::close(lockFd_);
  if (folderFd_ >= 0) ::close(folderFd_);
}

bool LocalFiles::makePrivateFolder(const std::string& path) {
  if (path.empty()) return false;
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (errno != ENOENT) return false;
  const std::string parent = folderOf(path);
  if (parent != path && !makePrivateFolder(parent)) return false;
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool LocalFiles::renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (!unsupported(errno)) return false;
  // A file system without that kind of rename: looked at first, then renamed (the instant
  // between stays open).
  struct stat st {};
  if (::lstat(to.c_str(), &st) == 0) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

namespace {

bool allDigits(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether "YYYYMMDD-HHMMSS" is a date and time a clock can show.
bool isStamp(const std::string& when) {
  if (when.size() != 15 || when[8] != '-' || !allDigits(std::string_view(when).substr(0, 8)) ||
      !allDigits(std::string_view(when).substr(9)))
    return false;
  auto at = [&](size_t i, size_t n) { return std::stoi(when.substr(i, n)); };
  return at(4, 2) >= 1 && at(4, 2) <= 12 && at(6, 2) >= 1 && at(6, 2) <= 31 && at(9, 2) <= 23 &&
         at(11, 2) <= 59 && at(13, 2) <= 60;
}

bool isLabel(const std::string& label) {
  return !label.empty() &&
         std::all_of(label.begin(), label.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

}  // namespace

std::string AsideName::text() const {
  if (original.empty() || !isLabel(label) || !isStamp(when) || n < 1 || n > kMostInOneSecond)
    return {};
  // The label goes before the extension, so that the file still opens as what it is.
  const size_t dot = original.rfind('.');
  const size_t stemEnd = dot == std::string::npos || dot == 0 ? original.size() : dot;
  return original.substr(0, stemEnd) + "." + label + "-" + when +
         (n > 1 ? "-" + std::to_string(n) : "") + original.substr(stemEnd);
}

std::optional<AsideName> AsideName::read(const std::string& name) {
  // The extension is the original's, or there was none: each is tried, and only a reading
  // that makes the very name again counts.
  const size_t lastDot = name.rfind('.');
  for (const size_t stemEnd : {lastDot, name.size()}) {
    if (stemEnd == std::string::npos || stemEnd == 0) continue;
    const std::string body = name.substr(0, stemEnd), ext = name.substr(stemEnd);
    const size_t dot = body.rfind('.');
    if (dot == std::string::npos || dot == 0) continue;
    const std::string tail = body.substr(dot + 1);
    const size_t dash = tail.find('-');
    if (dash == std::string::npos || tail.size() < dash + 16) continue;
    AsideName aside{body.substr(0, dot) + ext, tail.substr(0, dash), tail.substr(dash + 1, 15)};
    const std::string number = tail.substr(dash + 16);
    if (!number.empty()) {
      if (number.size() < 2 || number.size() > 4 || number[0] != '-' ||
          !allDigits(std::string_view(number).substr(1)))
        continue;
      aside.n = std::stoi(number.substr(1));
    }
    if (aside.text() == name) return aside;
  }
  return std::nullopt;
}

std::string AsideName::stamp(std::int64_t secondsSinceEpoch) {
  const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
  std::tm local{};
  char when[32] = "";
  if (!::localtime_r(&t, &local) || std::strftime(when, sizeof when, "%Y%m%d-%H%M%S", &local) == 0)
    return {};
  return isStamp(when) ? when : std::string();
}

std::optional<std::string> LocalFiles::moveAside(const std::string& path, const std::string& label,
                                                 const std::string& namedAfter) {
  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  AsideName aside{namedAfter.empty() ? nameOf(path) : namedAfter, label,
                  AsideName::stamp(std::time(nullptr))};
  struct stat st {};
  for (; aside.n <= AsideName::kMostInOneSecond; ++aside.n) {
    const std::string name = aside.text();
    if (name.empty()) return std::nullopt;
    const std::string to = folder + name;
    // Never over an earlier one: the rename itself refuses a name that is taken.
    if (renameNoReplace(path, to)) return to;
    if (::lstat(path.c_str(), &st) != 0 || ::lstat(to.c_str(), &st) != 0) return std::nullopt;
  }
  return std::nullopt;
}

namespace {

// The process that holds a lock on this file, from the kernel's table of locks: its lines
// read "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF", a waiting one has "->" after the
// number. Matched by the file's inode (a layered file system may show another device).
long lockHolder(int fd) {
  struct stat st {};
  if (::fstat(fd, &st) != 0) return 0;
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream in(line);
    std::string number, kind, advisory, mode, where;
    long pid = 0;
    if (!(in >> number) || number == "->") continue;
    if (!(in >> kind >> advisory >> mode >> pid >> where)) continue;
    if (kind != "FLOCK" || pid <= 0) continue;
    const size_t colon = where.rfind(':');
    if (colon == std::string::npos) continue;
    if (where.substr(colon + 1) == std::to_string(static_cast<unsigned long long>(st.st_ino)))
      return pid;
  }
  return 0;
}

// The process number the lock file holds, written by the run that took it.
long pidInFile(int fd) {
  char buf[32] = {};
  const ssize_t n = ::pread(fd, buf, sizeof buf - 1, 0);
  if (n <= 0) return 0;
  const long pid = std::strtol(buf, nullptr, 10);
  return pid > 0 ? pid : 0;
}

// Whether a file found at the lock's name can be one a run of the program made: a regular
// file of one link that holds nothing or a process number (digits, a line break) alone. An
// empty file of the user's passes too, and is harmless: such a file is only locked, through
// a read-only descriptor, never written. Anything else (the user's text, a second name of a
// file elsewhere) is not the program's, and the folder is held another way.
bool mayBeALockFile(int fd, const struct stat& st) {
  if (!S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_size > 24) return false;
  char buf[32];
  const ssize_t n = ::pread(fd, buf, sizeof buf, 0);
  if (n < 0 || n > 24) return false;
  for (ssize_t i = 0; i < n; ++i) {
    const bool lineEnd = buf[i] == '\n' && i == n - 1;
    if (!lineEnd && (buf[i] < '0' || buf[i] > '9')) return false;
  }
  return true;
}

// The lock file at the name, opened: made by this run (and only then written) when nothing
// stands there, else the one there, read-only, when it can be a lock file of the program's;
// never through a link, never a FIFO or a device. -1 when there is none to have.
int openLockFile(const std::string& path, bool* made) {
  const int flags = O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(path.c_str(), flags | O_RDWR | O_CREAT | O_EXCL, 0644);
  *made = fd >= 0;
  if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), flags | O_RDONLY);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (!*made && !mayBeALockFile(fd, st))) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// What an exclusive lock that must not wait found.
enum class LockTry { Taken, Held, NoLocks };

LockTry tryLock(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Anything else: a file system without locks, as nowhere to lock.
    return errno == EWOULDBLOCK ? LockTry::Held : LockTry::NoLocks;
  }
  return LockTry::Taken;
}

// The number in the folder's lock file, where it is one the program can have made.
long numberInLockFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st {};
  const long pid = ::fstat(fd, &st) == 0 && mayBeALockFile(fd, st) ? pidInFile(fd) : 0;
  ::close(fd);
  return pid;
}

}  // namespace

FolderLock LocalFiles::lockProgramFolder() {
  if (lockFd_ >= 0 || folderFd_ >= 0) return {};
  const std::string lockFile = joinPath(folder_, kLockFileName);
  // The folder itself: every start meets it, whoever runs it (any user who may read the
  // folder, whatever their state folder) and by whatever path (a mount of the folder is
  // the same folder), and whatever stands at the lock file's name.
  int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    const LockTry got = tryLock(folder);
    if (got == LockTry::Held) {
      FolderLock held{false, lockHolder(folder)};
      if (held.holderPid == 0) held.holderPid = numberInLockFile(lockFile);
      ::close(folder);
      return held;
    }
    if (got == LockTry::NoLocks) {
      ::close(folder);
      folder = -1;
    }
  }
  // The lock file beside the options file, made when nothing stands at its name (and then
  // holding the run's number), else locked where it is when it can be one of the
  // program's. Where the folder could not be locked it holds the folder alone; where none
  // can be made, or a file that is not the program's stands at its name, one in the state
  // folder named after the folder stands for it.
  bool made = false;
  int fd = openLockFile(lockFile, &made);
  if (fd < 0 && folder < 0 && !state_.empty() && makePrivateFolder(state_))
    fd = openLockFile(stateLockPath(state_, folder_), &made);
  if (fd >= 0) {
    const LockTry got = tryLock(fd);
    if (got == LockTry::Held) {
      // A run that holds the lock file alone (one that could not lock the folder).
      FolderLock held{false, lockHolder(fd)};
      if (held.holderPid == 0) held.holderPid = pidInFile(fd);
      ::close(fd);
      if (folder >= 0) ::close(folder);
      return held;
    }
  }
  // With nothing locked (a file system without locks), the run goes on as it did before
  // there was a lock.
  folderFd_ = folder;
  lockFd_ = fd;
  // Only a file this run made holds its number: one that was there is never written.
  if (made && fd >= 0) {
    const std::string pid = std::to_string(static_cast<long>(::getpid())) + "\n";
    (void)::pwrite(fd, pid.data(), pid.size(), 0);
  }
  return {};
}

std::string userStateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // Only an absolute path counts, as the base directory rules say.
  if (state && state[0] == '/') return joinPath(state, "kelvarin");
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return joinPath(joinPath(home, ".local/state"), "kelvarin");
  return {};
}

std::string stateLockPath(const std::string& stateFolder, const std::string& programFolder) {
  if (stateFolder.empty()) return {};
  return joinPath(stateFolder, nameForFolder("Kelvarin", programFolder) + ".lock");
}

std::string nameForFolder(const std::string& stem, const std::string& folder) {
  // FNV-1a: the same folder gives the same name on every start.
  unsigned long long h = 1469598103934665603ull;
  for (const unsigned char c : folder) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char hex[20];
  std::snprintf(hex, sizeof hex, "%016llx", h);
  return stem + "-" + hex;
}

}  // namespace kel
