// The file the pages were last saved to or loaded from, as they left it. What counts as
// saved is what that file still holds: another run's Save onto it, an editor that wrote it,
// its removal, and the pages are in no file any more.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "platform/files.h"
#include "platform/timer.h"

namespace kel {

// How long after a look at a file a rewrite of the same size may keep its modification
// time (file systems that count whole seconds, or two): within it, only its content tells.
inline constexpr Millis kSavedFileAmbiguousMs = 3000;

class SavedFile {
 public:
  // The file at `path` (links followed, as a save writes through them), with the identity it
  // had when it was written or read and a hash of those bytes, looked at `at`.
  SavedFile(std::string path, FileIdentity identity, std::size_t hash, Millis at)
      : path_(std::move(path)), identity_(identity), hash_(hash), since_(at) {}

  // Whether the file still holds what was written to it or read from it. A stat alone tells
  // while its identity, change time included, is unchanged and older than a rewrite could
  // hide in; it is read again when the identity changed (a file put in its place may hold
  // the same bytes, a file touched may still hold them) or while it could hide one. Once it
  // no longer holds them, it never does again.
  bool holds(Files& files, Millis now);
  bool lost() const { return lost_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  FileIdentity identity_;
  std::size_t hash_;
  // When the identity was last taken, and whether a reading since has shown that no
  // rewrite hides behind it.
  Millis since_;
  bool settled_ = false;
  bool lost_ = false;
};

}  // namespace kel
