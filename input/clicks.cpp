// Click detection: the left button's changes, sampled every 50 ms, are matched against a
// single and a double click. A single click snaps the insertion point to the nearer edge of
// the pressed or the nearest symbol; a double click also remembers the writing position.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "platform/units.h"

namespace kel {

namespace {

constexpr const char* kSingleClick = "TrueFalse";
constexpr const char* kDoubleClick = "TrueFalseTrue";
constexpr const char* kDoubleClickHint = "double mouse click => New value by X";
// How near a symbol edge must be to the caret for a click without a pressed symbol.
constexpr double kSnapRangeH = 600, kSnapLimitH = 700;
constexpr double kSnapRangeV = 600;
// Presses that came and went between two samples of the left button, counted at most.
constexpr int kMostTapsInOneSample = 2;

}  // namespace

void Input::TimerM1_Timer() {
  // The presses since the last sample. A touchpad's tap, or a quick click, is pressed and
  // let go between two samples: read only as the button's state at each sample, it moved
  // the caret (the page's own press) without being a click, so Backspace then took back
  // another symbol than the one before the caret, and two such taps made no double click.
  std::vector<EventTime> presses;
  for (const KeyPress& k : p.desktop.takeKeyPresses(KeyReader::Clicks))
    if (k.vk == vk::LButton) presses.push_back(k.time);
  // A press the last sample found down before its report came is no new one. Its report
  // comes with these presses or never (the button is read after them): one dropped while
  // busy, or forgotten while the timers were off, waited for any longer would swallow the
  // next real press.
  if (std::exchange(heldPressReportDue_, false) && !presses.empty()) {
    heldPress_ = presses.front();
    presses.erase(presses.begin());
  }
  // While busy nothing is sampled, and a press made meanwhile is not seen.
  if (p.BusyFlag != 0) {
    clickPlaces_ = {};
    return;
  }
  MainWindow& w = p.Form1;
  const bool down = IsLeftButtonDown();
  const bool wasDown = w.TextM1.Text() == truthText(true);
  // The changes since the last sample, in order, each with the press it belongs to: a
  // press let go again is a change to down and back; one still held is the last of them.
  // After a sample that found the button down, the press it saw was let go first.
  struct Change {
    bool down;
    EventTime press;
  };
  std::vector<Change> changes;
  std::size_t fresh = presses.size();
  // At most a double click's worth of presses between two samples.
  const std::size_t most = kMostTapsInOneSample + (down ? 1 : 0);
  if (fresh > most) {
    presses.erase(presses.begin(), presses.end() - static_cast<std::ptrdiff_t>(most));
    fresh = most;
  }
  if (wasDown && (fresh > 0 || !down)) changes.push_back({false, heldPress_});
  for (std::size_t i = 0; i < fresh; ++i) {
    changes.push_back({true, presses[i]});
    if (i + 1 < fresh || !down) changes.push_back({false, presses[i]});
  }
  // Found down with no press reported for it: its report is still to come, if at all.
  if (down && !wasDown && fresh == 0) {
    changes.push_back({true, 0});
    heldPress_ = 0;
    heldPressReportDue_ = true;
  }
  if (down && fresh > 0) heldPress_ = presses.back();
  bool pressNotThePages = false;
  for (const Change& c : changes) {
    changePress_ = c.press;
    if (c.down) {
      // A press that is not the page's (the pop-up's Paste, an on-screen key) has its
      // release go with it when both came in this one sample.
      pressNotThePages = p.SkipNextButtonChange == 1 || p.SkipNextButtonChange2 == 1;
      w.TextM1.setText(truthText(true));
    } else {
      releaseNotThePages_ = pressNotThePages;
      w.TextM1.setText(truthText(false));
      releaseNotThePages_ = false;
      pressNotThePages = false;
    }
  }
  changePress_ = 0;
}

void Input::TimerM2_Timer() {
  MainWindow& w = p.Form1;
  w.TextM2.setText("");
  w.TimerM2.setEnabled(false);
}

void Input::TextM1_Change() {
  MainWindow& w = p.Form1;
  // The state this change is about: the button as sampled, which for a press let go
  // before the sample is down here although it is up again now.
  const bool down = w.TextM1.Text() == truthText(true);
  // Where the page saw this press or release, if it was the page's: the page reported a
  // press of the same time.
  std::optional<PointPx> place;
  if (changePress_ != 0 && clickPlaces_.press && clickPlaces_.time == changePress_)
    place = down ? clickPlaces_.press : clickPlaces_.release;
  if (releaseNotThePages_) return;
  if (p.SkipNextButtonChange == 1) {
    p.SkipNextButtonChange = 0;
    return;
  }
  if (p.SkipNextButtonChange2 == 1) {
    p.SkipNextButtonChange2 = 0;
    return;
  }
  if (p.PointerOverForm8 == 1) return;
  // The pop-up's buttons, reached without crossing its bare window (which marks the
  // pointer as over a floating window), are no page: a snap in the middle of a press on
  // Cut would take the pointer off the button before the release.
  if (p.pages.PointerOverForm7()) return;
  // A press or release the page reported was the page's, wherever the pointer has gone
  // since; else where the pointer stands says whether it was.
  if (!place && p.PointerPoint.x > singleDiv15(w.Left) + singleDiv15(w.Frame6.Left)) return;

  const PointPx c = place ? *place : p.desktop.cursorPos();
  p.PointerPoint = {c.x, c.y};
  w.TimerM2.setEnabled(true);
  w.TextM2.setText(w.TextM2.Text() + truthText(down));
  p.note("button", truthText(down), "at", c.x, c.y, place ? "reported" : "read", "history",
         w.TextM2.Text(), "late", w.TimerM1.lateBy());
  // The caret mark stands for the pointer in the search for the nearest symbol edge: where
  // the caret stood at that place (it follows the pointer on the page).
  const double caretLeft = place ? p.surface.InsertXFor(c.x) - 30 : w.Picture1.Left.get();
  const double caretTop =
      place ? p.surface.InsertYFor(c.y) - w.Picture1.Height / 2 : w.Picture1.Top.get();

  double bestH = kSnapRangeH, bestV = kSnapRangeV;
  p.CurrentSymbolIndex = 0;
  const std::string& history = w.TextM2.Text();

  if (history.find(kSingleClick) != std::string::npos) {
    if (p.PressedSymbolIndex != 0) {
      p.CurrentSymbolIndex = p.PressedSymbolIndex;
      p.CaretAfterSymbol = p.PressedSymbolHalf == 1 ? 0 : 1;
      snapToCurrentSymbol(down);
    } else if (p.SymbolCount != 0) {
      const int last = std::min(p.SymbolCount, kMaxSymbols);
      for (int k = 1; k <= last; ++k) {
        const Control* e = p.surface.SymbolElement(k);
        if (!e) continue;
        const double dv = std::abs(caretTop - e->Top);
        double dh = std::abs(caretLeft - e->Left);
        if (dv <= bestV && dh <= bestH) {
          bestV = dv;
          bestH = dh;
          p.CurrentSymbolIndex = k;
          p.CaretAfterSymbol = 0;
        }
        dh = std::abs(caretLeft - e->Left - e->Width);
        if (dv <= bestV && dh <= bestH) {
          bestV = dv;
          bestH = dh;
          p.CurrentSymbolIndex = k;
          p.CaretAfterSymbol = 1;
        }
      }
      if (bestH < kSnapLimitH && bestV < kSnapRangeV) snapToCurrentSymbol(down);
    }
    if (p.BarOpen == 1) p.BarOpen = 0;
    // --- the key indicator, when shown: under the pointer, as wide as its name -----------
    if (p.palette.indicator.Visible()) {
      p.palette.indicator.FitWidth();
      p.palette.indicator.PlaceUnderPointer();
    }
    // --- end of the key indicator's block ------------------------------------------------
  }

  // While a limits dialog's limits are placed the caret the click set waits for them (the
  // limits set it as they are typed); a double click waits as it does while busy.
  if (ClicksWait() && history.find(kSingleClick) != std::string::npos) {
    deferredClick_.caretSet = true;
    deferredClick_.symbol = p.CurrentSymbolIndex;
    deferredClick_.caretAfter = p.CaretAfterSymbol;
  }
  if (p.BusyFlag == 0 && !ClicksWait() && history.find(kDoubleClick) != std::string::npos) {
    p.surface.ZapomniKordinati();
    AppendQueueItem(p.LatinLayout == 1 ? "5000" : "6000", "0");
    // --- the key indicator, when shown: the double click named ---------------------------
    if (p.palette.indicator.Visible()) {
      Label& name = p.Form3.Label7;
      name.Caption = kDoubleClickHint;
      autoSize(p.desktop, name);
      p.palette.indicator.FitWidth();
      p.palette.indicator.PlaceUnderPointer();
    }
    // --- end of the key indicator's block ------------------------------------------------
  }
}

void Input::snapToCurrentSymbol(bool buttonDown) {
  MainWindow& w = p.Form1;
  const Control* e = p.surface.SymbolElement(p.CurrentSymbolIndex);
  if (!e) return;
  double x = singleDiv15(w.Left) + e->Left / 15 + 4;
  if (p.CaretAfterSymbol == 1) x += e->Width / 15;
  const double y = singleDiv15(w.Top) + (e->Top + 505 + e->Height / 2) / 15;
  const int px = pixelForPointer(x), py = pixelForPointer(y);
  if (ClicksWait()) {
    // The snapped point is the insertion point once the limits, or the input before the
    // click, stand.
    DeferClick({p.PointerPoint.x, p.PointerPoint.y}, {px, py});
    if (!buttonDown && w.Text5.Text() == "1") w.Text5.setText("0");
    return;
  }
  p.note("snap", p.CurrentSymbolIndex, p.CaretAfterSymbol, px, py);
  // The pointer goes to the edge from where the user clicked; gone on from there while the
  // program was held up, it stays in the user's hand.
  p.surface.SetPointerFrom({p.PointerPoint.x, p.PointerPoint.y}, px, py);
  // The snapped point is the insertion point at once. The button-press re-read (Timer10)
  // ticks beside this sampler in no fixed order: had it seen the release already, it read
  // the unsnapped point; had it not, it would read the pointer again later. So the
  // insertion point is set here, and a release the re-read has not yet seen is marked
  // seen, so that it never overwrites the snapped point afterwards.
  p.PointerX = px;
  p.PointerY = py;
  if (!buttonDown && w.Text5.Text() == "1") w.Text5.setText("0");
}

}  // namespace kel
