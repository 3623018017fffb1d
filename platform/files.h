// File access. The program folder is the folder of the executable: the options file
// and the symbol pictures live there. The state folder is the user's own place for what
// the program folder cannot take ($XDG_STATE_HOME/kelvarin).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kel {

// What reading a file found.
enum class ReadOutcome {
  Read,        // the whole content
  Missing,     // no file of that name
  Refused,     // not a regular file (a folder, a FIFO, a device), or larger than allowed
  Unreadable,  // there, but it could not be opened or read (permissions, I/O errors)
};

// A write refused because what stands at the name is no regular file (a folder, a FIFO).
inline constexpr int kNotARegularFile = -1;

struct FileRead {
  ReadOutcome outcome = ReadOutcome::Missing;
  std::string content;    // empty unless Read
  bool tooLarge = false;  // Refused for its size alone
};

// Reads a whole regular file of at most maxBytes. Never blocks and never opens what is
// not a regular file: a FIFO or a device of that name is refused, not opened.
FileRead readRegularFile(const std::string& path, std::uintmax_t maxBytes);

// Which file a name stands for, as it was when it was looked at. Two names of one file (a
// link, a second hard link, another spelling) have the same device and inode; a file put in
// its place since has another inode, and one written over in place since another size or
// modification time.
struct FileIdentity {
  std::uint64_t device = 0, inode = 0;
  std::int64_t size = 0, modifiedNs = 0;
  // The inode's change time. A user's tool can put the modification time back after a
  // change, never this one; but a rename or a new link of the file moves it too, so it
  // counts only where untouched() is asked.
  std::int64_t changedNs = 0;
  bool sameFile(const FileIdentity& o) const { return device == o.device && inode == o.inode; }
  // The same file, of the same size and modification time: as a rename leaves it.
  bool operator==(const FileIdentity& o) const {
    return sameFile(o) && size == o.size && modifiedNs == o.modifiedNs;
  }
  // And nothing done to it since, also a change whose modification time was put back.
  bool untouched(const FileIdentity& o) const { return *this == o && changedNs == o.changedNs; }
};

// What writing one of the program's own files at its name came to.
enum class OwnWrite {
  Written,  // the content stands at the name
  Taken,    // someone else's file stands at the name, and stays as it was
  Failed,   // nothing written (a folder that may not be written, a full disk ...)
};

// Asked about what stood at the name, at the name it has been moved to: whether it is the
// program's own file, to be let go.
using OwnFileCheck = std::function<bool(const std::string& movedTo)>;

// The name a file is moved aside to, beside itself: "Name.<label>-<YYYYMMDD>-<HHMMSS>.ext"
// (the local date and time of the move), with "-2" ... "-100" after the time when that name
// is taken. Made and read here alone, so that what a start takes for a file moved aside is
// what a move aside makes, and nothing else.
struct AsideName {
  static constexpr int kMostInOneSecond = 100;
  std::string original;  // the name of the file that was moved (no folder)
  std::string label;     // why it was moved: lower-case letters ("removing", "refused" ...)
  std::string when;      // "YYYYMMDD-HHMMSS"
  int n = 1;             // 1 to kMostInOneSecond
  // The name (no folder); empty when a part is not one a move aside makes.
  std::string text() const;
  // What a file name (no folder) tells as such a name; nothing for any other name.
  static std::optional<AsideName> read(const std::string& name);
  // The time as `when` gives it, local; empty where the time cannot be told.
  static std::string stamp(std::int64_t secondsSinceEpoch);
};

// What taking the program folder for this run found.
struct FolderLock {
  bool taken = true;   // this run may use the folder's files; false: another run holds them
  long holderPid = 0;  // the process that holds them, when it could be told (else 0)
};

class Files {
 public:
  virtual ~Files() = default;
  virtual std::string programFolder() const = 0;
  // The program's own executable file; empty when it is not known.
  virtual std::string programFile() const = 0;
  // A file's content as bytes, and what was found (readRegularFile).
  virtual FileRead read(const std::string& path, std::uintmax_t maxBytes) = 0;
  // The content; nothing when it is missing, unreadable, refused.
  std::optional<std::string> readAll(const std::string& path, std::uintmax_t maxBytes) {
    FileRead r = read(path, maxBytes);
    if (r.outcome != ReadOutcome::Read) return std::nullopt;
    return std::move(r.content);
  }
  // Replaces the file's content: written to a new temporary file in the same folder,
  // flushed, then renamed over the old one, so a failed write never leaves an empty or
  // partial file behind. The temporary file has no name while it is written (where the file
  // system allows it), so a write cut short leaves nothing; its name, while it has one, fits
  // the folder whenever the file's own name does. Nothing else in the folder is touched. A
  // name that is a symbolic link stands for the file it names: that file is replaced, in
  // its own folder, and the link stays. An existing file that the user may not write, or
  // that is not a regular file, is left as it is. False when the file was not replaced;
  // then *error (when given) says why: an errno value, or kNotARegularFile. Once replaced,
  // *written (when given) is the identity of the file now at the name, as the rename left it.
  virtual bool replaceContent(const std::string& path, const std::string& content,
                              int* error = nullptr, FileIdentity* written = nullptr) = 0;
  // Writes one of the program's own files, never through a link at the name nor over
  // anything it did not make. Where nothing stands at the name, the content is written to a
  // temporary file and renamed there by a rename that refuses to replace anything (a file
  // put at the name meanwhile stays: Taken). Where something stands, the two are exchanged
  // in one step, and `mine` is asked about what came out: the program's own file goes; any
  // other is put back, and the file written is removed again (Taken). A link, a folder or
  // anything else that is no regular file at the name is Taken, a file that may not be
  // written Failed. Once Written, *written (when given) is the identity of the new file.
  virtual OwnWrite writeOwnFile(const std::string& path, const std::string& content,
                                const OwnFileCheck& mine, FileIdentity* written = nullptr) = 0;
  virtual bool exists(const std::string& path) = 0;
  // The names of the regular files of a folder (no link, no folder, no FIFO), as they stood
  // when it was read; none when it cannot be read.
  virtual std::vector<std::string> regularFilesIn(const std::string& folder) = 0;
  // Removes a file (not a folder); false when nothing was removed.
  virtual bool remove(const std::string& path) = 0;
  // The identity of the file a name stands for (symbolic links followed); nothing when no
  // file is there. Without following links, the identity of what stands at the name itself
  // (a link is a file of its own), and nothing only when nothing at all is there.
  virtual std::optional<FileIdentity> identity(const std::string& path,
                                               bool followLinks = true) = 0;
  // The file a name stands for as replaceContent writes it: an absolute path, "." and ".."
  // taken out, every symbolic link on the way followed (one at the end too, also when it
  // leads to no file yet).
  virtual std::string resolvedPath(const std::string& path) = 0;

  // The user's folder for this program's state; empty when there is none.
  virtual std::string stateFolder() const = 0;
  // Makes the folder, and the folders above it that are missing, readable by the user
  // alone. True when it is a folder afterwards.
  virtual bool makePrivateFolder(const std::string& path) = 0;
  // Renames what stands at a name (whatever it is, a link itself) to another name, never
  // over anything that stands there; false when it was not renamed.
  virtual bool renameNoReplace(const std::string& from, const std::string& to) = 0;
  // Renames what stands at path (whatever it is) to a name beside it that nothing has, an
  // AsideName of the label and the local time, made from its own name or from namedAfter
  // (another name in that folder). Never replaces anything. The new path, or nothing when
  // it could not be moved.
  virtual std::optional<std::string> moveAside(const std::string& path, const std::string& label,
                                               const std::string& namedAfter = {}) = 0;
  // Takes the program folder for this run, for as long as this object lives: a second
  // run in the same folder finds it taken, whoever starts it and by whatever path (the
  // folder itself is locked). Asking again while holding it finds it taken by this run. A
  // run that ends in any way, a crash or SIGKILL too, leaves it free.
  virtual FolderLock lockProgramFolder() = 0;
};

// Files on the local disk, with the program folder given at construction.
// An empty state folder leaves the program only its own folder.
class LocalFiles : public Files {
 public:
  explicit LocalFiles(std::string programFolder, std::string stateFolder = {},
                      std::string programFile = {})
      : folder_(std::move(programFolder)),
        state_(std::move(stateFolder)),
        program_(std::move(programFile)) {}
  ~LocalFiles() override;
  LocalFiles(const LocalFiles&) = delete;
  LocalFiles& operator=(const LocalFiles&) = delete;
  std::string programFolder() const override { return folder_; }
  std::string programFile() const override { return program_; }
  FileRead read(const std::string& path, std::uintmax_t maxBytes) override;
  bool replaceContent(const std::string& path, const std::string& content, int* error = nullptr,
                      FileIdentity* written = nullptr) override;
  OwnWrite writeOwnFile(const std::string& path, const std::string& content,
                        const OwnFileCheck& mine, FileIdentity* written = nullptr) override;
  bool exists(const std::string& path) override;
  std::vector<std::string> regularFilesIn(const std::string& folder) override;
  bool remove(const std::string& path) override;
  std::optional<FileIdentity> identity(const std::string& path, bool followLinks = true) override;
  std::string resolvedPath(const std::string& path) override;
  std::string stateFolder() const override { return state_; }
  bool makePrivateFolder(const std::string& path) override;
  bool renameNoReplace(const std::string& from, const std::string& to) override;
  std::optional<std::string> moveAside(const std::string& path, const std::string& label,
                                       const std::string& namedAfter = {}) override;
  FolderLock lockProgramFolder() override;
  // A fault hook for tests, run by replaceContent and writeOwnFile with the name just before
  // each rename onto it: what another program may do in the instant between the program's
  // last look at a name and its rename, done there on purpose.
  void setBeforeRename(std::function<void(const std::string& path)> hook) {
    beforeRename_ = std::move(hook);
  }

 private:
  std::string folder_;
  std::string state_;
  std::string program_;
  // What holds the program folder for this run: the folder itself, and its lock file.
  int folderFd_ = -1, lockFd_ = -1;
  std::function<void(const std::string&)> beforeRename_;
};

// The user's state folder for this program as the environment gives it:
// $XDG_STATE_HOME/kelvarin, else ~/.local/state/kelvarin; empty when neither is known.
std::string userStateFolder();

// A name for a file of the state folder that stands for one program folder: the same
// folder gives the same name, two folders (nearly always) two names. "<stem>-<16 hex>".
std::string nameForFolder(const std::string& stem, const std::string& folder);

// The name of the file that stands for the program folder's lock, beside the options file.
inline constexpr const char* kLockFileName = "Kelvarin.lock";
// The file of the state folder that stands for the program folder's lock where none can be
// made beside the options file; empty when there is no state folder.
std::string stateLockPath(const std::string& stateFolder, const std::string& programFolder);

// Joins a folder and a file name with one separator.
std::string joinPath(const std::string& folder, const std::string& name);
// The folder a path names a file in ("." for a bare name), and the file's name in it.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

}  // namespace kel
