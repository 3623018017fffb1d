// What the benches share: their arguments read strictly, and the check that the pictures
// they place are there. A bench that cannot do the work it names says so and measures
// nothing: a figure of a page without its pictures reads as a result.
#pragma once

#include <algorithm>
#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "platform/gif.h"

namespace kel::tools {

// Exit statuses of the benches: the work could not be done, or the arguments were wrong.
inline constexpr int kBenchFailed = 1;
inline constexpr int kBenchUsage = 2;

// A whole number of lo to hi written in decimal digits alone; nothing for anything else
// ("12x", "-3", "", a number out of range).
inline std::optional<int> countArgument(std::string_view text, int lo, int hi) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < lo || value > hi)
    return std::nullopt;
  return value;
}

// The pictures of `names` that the Simbol/ folder inside `folder` lacks or holds in a form
// the program would not read, each once, separated by spaces; empty when every one is there.
inline std::string missingPictures(const std::string& folder,
                                   std::span<const std::string_view> names) {
  std::string missing;
  for (auto it = names.begin(); it != names.end(); ++it) {
    const std::string_view name = *it;
    if (std::find(names.begin(), it, name) != it) continue;
    const std::string file = std::string(name) + ".gif";
    const FileRead read =
        readRegularFile(joinPath(joinPath(folder, "Simbol"), file), kMaxPictureBytes);
    if (read.outcome == ReadOutcome::Read && gifSize(read.content)) continue;
    if (!missing.empty()) missing += ' ';
    missing += file;
  }
  return missing;
}

}  // namespace kel::tools
