// How long one evaluation (RRavno2) of a 200-token formula takes, of which the normaliser,
// against the script engine's parse of the same expression alone. Run it from a Release
// build:
//   build/release/kelvarin-eval-bench [tokens]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>

#include "app/program.h"
#include "platform/sim/sim_desktop.h"
#include "tools/bench.h"
#include "tools/eval_tool.h"

namespace {

constexpr int kDefaultTokens = 200;
// Past this the formula is longer than the evaluator takes, whatever its tokens.
constexpr int kMostTokens = static_cast<int>(kel::Evaluation::kMaxExpressionLength);
static_assert(kMostTokens == 20000, "the help and the refusal of an argument name the bound");

constexpr const char* kHelp =
    "Usage: kelvarin-eval-bench [TOKENS]\n"
    "\n"
    "Measures, with the program on a headless desktop, how long one evaluation of the\n"
    "result row (RRavno2) takes for a formula of TOKENS tokens (1 to 20000, default 200),\n"
    "how much of it the expression normaliser takes, and how long the script engine's\n"
    "parse of the same expression alone takes. The three run in turn for two seconds (the\n"
    "normaliser alone, between the evaluations), and each figure is that of its quickest\n"
    "turn. Build it in Release for figures worth comparing.\n"
    "\n"
    "It writes no file and needs no symbol pictures. A formula that does not evaluate\n"
    "(one longer than the evaluator takes) is said so, and it exits with status 1.\n"
    "\n"
    "  --help  this text\n";

// Tokens as a formula has them: a run of digits and points, a run of letters, or one sign.
int tokenKind(char c) {
  return (c >= '0' && c <= '9') || c == '.' ? 1 : (c >= 'a' && c <= 'z') ? 2 : 0;
}

int countTokens(const std::string& s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size();) {
    const int k = tokenKind(s[i]);
    ++i;
    if (k != 0)
      while (i < s.size() && tokenKind(s[i]) == k) ++i;
    ++n;
  }
  return n;
}

// A formula of exactly `wanted` tokens (at least one). Whole parts are taken while they fit
// and leave either nothing or room for the padding (two tokens or more); the padding starts
// with a sign, so it never joins the number or the name the formula ends with (a digit
// appended after a number would only make that number longer, and the count would never
// grow).
std::string formulaOf(int wanted) {
  // A mix of what a reading produces: implied products, trigonometric powers, unbracketed
  // arguments, exponent digits, logarithm bases, fractions and brackets.
  const std::string parts[] = {"sin^(2)30",     "+2pi",   "*(3+4)",  "-lg100",
                               "/5^1^2",        "+cos60", "*1.5",    "-log#28",
                               "+(12+3)/(4-1)", "+tg45",  "-3(2+1)", "+ln5"};
  std::string formula;
  int tokens = 0;
  for (std::size_t i = 0;; ++i) {
    const std::string& part = parts[i % std::size(parts)];
    const bool joins = !formula.empty() && tokenKind(formula.back()) != 0 &&
                       tokenKind(formula.back()) == tokenKind(part.front());
    const int after = tokens + countTokens(part) - (joins ? 1 : 0);
    if (after != wanted && after > wanted - 2) break;
    formula += part;
    tokens = after;
    if (tokens == wanted) return formula;
  }
  int missing = wanted - tokens;
  if (formula.empty()) {
    formula = missing % 2 != 0 ? "2" : "-1";
    missing -= missing % 2 != 0 ? 1 : 2;
  } else if (missing % 2 != 0) {
    formula += "+2pi";
    missing -= 3;
  }
  for (; missing > 0; missing -= 2) formula += "+1";
  return formula;
}

struct Timings {
  double evaluate = 0;   // RRavno2
  double normalise = 0;  // the normaliser alone, on what RRavno2 hands it
  double parse = 0;      // the engine's parse alone
};

// The evaluation, the normaliser and the parse run in turn for two seconds, so that the
// normaliser is timed beside the very evaluations it is a part of, under the same load; each
// figure is that of its quickest turn, which the other work on the machine touched least (a
// busy spell that stretches one turn of the normaliser does not make the part larger than
// the whole). One turn first, which also warms the caches: a turn of a millisecond or more
// (a long formula under the sanitizers) times each of them once, a shorter one ten times in
// a row, so that the clock's reads count little and the bench ends near its two seconds on
// a loaded machine too (ten runs of half a second each made the bench of 500 tokens take
// 78 s there).
template <class Evaluate, class Normalise, class Parse>
Timings timeInTurn(Evaluate evaluate, Normalise normalise, Parse parse) {
  using clock = std::chrono::steady_clock;
  const auto first = clock::now();
  evaluate();
  normalise();
  parse();
  const int batch = clock::now() - first < std::chrono::milliseconds(1) ? 10 : 1;
  auto quickest = [batch](auto& f, clock::duration& best) {
    const auto t0 = clock::now();
    for (int i = 0; i < batch; ++i) f();
    best = std::min(best, clock::now() - t0);
  };
  clock::duration best[3] = {clock::duration::max(), clock::duration::max(),
                             clock::duration::max()};
  const auto start = clock::now();
  do {
    quickest(evaluate, best[0]);
    quickest(normalise, best[1]);
    quickest(parse, best[2]);
  } while (clock::now() - start < std::chrono::seconds(2));
  auto perRun = [batch](clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / batch;
  };
  return {perRun(best[0]), perRun(best[1]), perRun(best[2])};
}

}  // namespace

int main(int argc, char** argv) {
  int wanted = kDefaultTokens;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help") {
      std::fputs(kHelp, stdout);
      return 0;
    }
    const std::optional<int> count = kel::tools::countArgument(a, 1, kMostTokens);
    if (!count || i > 1) {
      std::fprintf(
          stderr,
          "kelvarin-eval-bench: unknown argument %s (TOKENS: one whole number of 1 to 20000)\n\n%s",
          argv[i], kHelp);
      return kel::tools::kBenchUsage;
    }
    wanted = *count;
  }
  const std::string formula = formulaOf(wanted);

  kel::SimHost host;
  kel::tools::NoFiles files;
  kel::Program p(host.desktop, files, host.scheduler);
  p.start();
  kel::MainWindow& w = p.Form1;
  w.Gradusi.ListIndex = 1;
  w.Check1.Value = 0;
  w.comp.setText(formula);
  p.evaluation.RRavno2();
  const std::string result = w.Text12.Text();
  const std::string message = w.Label55.Caption;
  // An evaluation that stops at its first check or fails times something else than the
  // evaluation the figures name.
  if (result.empty() || !message.empty()) {
    std::fprintf(stderr,
                 "kelvarin-eval-bench: the formula of %d tokens (%zu characters) gives no "
                 "result (message: %s): nothing measured\n",
                 wanted, formula.size(), message.c_str());
    return kel::tools::kBenchFailed;
  }
  const std::string script = kel::Evaluation::EvalScript(p.evaluation.EvalExpression);

  kel::script::Engine engine;
  engine.setLanguage("VBScript");
  const Timings t = timeInTurn([&] { p.evaluation.RRavno2(); },
                               [&] {
                                 // What RRavno2 hands the normaliser: the formula is in
                                 // lower case and holds no "sqr".
                                 p.evaluation.EvalExpression = formula;
                                 p.evaluation.NormalizeExpression();
                               },
                               [&] { engine.AddCode(script); });

  std::printf("formula: %d tokens, %zu characters\n", countTokens(formula), formula.size());
  std::printf("result: %s\n", result.c_str());
  std::printf("RRavno2:     %8.1f us\n", t.evaluate);
  std::printf("of which the normaliser: %8.1f us (%.0f %%; run alone, in turn with RRavno2)\n",
              t.normalise, 100 * t.normalise / t.evaluate);
  std::printf("parse alone: %8.1f us\n", t.parse);
  std::printf("ratio:       %8.1f\n", t.evaluate / t.parse);
  return 0;
}
