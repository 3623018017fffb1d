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
  MainWindow& w = p.Form1;
  // Chord marks beyond the end were left by items emptied from the lists.
  for (std::deque<int>* marks : {&p.CtrlChordItems, &ownStepItems_})
    while (!marks->empty() && marks->back() >= w.List1.ListCount()) marks->pop_back();
  itemTimes_.resize(static_cast<std::size_t>(w.List1.ListCount()), 0);
  w.List1.AddItem(code);
  w.List2.AddItem(shift);
  itemTimes_.push_back(pressed);
  p.QueueLength += 1;
  p.note("queue", w.List1.ListCount() - 1, Quoted{code}, playing_ ? "while-playing" : "");
  // Queued at a later moment than the item before it: a change of its own. On time the
  // step of a placement runs before anything queued later is played; a late tick (a loaded
  // machine) could bring the two together, and one Undo would then take back two of the
  // user's changes. What the player appends while it plays belongs to the item it plays.
  const Millis now = p.scheduler.now();
  if (!playing_ && now > lastAppendAt_) QueueAsOwnStep(w.List1.ListCount() - 1);
  lastAppendAt_ = now;
}

void Input::QueueAsOwnStep(int position) {
  if (ownStepItems_.empty() || ownStepItems_.back() < position) ownStepItems_.push_back(position);
}

bool Input::isOwnStepItem(int position) {
  while (!ownStepItems_.empty() && ownStepItems_.front() < position) ownStepItems_.pop_front();
  return !ownStepItems_.empty() && ownStepItems_.front() == position;
}

void Input::InsertQueueItem(int position, const std::string& code, const std::string& shift,
                            EventTime pressed) {
  MainWindow& w = p.Form1;
  if (position < 0 || position >= w.List1.ListCount() || position >= w.List2.ListCount()) {
    AppendQueueItem(code, shift, pressed);
    return;
  }
  itemTimes_.resize(static_cast<std::size_t>(w.List1.ListCount()), 0);
  itemTimes_.insert(itemTimes_.begin() + position, pressed);
  auto& codes = w.List1.Items.edit();
  auto& shifts = w.List2.Items.edit();
  codes.insert(codes.begin() + position, code);
  shifts.insert(shifts.begin() + position, shift);
  p.note("queue-insert", position, Quoted{code});
  // The chord marks of the items it goes in front of move along with them.
  for (std::deque<int>* marks : {&p.CtrlChordItems, &ownStepItems_})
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
  if (!(p.QueueLength > w.List1.ListIndex && p.BusyFlag == 0)) return;
  // The save walk shows one page after another, none of them the user's: what is typed
  // meanwhile goes onto the user's page once the save is done.
  if (p.pages.SaveWalkUnderWay()) return;
  // The value of a " = " is typed right behind its sign: what was queued after the sign
  // waits until the value stands in front of it.
  if (w.Timer12.Enabled()) return;
  // The play limit may run ahead of the lists (the dispatcher counts runs that append
  // nothing): without an entry at the next place in both lists there is nothing to play
  // and nothing moves.
  const int next = w.List1.ListIndex + 1;
  if (next < 0 || next >= w.List1.ListCount() || next >= w.List2.ListCount()) return;
  // A change of its own waits while the step of the placement before it is due: that step
  // ticks right after this one, at the same moment, and the item is played at the next
  // tick. On time nothing waits here; a step held back by a late tick no longer lets the
  // next change in first.
  if (isOwnStepItem(next) && w.Timer4.Enabled() && w.Timer4.due() <= p.scheduler.now()) return;
  // A key pressed after a click waits for what the click does: its dispatch, or (on the
  // page) the insertion point it sets once what came before it stands.
  const EventTime pressed = itemPressTime(next);
  if (pressed != 0 && dispatchPress_ != 0 && w.Timer6.Enabled() &&
      cameAfter(pressed, dispatchPress_))
    return;
  if (pressed != 0 && clickWaiting_ && cameAfter(pressed, clickPress_)) return;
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
