// Keyboard input and the key queue.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "input/interpreter.h"
#include "platform/desktop.h"

namespace kel {

class Program;
struct CapturedKey;

class Input {
 public:
  explicit Input(Program& p);

  // --- the key queue and its player --------------------------------------------------
  // Appends one item: its code text to List1, its shift flag to List2, and one more
  // item to play (QueueLength + 1). Every writer of the queue goes through here. A key's
  // item carries the time the key was pressed (0 for the others). Appended while an item
  // is played, it is that item's: it goes right behind it, pressed with it.
  void AppendQueueItem(const std::string& code, const std::string& shift, EventTime pressed = 0);
  // Inserts one item in front of the item at this List1 position (one more to play);
  // a position past the end appends it.
  void InsertQueueItem(int position, const std::string& code, const std::string& shift,
                       EventTime pressed = 0);
  // Whether the item at this List1 position was queued for a Ctrl chord (a key pressed
  // while Ctrl was held, or one an editing hotkey acted on). Asked in play order.
  bool IsCtrlChordItem(int position);
  // The player: one item per tick, handed to the interpreter of the typing layout.
  void Timer1_Timer();

  // --- the interpreters --------------------------------------------------------------
  void ProcessQueuedKeyLatin();
  void ProcessQueuedKeyCyrillic();
  // The row groups the interpreters try, in order (see input/interpreter.h). Tests may
  // put a group of their own in.
  std::vector<RowGroup> rowGroups;
  // One-shot, 3 s after an Insert recorded where a fraction was begun: a later Insert
  // records its own start again.
  void timerNovaDrob_Timer();

  // --- keyboard capture ----------------------------------------------------------------
  // The poll (20 ms; one second after it saw the left Ctrl key): looks at every key code
  // but the mouse's left button, the generic Shift and Ctrl and the left Shift.
  void Timer0_Timer();
  // The poll also takes the user's presses from the desktop, in the order they happened,
  // into CapturedKeys, each with the Shift and Ctrl held at its press (a key pressed while
  // the left Alt is held is not taken: only Alt's layout code is queued); ZaForKey gives
  // one key held now its own treatment (left Ctrl, Space, the arrow keys).
  void ZaForKey(int kakvo);
  // The release check (50 ms): queues the captured keys in press order, each once it is
  // up, with its shift flag, and stops at the first one still held; the right mouse
  // button opens the paste/cut pop-up over a shown selection.
  void Timer00_Timer();
  // To be called when the poll is switched on again: presses made while it was off (the
  // pointer on a border frame or away from the window, the window minimised) are not
  // typed into the formula.
  void ForgetKeyPressesWhileOff();
  // The thread state of a key: negative while it is down, 0 or 1 (its toggle) while it is
  // up. A state that cannot be read is 0, as an empty answer compares.
  int Gore(int butona);
  // Cancels what the queue still holds before an arrow move (ends an index mode too).
  void StopIzpalnenie();
  // Drops what the queue still holds unplayed, and the limits waiting for a sign, nothing
  // else: the store has no place left for what they would place. Asked while an item is
  // played, it drops what that item has queued by its end as well.
  void DropUnplayedItems();
  // To be called wherever the queue loses items it has not played: StopIzpalnenie, and
  // Clear All right after it empties List1 and List2. A limits sequence whose closing
  // code (1056, 1062) will never be played would otherwise hold the capture off
  // (BoundsQueueState 1) for the rest of the run. Unless a limits dialog is still shown,
  // the hold ends as a closed dialog ends it: the key waiting is discarded at the next
  // release check and capture goes on.
  void CancelBoundsQueueHold();

  // --- typing behind a limits dialog ------------------------------------------------------
  // What was pressed up to now was typed into a limits dialog: it never reaches the
  // formula. A key still down whose press the desktop has not reported yet (the Enter that
  // submitted) is the dialog's too; its press is dropped when it comes. Run when a dialog
  // submits its limits and when it closes. Given the time of the key or click that
  // submitted (an EventTime, not 0), only what was pressed no later than that is the
  // dialog's: a key pressed after it is the user's next, whenever it is reported.
  void DropKeysTypedIntoDialog(EventTime until = 0);
  // A dialog submitted its limits: until they stand on the page, keys typed wait in the
  // capture, to be played behind the sign, and a click on the page takes effect only then
  // (the limits stay where they began).
  void LimitsSubmitted();
  bool LimitsBeingPlaced() const { return limitsPlacing_; }
  // The limits stand (their closing code was played), or will never come: a click made
  // meanwhile takes effect now.
  void LimitsStand();
  // A click on the page while the limits are placed: where the pointer was (raw), and the
  // insertion point the click gives (the raw point, or the symbol edge it snapped to).
  void DeferClick(PointPx raw, PointPx point);

  // --- typing-layout switching -----------------------------------------------------------
  // The Shift watch (20 ms) and its latch Text7, dropped 250 ms after the last tick that
  // saw Shift by the one-shot Timer20.
  void Timer13_Timer();
  void Timer20_Timer();
  // The Ctrl watch (20 ms; 250 ms while Ctrl is held) and its latch Text9.
  void Timer14_Timer();
  // The change procedures of the two latches: Ctrl and Shift together queue the layout
  // code that toggles the typing layout, once per chord.
  void Text7_Change();
  void Text9_Change();
  // One-shot: sends the desktop's two input-language chords.
  void Timer19_Timer();
  // An arrow key (37 to 40) seen down by the keyboard poll: moves the insertion point.
  void za3740(int k);
  // The arrows' hold watch (50 ms while an arrow key is held): the step grows to 10 px
  // once a key has been held for more than six ticks.
  void Timer16_Timer();

  // --- clicks on the page --------------------------------------------------------------
  // The left-button sampler (50 ms) writes the button's state into TextM1; each change
  // of it runs TextM1_Change, which keeps the click history TextM2 (emptied by the
  // one-shot TimerM2, 600 ms after its first change) and acts on a single or double click.
  void TimerM1_Timer();
  void TimerM2_Timer();
  void TextM1_Change();

  // --- in the order the user did it ------------------------------------------------------
  // What a click queues goes in front of the keys pressed after the click's press that are
  // queued already (the program was held up and took the keys first): what the user did
  // goes into the formula in the order it was done.
  void QueueClickedItem(const std::string& code, const std::string& shift, EventTime pressed);
  // A click handed the dispatcher a request (a palette symbol, a paste): until the dispatch
  // has queued it, keys pressed after the click's press wait (the dispatch comes 50 ms after
  // the click, often after a key the user typed right behind it), and what it queues goes in
  // front of those queued already.
  void DispatchRequested(EventTime pressed);
  void QueueDispatchedItem(const std::string& code, const std::string& shift);
  void DispatchDone() { dispatchPress_ = 0; }
  // A press on the page (the click under way, PagePressTime) while what the user did before
  // it is still to stand (EarlierInputToStand): it waits (true) and takes effect once that
  // stands, so it goes where the insertion point was when the user did it.
  bool ClickWaitsForEarlierInput();
  // A click on a button of the window that acts on the page (Undo, Redo): run now, or once
  // what the user did before its press stands, as a click on the page waits.
  void ClickAfterEarlierInput(std::function<void()> click);
  // The one rule of the order of input. Whether anything the user did before a press at this
  // time (0: a press not reported yet, so after everything reported) is still to stand: a
  // key captured or queued and not yet played, the steps a played key started (what it
  // queued itself, its after-placement step), a palette click still to be dispatched, a
  // value still to be typed behind its sign.
  bool EarlierInputToStand(EventTime pressed);
  // Whether an input pressed at this time waits for a click pressed before it: a palette
  // click still to be dispatched, or a click that waits for the input before it.
  bool WaitsForClick(EventTime pressed) const;
  // When the left button went down for the click under way on the page: as the page reported
  // it, or as the capture read it before the windows reported it; 0 when neither has come
  // (then every input reported so far was pressed before it).
  EventTime PagePressTime() const;
  // Whether a click on the page now only waits: for a limits dialog's limits, or for the
  // input before it.
  bool ClicksWait() const { return limitsPlacing_ || clickWaiting_; }

  // --- where the user pressed and let go on the page -------------------------------------
  // The page's own events for the left button (on the bare page, a symbol or the caret)
  // come with the place the window system reported: the click detector and the
  // button-press re-read take the insertion point from there, never from where the pointer
  // stands by the time they look (the user may have gone on while the program was held up).
  void PagePressed(PointPx at);
  void PageReleased(PointPx at);

  // --- editing hotkeys -----------------------------------------------------------------
  // Ctrl+V, Ctrl+X or Delete, Ctrl+Z and Ctrl+R, polled every 50 ms.
  void Timer15_Timer();

  // --- the pointer zone watcher and the button-press re-read ----------------------------
  // Timer8 notes whether the pointer is right of the page or over a shown limits dialog
  // (RecordingBlocked); Timer10 re-reads the pointer at each watched press and release of
  // the left button, latched in Text5.
  void Timer8_Timer();
  void Timer10_Timer();

  // --- key and button state ----------------------------------------------------------
  // Whether either Ctrl, either Shift, or the left mouse button is held at this moment.
  bool IsCtrlDown();
  bool IsShiftDown();
  bool IsLeftButtonDown();
  // Whether Caps Lock is toggled on (whether or not the key is held).
  bool IsCapsLockOn();
  // One synthetic key-down or key-up event.
  void PressKey(int vk);
  void ReleaseKey(int vk);

  // Activates the US English keyboard layout. On X11 the program reads keys by their
  // physical place, so this only asks the desktop and never changes what is typed.
  void SwitchToUSKeyboard();

 private:
  void playQueuedKey(TypingLayout layout);
  // Nothing already in the lists is played; what is appended afterwards is.
  void dropUnplayedNow();
  // Takes the user's presses from the desktop into CapturedKeys.
  void captureKeyPresses();
  void capturePress(const KeyPress& k);
  // A press a limits dialog took, pressed before its Submit (or reported only after it).
  bool typedIntoDialog(const KeyPress& k);
  // An editing hotkey ran its command for this key: the key's latest press not yet queued
  // becomes a Ctrl chord, so that it is not typed as well.
  void claimHotkeyPress(int key);
  // Puts the pointer and the insertion point at the chosen edge of CurrentSymbolIndex.
  void snapToCurrentSymbol(bool buttonDown);
  // The click that waited takes effect, as it would have at once.
  void applyDeferredClick();
  // The click waiting for the input before it takes effect once none of it is left.
  void releaseWaitingClick();
  // The press time of the item at this List1 position (0: none, or not a key's).
  EventTime itemPressTime(int position) const;
  // The first item not yet played that was pressed after this time (List1's end if none).
  int firstItemPressedAfter(EventTime pressed) const;
  void rightButtonReleased();
  // Steps of the release check for one released key: the queue item, or the pop-up.
  void queueReleasedKey(const CapturedKey& key);
  Program& p;

  // The queue's two writers: at the end, or in front of the item at a position.
  void appendItem(const std::string& code, const std::string& shift, EventTime pressed);
  void insertItem(int position, const std::string& code, const std::string& shift,
                  EventTime pressed);
  // Whether the item at this position was queued by the item before it while that was
  // played (asked in play order, as IsCtrlChordItem is).
  bool isFollowUpItem(int position);

  // The List1 positions, ascending, of the items an item queued while it was played.
  std::deque<int> followUpItems_;
  // The player is playing an item: what it appends now belongs to that item, goes in at
  // followUpAt_ and counts as pressed when it was.
  bool playing_ = false;
  int followUpAt_ = 0;
  EventTime playedPress_ = 0;
  // The queue is dropped once the item being played has ended.
  bool dropAfterItem_ = false;
  // Between a limits dialog's Submit and its limits standing on the page.
  bool limitsPlacing_ = false;
  // The click made meanwhile, and the caret it set (a single click seen by the detector).
  struct DeferredClick {
    bool pending = false;
    PointPx raw, point;
    bool caretSet = false;
    int symbol = 0, caretAfter = 0;
  } deferredClick_;
  // The sampler is reporting the release of a short press that was not the page's.
  bool releaseNotThePages_ = false;
  // The places of the page's last left press and release: for the click detector, with the
  // time of that press (a change of the button is the page's when its press is that one),
  // and for the re-read, which takes each once and drops a click it never saw.
  struct ButtonPlaces {
    std::optional<PointPx> press, release;
    EventTime time = 0;
  } clickPlaces_, rereadPlaces_;
  // The sampler: the press a change is about (0: not known), the press it found held last,
  // and whether the last sample found one held whose report is still to come.
  EventTime changePress_ = 0, heldPress_ = 0;
  bool heldPressReportDue_ = false;
  // The editing hotkeys' presses made during the save walk, acted on after it.
  std::vector<KeyPress> hotkeysDuringSave_;
  // The time of the key or click that submitted the last limits dialog (0: not known).
  EventTime dialogKeysUntil_ = 0;
  // The press time of each item of List1 that a key or a click queued (0 for the others).
  std::vector<EventTime> itemTimes_;
  // The press of the click whose request the dispatcher has still to queue (0: none).
  EventTime dispatchPress_ = 0;
  // A click waits for the input before it (pressed at clickPress_; 0 until the press is
  // reported), and the window's buttons clicked meanwhile, to be run in order.
  bool clickWaiting_ = false;
  EventTime clickPress_ = 0;
  std::vector<std::function<void()>> waitingClicks_;
  // The left button's last press the capture read.
  EventTime leftPress_ = 0;
  // Keys down when a dialog stopped taking keys whose press is still to come.
  std::array<bool, 256> dialogPressesToCome_{};
};

// The text form of a truth value, as the latches and histories compare it.
inline const char* truthText(bool b) { return b ? "True" : "False"; }

}  // namespace kel
