// The pages of a run that ended without anyone to ask: kept in a recovery file, offered at
// the next start.
#include <cstdint>
#include <string>

#include "app/program.h"
#include "platform/units.h"

namespace kel {

namespace {

// How long the keyboard is quiet before the box that says no place keeps the pages comes.
constexpr std::int64_t kQuietKeyboardMs = 2000;
// How often the recovery timer looks whether the file the pages were saved to still holds
// them: a stat, and a reading only when that cannot tell.
constexpr Millis kSavedFilesLookMs = 3000;

// The pages a file fills, as the box names them: "1, 5, 12".
std::string spokenPageList(const std::vector<PageFileRecord>& records) {
  std::string list;
  for (const char c : pageFilePageList(records))
    list += c == ',' ? std::string(", ") : std::string(1, c);
  return list;
}

}  // namespace

void Pages::WriteRecoveryFile() {
  // The end of the run: what the writer was asked before comes first, this is the last word.
  FinishRecoveryWrites();
  lookAtSavedFiles();
  std::string text;
  // Nothing changed, or every page is empty: there is nothing to give back.
  if (!pagesToKeep(&text) || text.empty()) text.clear();
  p.ownFiles.keepPages(std::move(text), true);
  FinishRecoveryWrites();
}

void Pages::ForgetRecoveryFile() {
  p.ownFiles.keepPages({}, true);
  FinishRecoveryWrites();
}

void Pages::FinishRecoveryWrites() { p.ownFiles.finish(); }

void Pages::AbandonRecoveryWrites() { p.ownFiles.abandon(); }

void Pages::TimerRecovery_Timer() {
  MainWindow& w = p.Form1;
  // Whatever changes a page moves, loads, unloads or rewrites an element of the symbol
  // store (a page switch and the slots included): its count is the pages' change signal,
  // read at no cost, so an idle program compares two numbers a second.
  const std::uint64_t signal = w.Label3.changeCount() + w.Image3.changeCount();
  if (signal != recoverySignal_) {
    recoverySignal_ = signal;
    quietSeconds_ = 0;
    if (!recoveryDue_) dueSeconds_ = 0;
    recoveryDue_ = true;
  } else if (recoveryDue_) {
    ++quietSeconds_;
  }
  // What the writer found since the last tick: pages kept nowhere are said, and tried again.
  watchRecoveryWrites();
  if (p.closed()) return;
  // Another run's Save onto the file the pages were saved to leaves them in no file, with
  // nothing changed on them: they are kept from then on, as a change is.
  if (p.scheduler.now() - savedFilesLookedAt_ >= kSavedFilesLookMs && lookAtSavedFiles())
    keepRecoveryCurrent();
  if (!recoveryDue_) return;
  ++dueSeconds_;
  if (quietSeconds_ < kRecoveryQuietSeconds && dueSeconds_ < kRecoveryLongestSeconds) return;
  recoveryDue_ = false;
  keepRecoveryCurrent();
}

void Pages::keepRecoveryCurrent(bool again) {
  std::string text;
  if (!pagesToKeep(&text)) text.clear();
  p.ownFiles.keepPages(std::move(text), again);
}

void Pages::OfferRecoveryFile() {
  // What a kill in the middle of a removal left: pages this folder's run had let go.
  p.ownFiles.removeLeftovers();
  // Beside the options file first, then where a run that could not write there kept them.
  for (const std::string& path : p.ownFiles.recoveryNames()) {
    if (p.closed()) return;
    if (!p.files.exists(path)) continue;
    if (offerRecovery(path)) return;
  }
}

bool Pages::offerRecovery(const std::string& path) {
  // A refusal sets the file aside (the pages in it are the only copy there is).
  const std::optional<std::string> bytes = readPageFile(path, Source::Offered);
  if (!bytes) return false;
  PageFileProblem problem = PageFileProblem::None;
  std::optional<std::vector<PageFileRecord>> records = checkPageFile(*bytes, &problem);
  if (!records) {
    tellNoPageFile(problem, path, Source::Offered);
    return false;
  }
  // A file without a page in it gives nothing back.
  if (records->empty()) {
    p.ownFiles.discard(path, *bytes);
    return false;
  }
  if (!roomForRecords(records->size(), path, Source::Offered)) return false;

  const bool en = english();
  const bool one = pageFilePageList(*records).find(',') == std::string::npos;
  const std::string list = spokenPageList(*records);
  ChoiceRequest box;
  box.title = en ? "Unsaved pages" : "Незаписани страници";
  if (en)
    box.prompt = "The last run ended before " + std::string(one ? "page " : "pages ") + list +
                 (one ? " was saved. It was" : " were saved. They were") + " kept in this file:\n" +
                 path;
  else
    box.prompt = "Последното пускане завърши, преди " +
                 std::string(one ? "страница " : "страници ") + list +
                 (one ? " да бъде записана. Тя е запазена" : " да бъдат записани. Те са запазени") +
                 " в този файл:\n" + path;
  box.icon = msgbox::Question;
  box.buttons = en ? std::vector<std::string>{"Load", "Keep for the next start", "Discard"}
                   : std::vector<std::string>{"Зареди", "Запази за следващото пускане", "Изхвърли"};
  // Return loads, Escape keeps; only a deliberate choice of its own button discards.
  box.defaultButton = kRecoveryLoad;
  box.escapeButton = kRecoveryKeep;
  const int answer = p.desktop.choiceBox(box);
  // The run ended while the box was open: the file stays as it was, for the next start.
  if (p.closed()) return true;
  if (answer == kRecoveryDiscard) {
    p.ownFiles.discard(path, *bytes);
    return false;
  }
  if (answer != kRecoveryLoad) return false;
  // The pages now hold what the file holds: it is this run's recovery file, kept until they
  // are saved. They are in no file the user chose, so they count as changed.
  p.ownFiles.takeOver(path, *bytes);
  load_.begin(std::move(*records), false);
  ZarediOtFile();
  return true;
}

void Pages::watchRecoveryWrites() {
  const std::optional<std::vector<std::string>> failed = p.ownFiles.keptNowhere();
  if (!failed) {
    // Kept (or nothing left to keep): a later failure is told again.
    toldKeptNowhere_ = false;
    return;
  }
  // Said once the keyboard has been quiet for a moment: while the box is up every timer
  // waits, and a Return or a blank typed as it comes up would answer it unread, the keys
  // around it lost.
  if (!toldKeptNowhere_ && p.desktop.millisecondsSinceKeyPress() >= kQuietKeyboardMs) {
    // Set first: the box waits with the event loop running, and this timer goes on ticking.
    toldKeptNowhere_ = true;
    tellKeptNowhere(*failed);
    if (p.closed()) return;
  }
  // Tried again without a change of the pages, which may not come; not every second, which
  // would write to a full disk all day.
  if (p.ownFiles.retryDue()) keepRecoveryCurrent(true);
}

void Pages::tellKeptNowhere(const std::vector<std::string>& places) {
  const bool en = english();
  std::string prompt = en ? "The changed pages could not be kept in a recovery file in any of "
                            "these places:"
                          : "Променените страници не можаха да бъдат запазени във файл за "
                            "възстановяване на нито едно от тези места:";
  for (const std::string& place : places) prompt += "\n" + place;
  prompt += en ? "\nSave them: until this is put right, only a file you save keeps them."
               : "\nЗапишете ги: докато това не се оправи, само записан файл ги пази.";
  p.desktop.messageBox(prompt, msgbox::OkOnly | msgbox::Exclamation, kFileBoxTitle);
}

}  // namespace kel
