// A line-by-line account of what became of the user's input (the presses taken, the
// button samples and clicks, the queue, each placement and every move of the pointer),
// written only when asked for. A key that lands in the wrong place or nowhere on a loaded
// desktop happens once in dozens of runs and cannot be stepped through; the account of
// the run that lost it says where it went.
#pragma once

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>

namespace kel {

// A text written between double quotes (a caption, a queue code that may be empty or hold
// blanks). It only refers to the text: nothing is built while the account is off.
struct Quoted {
  const std::string& text;
};
inline std::ostream& operator<<(std::ostream& out, const Quoted& q) {
  return out << '"' << q.text << '"';
}

class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Appends to the file at this path from now on; false (and no account) when it cannot be
  // opened.
  bool open(const std::string& path);
  bool on() const { return file_ != nullptr; }

  // One line: the time (ms) and the parts, separated by blanks. Nothing while off.
  template <class... Parts>
  void line(long long ms, const Parts&... parts) {
    if (!file_) return;
    std::ostringstream s;
    s << ms;
    ((s << ' ' << parts), ...);
    s << '\n';
    write(s.str());
  }

 private:
  void write(const std::string& text);
  std::FILE* file_ = nullptr;
};

}  // namespace kel
