// Keyboard capture: the poll, the release check and the queue cancel.
#include <array>
#include <deque>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

#include "app/program.h"
#include "platform/units.h"

namespace kel {

namespace {

constexpr int kPollIntervalMs = 20;
// While the left Ctrl key is held the poll looks only once a second.
constexpr int kCtrlHeldPollIntervalMs = 1000;
constexpr int kReleaseCheckIntervalMs = 50;
constexpr int kUpperIndexDropPx = 13;
constexpr int kLowerIndexRisePx = 8;

constexpr int kZ = 90;
constexpr const char* kLatinLayoutCode = "5000";
constexpr const char* kCyrillicLayoutCode = "6000";

// Whether a press is one the release check queues: the poll gives the left button to the
// click detector, the Shift and Ctrl keys to their watches, and moves the pointer for the
// arrows while they are held; every other key and button is captured, Space included.
bool isCapturedPress(int vk) {
  if (vk < 2 || vk > 255) return false;
  if (vk == vk::Shift || vk == vk::Control) return false;
  if (vk == vk::LShift || vk == vk::RShift || vk == vk::LControl) return false;
  return vk < vk::Left || vk > vk::Down;
}

}  // namespace

// --- the poll ----------------------------------------------------------------------------

void Input::Timer0_Timer() {
  p.Form1.Timer0.setInterval(kPollIntervalMs);
  // What depends on a key being held (the left Ctrl, Space, the arrows) is looked at key
  // by key; the left button is the click detector's, the generic Shift and Ctrl and the
  // left Shift are the watches'.
  // The presses first: one made with the pointer back on the page has the pointer follow
  // the insertion point again before an arrow moves it.
  captureKeyPresses();
  for (int k = 2; k <= 255; ++k) {
    if (k == vk::Shift || k == vk::Control || k == vk::LShift) continue;
    // --- editing: Delete's press mark is the editing hotkeys' ----------------------------
    // Asking for it here would take a tap shorter than their poll away from them.
    if (k == vk::Delete) continue;
    // ------------------------------------------------------------------------------------
    ZaForKey(k);
  }
}

void Input::captureKeyPresses() {
  // What is typed comes from the presses themselves, in the order they happened: a key
  // pressed while the previous one is still waiting for its release, or several in one
  // poll, is each captured once, with the Shift and Ctrl of its own press.
  bool typed = false;
  for (const KeyPress& k : p.desktop.takeKeyPresses(KeyReader::Capture)) {
    p.note("press", k.vk, k.shift ? "shift" : "", k.ctrl ? "ctrl" : "", "poll-late",
           p.Form1.Timer0.lateBy(), "time", k.time);
    // Any key, the arrows and Shift too; a mouse button is no typing. Keys followed by a
    // press of the left button were typed before the user went on to click somewhere (the
    // program held up, both come in one look): the pointer stands where the click is, not
    // where they were typed, and the click decides what it follows. While a click on the
    // page waits, the user holds the pointer there: it follows the typing again once the
    // click has taken effect.
    if (k.vk == vk::LButton) {
      leftPress_ = k.time;
      // The click that waits was found down before its press was reported: this is it.
      if (clickWaiting_ && clickPress_ == 0) clickPress_ = k.time;
      typed = false;
    } else if (k.vk != vk::RButton && k.vk != vk::MButton && !clickWaiting_) {
      typed = true;
    }
    capturePress(k);
  }
  if (typed) p.surface.TypingResumes();
}

void Input::capturePress(const KeyPress& k) {
  if (!isCapturedPress(k.vk)) return;
  // The left Alt outranks every key pressed while it is held: Alt+A, Alt+F4, Alt+Tab
  // queue the Alt key's layout code and nothing else.
  if (k.leftAlt && k.vk != vk::LMenu) return;
  if (typedIntoDialog(k)) return;
  // Full (a key held down while thousands are typed): what was typed first stays.
  if (p.CapturedKeys.size() >= kMaxCapturedKeys) return;
  p.CapturedKeys.push_back({k.vk, k.shift, k.ctrl, k.time});
}

bool Input::typedIntoDialog(const KeyPress& k) {
  bool& toCome = dialogPressesToCome_[static_cast<size_t>(k.vk)];
  // By the times of the presses: no later than the key or click that submitted it.
  if (dialogKeysUntil_ != 0 && k.time != 0) {
    toCome = false;
    return !cameAfter(k.time, dialogKeysUntil_);
  }
  // Without them: the press of a key that was down when the dialog submitted or closed.
  if (!toCome) return false;
  toCome = false;
  return true;
}

void Input::claimHotkeyPress(int key) {
  // The press may still be in the desktop's list while left Ctrl slows the poll (and
  // while the poll is off, what is typed is not captured at all).
  if (p.Form1.Timer0.Enabled()) captureKeyPresses();
  for (auto it = p.CapturedKeys.rbegin(); it != p.CapturedKeys.rend(); ++it) {
    if (it->code == key) {
      it->ctrl = true;
      return;
    }
  }
}

void Input::ZaForKey(int kakvo) {
  const int k = kakvo;
  // Held now or pressed since the previous look: a tap shorter than a poll still counts.
  const std::uint16_t state = p.desktop.asyncKeyState(k);
  if (state == 0) return;
  if (k >= vk::Left && k <= vk::Down)
    p.note("arrow", k, (state & 0x8000) ? "held" : "tapped", "poll-late", p.Form1.Timer0.lateBy());
  MainWindow& w = p.Form1;
  if (k == vk::LControl) {
    // A limits dialog has the keys from its opening until its limits stand: Ctrl and its
    // chords typed into its boxes (Ctrl+A to type a limit over) are the dialog's. Its steps
    // on the page would end the first limit character's upper index before it is placed,
    // and the slower poll would hold what is typed after the Submit past the limits.
    if (p.BoundsQueueState == 1) return;
    // Holding Ctrl ends a pending upper index at once (no undo step while it is held),
    // and the poll then looks only once a second while Ctrl stays down.
    w.Timer0.setInterval(kCtrlHeldPollIntervalMs);
    p.surface.StartStepForCtrl();
    return;
  }
  // Space is let go at once, so it is queued as soon as it is pressed, not when the
  // user lets it go.
  if (k == vk::Space) ReleaseKey(vk::Space);
  if (k >= vk::Left && k <= vk::Down) za3740(k);
}

void Input::ForgetKeyPressesWhileOff() {
  // Neither typed nor acted on: the hotkeys forget them too (a Delete typed into another
  // window deletes nothing here).
  p.desktop.takeKeyPresses(KeyReader::Capture);
  p.desktop.takeKeyPresses(KeyReader::Hotkeys);
  p.desktop.takeKeyPresses(KeyReader::Clicks);
  heldPressReportDue_ = false;
}

int Input::Gore(int butona) {
  try {
    return p.desktop.keyState(butona);
  } catch (const std::exception&) {
    return 0;
  }
}

// --- the release check -------------------------------------------------------------------

void Input::Timer00_Timer() {
  MainWindow& w = p.Form1;
  w.Timer00.setInterval(kReleaseCheckIntervalMs);
  // A limits dialog takes the keys while it is open (they are dropped when it submits or
  // closes), and what is typed after its Submit waits until the limits stand: it is then
  // queued behind them, in the order it was typed.
  if (p.BoundsQueueState == 1) return;
  if (p.BoundsQueueState == 2) {
    p.BoundsQueueState = 0;
    dialogPressesToCome_.fill(false);
  }
  // In press order: a key released while an earlier one is still held waits for it.
  while (!p.CapturedKeys.empty()) {
    const CapturedKey key = p.CapturedKeys.front();
    // Pressed after a click that is still to act: queued behind what it queues.
    if (WaitsForClick(key.time)) break;
    const int state = Gore(key.code);
    if (state != 1 && state != 0) break;  // still held: queued at its release
    p.CapturedKeys.pop_front();
    queueReleasedKey(key);
  }
  if (clickWaiting_) releaseWaitingClick();
}

void Input::queueReleasedKey(const CapturedKey& key) {
  if (key.code == vk::RButton) {
    rightButtonReleased();
    return;
  }
  std::string code = std::to_string(key.code);
  // Ctrl+Z is the undo hotkey's: it queues an empty item rather than the letter.
  if (key.code == kZ && (key.ctrl || p.CtrlDown == 1)) code.clear();
  if (key.code == vk::LMenu) {
    if (p.LatinLayout == 1) {
      code = kCyrillicLayoutCode;
    } else {
      // Back to Latin at once: another Alt before this item is played queues the
      // switch to Cyrillic again, as it would in the Latin layout.
      p.LatinLayout = 1;
      code = kLatinLayoutCode;
    }
  }
  // Shifted as it was typed: Shift held when the key went down, not some time before
  // its release.
  const bool shifted = IsCapsLockOn() || key.shift;
  AppendQueueItem(code, shifted ? "1" : "0", key.time);
  // Likewise Ctrl: a chord's letter stays out of the formula even when Ctrl is let go
  // before the item is played.
  if (key.ctrl) p.CtrlChordItems.push_back(p.Form1.List1.ListCount() - 1);
}

void Input::rightButtonReleased() {
  MainWindow& w = p.Form1;
  const PointPx c = p.desktop.cursorPos();
  p.PointerPoint = {c.x, c.y};
  const double x = c.x, y = c.y;
  // Over the right-hand panel or a floating window the button is theirs.
  if (x > singleDiv15(w.Left) + singleDiv15(w.Frame6.Left) || p.PointerOverForm8 == 1) return;
  w.Timer18.setEnabled(false);
  if (w.Text21.Visible) p.pages.ShowForm7At(15 * x + 200, 15 * y - 1000);
  p.pages.UnloadForm2();
}

// --- cancelling the queue ----------------------------------------------------------------

void Input::StopIzpalnenie() {
  if (p.UpperIndexMode == 1) {
    p.UpperIndexMode = 0;
    p.surface.ReadInsertionPoint();
    p.PointerY += kUpperIndexDropPx;
    p.surface.FollowInsertionPoint();
  }
  if (p.LowerIndexMode == 1) {
    p.LowerIndexMode = 0;
    p.surface.ReadInsertionPoint();
    p.PointerY -= kLowerIndexRisePx;
    p.surface.FollowInsertionPoint();
  }
  p.BusyFlag = 0;
  // A left-button-up at the insertion point ends whatever press is still under way.
  p.desktop.mouseEvent(mouseflag::LeftUp, pixelForPointer(p.PointerX), pixelForPointer(p.PointerY));
  dropUnplayedNow();
}

void Input::DropUnplayedItems() {
  // The limits that wait for their sign's placement go too: a sign that found no place
  // starts no step to queue them, and the step of the next symbol placed (after a Clear
  // All) would type them behind it.
  p.BoundsDialog = 0;
  // The item being played still reads itself at the play position, and may queue more.
  if (playing_) {
    dropAfterItem_ = true;
    return;
  }
  dropUnplayedNow();
}

void Input::dropUnplayedNow() {
  MainWindow& w = p.Form1;
  const int last = w.List1.ListCount() - 1;
  p.QueueLength = last;
  w.List1.ListIndex = last;
  w.List2.ListIndex = last;
  CancelBoundsQueueHold();
}

void Input::CancelBoundsQueueHold() {
  if (limitsPlacing_) LimitsStand();
  if (p.BoundsQueueState != 1) return;
  if (p.evaluation.Form4Visible() || p.evaluation.Form5Visible()) return;
  // What was typed behind the limits goes with the rest of the queue.
  p.CapturedKeys.clear();
  p.BoundsQueueState = 2;
}

// --- typing behind a limits dialog ---------------------------------------------------------

void Input::DropKeysTypedIntoDialog(EventTime until) {
  // A loaded machine hands the program the Enter that submitted only after the keys the
  // user typed next have come (the server sends them to the dialog, which still has the
  // focus): pressed after the Enter or the click, they are the user's next keys, typed
  // behind the sign, and were lost with the dialog's own. Without the times, everything
  // pressed so far was typed into the dialog.
  dialogKeysUntil_ = until;
  const auto later = [until](EventTime time) {
    return until != 0 && time != 0 && cameAfter(time, until);
  };
  std::array<bool, 256> reported{};
  std::deque<CapturedKey> next;
  for (const CapturedKey& k : p.CapturedKeys) {
    if (later(k.time))
      next.push_back(k);
    else if (k.code > 0 && k.code < 256)
      reported[static_cast<size_t>(k.code)] = true;
  }
  p.CapturedKeys = std::move(next);
  std::vector<KeyPress> nextPresses;
  for (const KeyPress& k : p.desktop.takeKeyPresses(KeyReader::Capture)) {
    if (later(k.time))
      nextPresses.push_back(k);
    else if (k.vk > 0 && k.vk < 256)
      reported[static_cast<size_t>(k.vk)] = true;
  }
  // On X11 the press that reached the dialog's box and the one the capture reads come by
  // two ways, in no fixed order: the Enter that submitted may still be on its way.
  for (int k = 2; k <= 255; ++k)
    dialogPressesToCome_[static_cast<size_t>(k)] =
        isCapturedPress(k) && !reported[static_cast<size_t>(k)] && Gore(k) < 0;
  for (const KeyPress& k : nextPresses) capturePress(k);
}

void Input::LimitsSubmitted() {
  DropKeysTypedIntoDialog(p.desktop.inputEventTime());
  limitsPlacing_ = true;
  // A click still waiting for the input before it came before the Submit.
  if (!clickWaiting_) deferredClick_ = {};
}

void Input::DeferClick(PointPx raw, PointPx point) {
  deferredClick_.pending = true;
  deferredClick_.raw = raw;
  deferredClick_.point = point;
}

void Input::LimitsStand() {
  limitsPlacing_ = false;
  // What the limits waited for, the Submit's time, has decided every key around it.
  dialogKeysUntil_ = 0;
  if (clickWaiting_) {
    releaseWaitingClick();
    return;
  }
  applyDeferredClick();
}

EventTime Input::PagePressTime() const {
  if (rereadPlaces_.press) return rereadPlaces_.time;
  // The capture may have read the press before the page's own event came: a press newer
  // than the last the windows reported. Else neither has come yet.
  const EventTime reported = p.desktop.buttonPressTime();
  if (leftPress_ != 0 && reported != 0 && cameAfter(leftPress_, reported)) return leftPress_;
  return 0;
}

bool Input::EarlierInputToStand(EventTime pressed) {
  MainWindow& w = p.Form1;
  // What the user typed before the press and the program has not seen yet.
  if (w.Timer0.Enabled()) captureKeyPresses();
  const auto before = [pressed](EventTime t) {
    return pressed == 0 || t == 0 || !cameAfter(t, pressed);
  };
  // Keys pressed before it go in now, in press order, also one still held: a click waited
  // until every key held at its press was let go (2 s with a key held 2 s, as long with one
  // that types nothing). Each is played as it was pressed, and its release queues nothing
  // more. While a limits dialog has the keys, they stay where they are; a mouse button (the
  // pop-up's right button) acts at its release, and what was pressed after it waits for it.
  if (p.BoundsQueueState == 0) {
    while (!p.CapturedKeys.empty() && before(p.CapturedKeys.front().time) &&
           !WaitsForClick(p.CapturedKeys.front().time)) {
      const CapturedKey key = p.CapturedKeys.front();
      if (key.code == vk::RButton || key.code == vk::MButton) break;
      p.CapturedKeys.pop_front();
      queueReleasedKey(key);
    }
  }
  // A palette click to be dispatched, a value being typed behind its sign, the step a
  // placement started (a key's end of an upper index and its undo step; with it the hold
  // of an Enter or a Home).
  if (w.Timer6.Enabled() || w.Timer12.Enabled() || w.Timer4.Enabled() || p.BusyFlag != 0)
    return true;
  for (const CapturedKey& k : p.CapturedKeys)
    if (before(k.time)) return true;
  // Played in order: the next item decides. What a key queued itself counts as pressed with
  // it.
  const int next = w.List1.ListIndex + 1;
  return next >= 0 && next < w.List1.ListCount() && before(itemPressTime(next));
}

bool Input::WaitsForClick(EventTime pressed) const {
  if (pressed == 0) return false;
  if (dispatchPress_ != 0 && p.Form1.Timer6.Enabled() && cameAfter(pressed, dispatchPress_))
    return true;
  // A click whose press is not reported yet was pressed after every key reported so far.
  return clickWaiting_ && clickPress_ != 0 && cameAfter(pressed, clickPress_);
}

bool Input::ClickWaitsForEarlierInput() {
  if (ClicksWait()) return true;
  const EventTime pressed = PagePressTime();
  if (!EarlierInputToStand(pressed)) return false;
  p.note("click-waits", "pressed", pressed);
  clickWaiting_ = true;
  clickPress_ = pressed;
  deferredClick_ = {};
  // The user holds the pointer where they clicked: what is placed before the click goes
  // where the insertion point was, without the pointer.
  p.surface.LeavePointerWithUser();
  return true;
}

void Input::ClickAfterEarlierInput(std::function<void()> click) {
  const EventTime pressed = p.desktop.buttonPressTime();
  if (!clickWaiting_ && !EarlierInputToStand(pressed)) {
    click();
    return;
  }
  p.note("button-click-waits", "pressed", pressed);
  waitingClicks_.push_back(std::move(click));
  if (clickWaiting_) return;
  clickWaiting_ = true;
  clickPress_ = pressed;
}

void Input::releaseWaitingClick() {
  if (!clickWaiting_ || limitsPlacing_) return;
  if (EarlierInputToStand(clickPress_)) return;
  clickWaiting_ = false;
  p.note("click-released");
  // The window's buttons first: a click on the page that waits with them was made while they
  // waited (a click on the page waits for none of them).
  for (std::function<void()>& click : std::exchange(waitingClicks_, {})) click();
  applyDeferredClick();
}

void Input::applyDeferredClick() {
  const DeferredClick click = deferredClick_;
  deferredClick_ = {};
  if (!click.pending) return;
  // As the click would have done at once: the insertion point where it set it, and the
  // pointer following from there if the user has left it where they clicked.
  if (p.desktop.cursorPos() == click.raw) p.surface.ReadPointer();
  p.PointerX = click.point.x;
  p.PointerY = click.point.y;
  if (click.caretSet) {
    p.CurrentSymbolIndex = click.symbol;
    p.CaretAfterSymbol = click.caretAfter;
  }
  p.surface.ComputeInsertPoint();
  p.surface.FollowInsertionPoint();
}

}  // namespace kel
