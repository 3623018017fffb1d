// How long reading a dragged selection takes, from the drag watcher's release to the line
// above the page: the records, the walk, the finishing and the (headless) capture, for a
// page of symbols. Run it from a Release build:
//   build/release/kelvarin-read-bench [symbols]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "pages/selection_window.h"
#include "platform/sim/sim_desktop.h"
#include "platform/units.h"
#include "tools/bench.h"
#include "tools/eval_tool.h"

namespace {

constexpr int kDefaultSymbols = 1000, kMostSymbols = 9000;

constexpr const char* kHelp =
    "Usage: kelvarin-read-bench [SYMBOLS]\n"
    "\n"
    "Measures how long reading a dragged selection takes, with the program on a headless\n"
    "desktop: from the release of the button to the line above the page, for a page of\n"
    "SYMBOLS symbols (1 to 9000, default 1000) on one line, digits as text and operators\n"
    "and brackets as pictures, dragged over whole. The figure is the best of five rounds\n"
    "of 200 ms. Build it in Release for figures worth comparing.\n"
    "\n"
    "It writes no file. The symbol pictures come from the Simbol/ folder beside the\n"
    "executable; without them it says so and exits with status 1.\n"
    "\n"
    "  --help  this text\n";

// A formula as it is typed: digits, operators and brackets (a name of more than one
// letter is a picture).
constexpr std::string_view kPattern[] = {"1", "2",      "plus",   "3", "po",
                                         "4", "minus",  "oskoba", "5", "plus",
                                         "6", "zskoba", "del",    "7", "plus"};

// The best of five rounds of 200 ms, so that other work on the machine counts least.
template <class F>
double microsecondsPerRun(F f) {
  using clock = std::chrono::steady_clock;
  double best = 1e300;
  for (int round = 0; round < 5; ++round) {
    int runs = 0;
    const auto start = clock::now();
    auto now = start;
    do {
      f();
      ++runs;
      now = clock::now();
    } while (now - start < std::chrono::milliseconds(200));
    best = std::min(best, std::chrono::duration<double, std::micro>(now - start).count() / runs);
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  int wanted = kDefaultSymbols;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    const std::optional<int> count = kel::tools::countArgument(a, 1, kMostSymbols);
    if (!count || i > 1) {
      std::fprintf(
          stderr,
          "kelvarin-read-bench: unknown argument %s (SYMBOLS: one whole number of 1 to 9000)\n\n%s",
          argv[i], kHelp);
      return kel::tools::kBenchUsage;
    }
    wanted = *count;
  }
  const std::string folder = kel::tools::executableFolder();
  std::vector<std::string_view> pictures;
  for (std::string_view s : kPattern)
    if (s.size() > 1) pictures.push_back(s);
  const std::string missing = kel::tools::missingPictures(folder, pictures);
  if (!missing.empty()) {
    std::fprintf(stderr,
                 "kelvarin-read-bench: the symbol pictures are not beside the executable "
                 "(%s/Simbol/ lacks %s): nothing measured\n",
                 folder.c_str(), missing.c_str());
    return kel::tools::kBenchFailed;
  }

  kel::SimHost host;
  kel::tools::NoFiles files(folder);
  kel::Program p(host.desktop, files, host.scheduler);
  p.start();
  kel::MainWindow& w = p.Form1;
  w.Check3.Value = 0;

  // On one line: the headless screen has room for it.
  for (int i = 0; i < wanted; ++i) {
    const std::string s(kPattern[i % std::size(kPattern)]);
    p.PlacingFromFile = 1;
    p.InsertX = 300 + 260.0 * i;
    p.InsertY = 2000;
    if (s.size() == 1)
      p.surface.PlaceTextSymbol(s, 24, false);
    else
      p.surface.PlacePictureSymbol(s);
    p.PlacingFromFile = 0;
  }
  host.advance(1000);

  // As the drag watcher leaves things at the release: the window shown, the press point
  // kept, the pointer where the button came up. The window is kept small: the headless
  // desktop's capture only fills a picture, which is no measure of a real one.
  const double clientLeft = kel::singleDiv15(w.Left) + kel::kFrameLeftPx;
  const double clientTop = kel::singleDiv15(w.Top) + kel::kFrameTopTw / kel::kTwipsPerPixel;
  const double pressX = clientLeft + 10 - 1, pressY = clientTop - 1;
  const int releaseX = kel::pixelForPointer(clientLeft + 10 + (300 + 260.0 * wanted) / 15 + 20);
  const int releaseY = kel::pixelForPointer(clientTop + 3000.0 / 15);
  kel::SelectionWindow& f = p.pages.LoadedForm2();
  host.desktop.showForm(f);
  f.Left = 15 * pressX;
  f.Top = 15 * pressY;
  f.Width = 15 * 10;
  f.Height = 15 * 10;
  auto read = [&] {
    p.DragStartX = pressX;
    p.DragStartY = pressY;
    host.desktop.setCursorPos(releaseX, releaseY);
    p.PointerOverPanel = 0;
    p.evaluation.SelectDragRectangle();
  };
  read();
  const std::size_t records = w.List3.Items.size();
  const std::string shown = w.Text21.Text();
  // A reading that missed symbols times less than it names.
  if (p.SymbolCount != wanted || records != static_cast<std::size_t>(wanted)) {
    std::fprintf(stderr,
                 "kelvarin-read-bench: %d symbols placed, %zu of them read, of %d: nothing "
                 "measured\n",
                 p.SymbolCount, records, wanted);
    return kel::tools::kBenchFailed;
  }
  const double us = microsecondsPerRun(read);
  host.advance(400);  // the evaluation of what was read

  std::printf("symbols on the page: %d, records read: %zu\n", p.SymbolCount, records);
  std::printf("line above the page: %zu characters, begins %s\n", shown.size(),
              shown.substr(0, 40).c_str());
  std::printf("result: %s\n", w.Text8.Text().c_str());
  std::printf("release to Text21: %8.1f us\n", us);
  return 0;
}
