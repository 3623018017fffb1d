// Mounts in tests that may run as root: a mount namespace of the test's own, so that nothing
// it mounts reaches the machine, and a mount that is undone when its scope ends.
#pragma once

#include <sched.h>
#include <sys/mount.h>

#include <string>

namespace kel::test {

// Puts the process in a mount namespace of its own; made before any thread is (unshare
// refuses a process with threads). False where none may be made: the test is skipped.
inline bool ownMountNamespace() {
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Undoes the mount at `at` when it goes.
struct Unmount {
  std::string at;
  ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
};

}  // namespace kel::test
