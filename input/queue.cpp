// The key queue and its player.
#include <algorithm>
#include <deque>
#include <exception>
#include <utility>

#include "app/program.h"

namespace kel {

namespace {

constexpr int kPlayIntervalMs = 20;
constexpr int kPacedIntervalMs = 150;
constexpr const char* kPacedItemMarker = "***";

}  // namespace

void Input::AppendQueueItem(const std::string& code, const std::string& shift, EventTime pressed) {
  // What an item queues while it is played is that item's: it goes right behind it (and
  // behind what it queued before), in front of the keys the user pressed after it, and
  // counts as pressed with it. Appended at the end, the Page Up of an Insert came behind a
  // digit typed right after the Insert, and the digit went onto the line under the bar.
  if (playing_) {
    const int at = followUpAt_++;
    insertItem(at, code, shift, playedPress_);
    followUpItems_.insert(std::upper_bound(followUpItems_.begin(), followUpItems_.end(), at - 1),
                          at);
    return;
  }
  appendItem(code, shift, pressed);
}

void Input::appendItem(const std::string& code, const std::string& shift, EventTime pressed) {
  MainWindow& w = p.Form1;
  // Marks beyond the end were left by items emptied from the lists.
  for (std::deque<int>* marks : {&p.CtrlChordItems, &followUpItems_})
    while (!marks->empty() && marks->back() >= w.List1.ListCount()) marks->pop_back();
  itemTimes_.resize(static_cast<std::size_t>(w.List1.ListCount()), 0);
  w.List1.AddItem(code);
  w.List2.AddItem(shift);
  itemTimes_.push_back(pressed);
  p.QueueLength += 1;
  p.note("queue", w.List1.ListCount() - 1, Quoted{code}, playing_ ? "while-playing" : "");
}

bool Input::isFollowUpItem(int position) {
  while (!followUpItems_.empty() && followUpItems_.front() < position) followUpItems_.pop_front();
  return !followUpItems_.empty() && followUpItems_.front() == position;
}

void Input::InsertQueueItem(int position, const std::string& code, const std::string& shift,
                            EventTime pressed) {
  insertItem(position, code, shift, pressed);
}

void Input::insertItem(int position, const std::string& code, const std::string& shift,
                       EventTime pressed) {
  MainWindow& w = p.Form1;
  if (position < 0 || position >= w.List1.ListCount() || position >= w.List2.ListCount()) {
    appendItem(code, shift, pressed);
    return;
  }
  itemTimes_.resize(static_cast<std::size_t>(w.List1.ListCount()), 0);
  itemTimes_.insert(itemTimes_.begin() + position, pressed);
  auto& codes = w.List1.Items.edit();
  auto& shifts = w.List2.Items.edit();
  codes.insert(codes.begin() + position, code);
  shifts.insert(shifts.begin() + position, shift);
  p.note("queue-insert", position, Quoted{code}, playing_ ? "while-playing" : "");
  // The marks of the items it goes in front of move along with them.
  for (std::deque<int>* marks : {&p.CtrlChordItems, &followUpItems_})
    for (int& at : *marks)
      if (at >= position) at += 1;
  p.QueueLength += 1;
}

EventTime Input::itemPressTime(int position) const {
  if (position < 0 || position >= p.Form1.List1.ListCount() ||
      position >= static_cast<int>(itemTimes_.size()))
    return 0;
  return itemTimes_[static_cast<std::size_t>(position)];
}

int Input::firstItemPressedAfter(EventTime pressed) const {
  const MainWindow& w = p.Form1;
  for (int i = std::max(w.List1.ListIndex.get() + 1, 0); i < w.List1.ListCount(); ++i) {
    const EventTime t = itemPressTime(i);
    if (t != 0 && cameAfter(t, pressed)) return i;
  }
  return w.List1.ListCount();
}

void Input::QueueClickedItem(const std::string& code, const std::string& shift, EventTime pressed) {
  if (pressed == 0) {
    AppendQueueItem(code, shift);
    return;
  }
  const int at = firstItemPressedAfter(pressed);
  if (at < p.Form1.List1.ListCount())
    InsertQueueItem(at, code, shift, pressed);
  else
    AppendQueueItem(code, shift, pressed);
}

void Input::DispatchRequested(EventTime pressed) { dispatchPress_ = pressed; }

void Input::QueueDispatchedItem(const std::string& code, const std::string& shift) {
  QueueClickedItem(code, shift, dispatchPress_);
}

bool Input::IsCtrlChordItem(int position) {
  // Played in order: the marks of items behind the play position are done with.
  std::deque<int>& chords = p.CtrlChordItems;
  while (!chords.empty() && chords.front() < position) chords.pop_front();
  return !chords.empty() && chords.front() == position;
}

void Input::Timer1_Timer() {
  MainWindow& w = p.Form1;
  if (clickWaiting_) releaseWaitingClick();
  if (p.BoundsQueueState == 1) p.evaluation.EndStaleBoundsHold();
  if (p.QueueLength <= w.List1.ListIndex) return;
  // The save walk shows one page after another, none of them the user's: what is typed
  // meanwhile goes onto the user's page once the save is done.
  if (p.pages.SaveWalkUnderWay()) return;
  // The play limit may run ahead of the lists (the dispatcher counts runs that append
  // nothing): without an entry at the next place in both lists there is nothing to play
  // and nothing moves.
  const int next = w.List1.ListIndex + 1;
  if (next < 0 || next >= w.List1.ListCount() || next >= w.List2.ListCount()) return;
  // What the items played so far started comes before the next key or click the user
  // pressed: an after-placement step (the end of an upper index, the undo step) that is due
  // runs before such an item is played, at any typing speed (the player ticks first when
  // both are due, and played the next key's item before the step). A step given longer on purpose
  // (an Enter's) holds the queue only where its key holds it (BusyFlag). What an item
  // queued itself goes on before its step, as it always did, and so do the program's own
  // items (a result typed, limits), which no press made.
  if (w.Timer4.Enabled() && w.Timer4.due() <= p.scheduler.now() && itemPressTime(next) != 0 &&
      !isFollowUpItem(next)) {
    p.note("step-before-play", next);
    p.surface.Timer4_Timer();
  }
  if (p.BusyFlag != 0) return;
  // The value of a " = " is typed right behind its sign: what was queued after the sign
  // waits until the value stands in front of it.
  if (w.Timer12.Enabled()) return;
  // A key pressed after a click waits for what the click does: its dispatch, or the
  // insertion point it sets once what came before it stands.
  if (WaitsForClick(itemPressTime(next))) return;
  w.List1.ListIndex = next;
  w.List2.ListIndex = next;
  p.note("play", next, Quoted{w.List1.Items[static_cast<size_t>(next)]}, "late", w.Timer1.lateBy());
  // From here the item counts as played: a failure ends this tick only, and the next
  // tick goes on with the next item.
  try {
    const bool paced = w.List1.Text().compare(0, 3, kPacedItemMarker) == 0;
    w.Timer1.setInterval(paced ? kPacedIntervalMs : kPlayIntervalMs);
    // --- the key indicator: asking loads it; shown, it names the item under the pointer ---
    if (p.palette.indicator.Visible()) {
      KeyIndicatorForm& k = p.Form3;
      p.palette.indicator.PlaceUnderPointer();
      k.Text1.setText(w.List1.Text());
      k.Text2.setText(w.List2.Text());
      k.Picture2.Picture = w.Picture2.Picture;
      p.palette.indicator.ZapisNaznachen2();
    }
    // --- end of the key indicator's block ---------------------------------------------
    playing_ = true;
    followUpAt_ = next + 1;
    playedPress_ = itemPressTime(next);
    if (p.LatinLayout == 1)
      ProcessQueuedKeyLatin();
    else
      ProcessQueuedKeyCyrillic();
  } catch (const std::exception&) {
  }
  playing_ = false;
  if (std::exchange(dropAfterItem_, false)) dropUnplayedNow();
}

}  // namespace kel
