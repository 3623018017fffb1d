#include "pages/saved_file.h"

#include <optional>

#include "pages/page_file.h"
#include "pages/recovery_writer.h"

namespace kel {

bool SavedFile::holds(Files& files, Millis now) {
  if (lost_) return false;
  const std::optional<FileIdentity> at = files.identity(path_, true);
  if (at && at->untouched(identity_) && settled_) return true;
  const FileRead content = files.read(path_, kMaxPageFileBytes);
  // Gone, unreadable, or other bytes: the pages may be in no file now, and are kept.
  if (!at || content.outcome != ReadOutcome::Read || contentHash(content.content) != hash_) {
    lost_ = true;
    return false;
  }
  if (!at->untouched(identity_)) {
    // Another file with the same bytes, or this one touched (written again, copied back,
    // its permissions changed): it holds the pages.
    identity_ = *at;
    since_ = now;
    settled_ = false;
  } else if (now - since_ >= kSavedFileAmbiguousMs) {
    // Read well after the identity was taken: a rewrite from now on moves its times, the
    // change time at least, which no user's tool puts back.
    settled_ = true;
  }
  return true;
}

}  // namespace kel
