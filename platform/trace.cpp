#include "platform/trace.h"

namespace kel {

Trace::~Trace() {
  if (file_) std::fclose(file_);
}

bool Trace::open(const std::string& path) {
  if (file_ || path.empty()) return false;
  file_ = std::fopen(path.c_str(), "a");
  if (!file_) return false;
  // A run that is killed keeps every line written before.
  std::setvbuf(file_, nullptr, _IOLBF, 0);
  return true;
}

void Trace::write(const std::string& text) { std::fwrite(text.data(), 1, text.size(), file_); }

}  // namespace kel
