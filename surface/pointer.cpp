// The pointer as insertion point: the readers and the page coordinates.
#include <algorithm>
#include <cmath>
#include <exception>

#include "app/program.h"
#include "platform/steps.h"
#include "platform/units.h"

namespace kel {

void Surface::ReadPointer() { readPointer(true); }

void Surface::ReadPointerAt(PointPx at) { readPointer(true, at); }

void Surface::readPointer(bool byUser, std::optional<PointPx> at) {
  // Where the user pressed, dragged or typed is theirs: a pointer return due now would take
  // the pointer from under their hand, and the release read after it would make the button
  // the insertion point, so that the next keys went under the panel.
  if (byUser) returnArmed_ = false;
  // A place the user clicked, with the pointer gone on from there, is the insertion point
  // all the same; the pointer counts as moved by the user, and stays where it is.
  const PointPx c = at ? *at : p.desktop.cursorPos();
  p.PointerPoint = {c.x, c.y};
  p.PointerX = p.PointerPoint.x;
  p.PointerY = p.PointerPoint.y;
  agreeOnPointer(c);
  p.note("read-pointer", c.x, c.y);
}

void Surface::agreeOnPointer(PointPx at) {
  programPointer_ = at;
  heldPointer_ = at;
  userHoldsPointer_ = false;
}

bool Surface::PointerLeftByUser() {
  return userHoldsPointer_ || (programPointer_ && p.desktop.cursorPos() != *programPointer_);
}

void Surface::LeavePointerWithUser() {
  userHoldsPointer_ = true;
  heldPointer_ = {pixelForPointer(p.PointerX), pixelForPointer(p.PointerY)};
  p.note("pointer-left-with-user", heldPointer_.x, heldPointer_.y);
}

void Surface::ArmPointerReturn() { returnArmed_ = true; }

void Surface::ReturnPointer(int x, int y) {
  // Once: a later start of the return (the evaluation's) finds nothing to take back.
  const bool armed = returnArmed_;
  returnArmed_ = false;
  if (!armed) {
    p.note("pointer-return", x, y, "not-armed");
    return;
  }
  if (userHoldsPointer_) {
    p.note("pointer-return", x, y, "user-holds");
    return;
  }
  if (!programPointer_) {
    p.note("pointer-return", x, y, "set");
    SetPointer(x, y);
    return;
  }
  // Only from where the program put it: a pointer the user has taken on meanwhile stays.
  const bool moved = p.desktop.setCursorPosIfAt(*programPointer_, x, y);
  p.note("pointer-return", x, y, moved ? "moved-from" : "left-at", programPointer_->x,
         programPointer_->y);
  if (moved) agreeOnPointer(p.desktop.cursorPos());
}

void Surface::SetPointer(int x, int y) {
  p.desktop.setCursorPos(x, y);
  // As the desktop has it: it keeps the pointer on the screen.
  agreeOnPointer(p.desktop.cursorPos());
  p.note("set-pointer", x, y);
}

void Surface::SetPointerFrom(PointPx from, int x, int y) {
  if (p.desktop.setCursorPosIfAt(from, x, y)) {
    agreeOnPointer(p.desktop.cursorPos());
    p.note("set-pointer", x, y);
    return;
  }
  userHoldsPointer_ = true;
  heldPointer_ = {x, y};
  p.note("set-pointer", x, y, "left-by-user");
}

PageArea Surface::VisiblePage() const {
  const MainWindow& w = p.Form1;
  return {w.Label19.Left + w.Label19.Width, w.Label17.Top + w.Label17.Height, w.Frame5.Width,
          w.Label18.Top};
}

TextSize Surface::TypedTextSize() const {
  if (p.UpperIndexMode == 1 || p.LowerIndexMode == 1) return {12, true};
  return {24, false};
}

void Surface::KeepInsertionPointOnPage() {
  const MainWindow& w = p.Form1;
  const PageArea page = VisiblePage();
  // A letter typed at the insertion point starts there and stands on its middle line, half
  // its height above and half below it; as wide as it is high, it holds any one letter.
  const TextSize size = TypedTextSize();
  Font font = w.Label3[0].Font;
  font.Size = size.points;
  font.Bold = size.bold;
  double height = 0;
  skipOnFailure([&] { height = p.desktop.labelHeight(font); });
  const double clientLeft = singleDiv15(w.Left) + kFrameLeftPx;
  const double clientTop = (w.Top + kFrameTopTw) / kTwipsPerPixel;
  // A pixel clear of the frames and of the panel.
  const double left = std::ceil(clientLeft + page.left / 15) + 1;
  const double top = std::ceil(clientTop + (page.top + height / 2) / 15) + 1;
  const double right = std::floor(clientLeft + (page.right - height) / 15) - 1;
  const double bottom = std::floor(clientTop + (page.bottom - height / 2) / 15) - 1;
  // A window too small to hold a page keeps the point as it is.
  if (left <= right) p.PointerX = std::clamp(p.PointerX, left, right);
  if (top <= bottom) p.PointerY = std::clamp(p.PointerY, top, bottom);
}

std::ostream& operator<<(std::ostream& out, const PlacedBox& b) {
  return out << "at " << b.symbol.Left << ' ' << b.symbol.Top << " size " << b.symbol.Width << ' '
             << b.symbol.Height << " page " << b.page.Width << ' ' << b.page.Height;
}

void Surface::ShiftHeldPointer(double dx, double dy) {
  heldPointer_.x = pixelForPointer(heldPointer_.x + dx);
  heldPointer_.y = pixelForPointer(heldPointer_.y + dy);
}

void Surface::FollowInsertionPoint() {
  const PointPx target{pixelForPointer(p.PointerX), pixelForPointer(p.PointerY)};
  if (userHoldsPointer_) {
    heldPointer_ = target;
    p.note("follow", target.x, target.y, "user-holds");
    return;
  }
  if (!programPointer_) {
    SetPointer(target.x, target.y);
    return;
  }
  // The check and the move are one step: a mouse move that came between a check and a
  // move of its own would be undone, and the user's next click would land on the page.
  if (!p.desktop.setCursorPosIfAt(*programPointer_, target.x, target.y)) {
    heldPointer_ = target;
    p.note("follow", target.x, target.y, "left-by-user");
    return;
  }
  p.note("follow", target.x, target.y, "moved");
  agreeOnPointer(p.desktop.cursorPos());
}

void Surface::ReadInsertionPoint() {
  if (!PointerLeftByUser()) {
    readPointer(false);
    return;
  }
  const PointPx c = p.desktop.cursorPos();
  p.PointerPoint = {c.x, c.y};
  p.PointerX = heldPointer_.x;
  p.PointerY = heldPointer_.y;
  p.note("insertion-point-held", heldPointer_.x, heldPointer_.y, "pointer", c.x, c.y);
}

void Surface::TypingResumes() {
  if (!PointerLeftByUser() || p.PointerOverForm8 == 1) return;
  const MainWindow& w = p.Form1;
  const PointPx c = p.desktop.cursorPos();
  // The page's client rectangle on the screen, in pixels.
  const double left = w.Left / kTwipsPerPixel + kFrameLeftPx;
  const double top = (w.Top + kFrameTopTw) / kTwipsPerPixel;
  const bool onPage = c.x >= left && c.x < left + w.Frame5.Width / kTwipsPerPixel && c.y >= top &&
                      c.y < top + w.Frame5.Height / kTwipsPerPixel;
  p.note("typing-resumes", c.x, c.y, onPage ? "on-page" : "off-page");
  if (!onPage) return;
  agreeOnPointer(c);
  // Typing over the page, the user has the pointer where they want it; keys typed into a
  // limits dialog lying over the page are the dialog's, and its close gives the pointer
  // back to the button that opened it.
  if (p.BoundsQueueState != 1) returnArmed_ = false;
}

double Surface::InsertXFor(double pointerX) const {
  return 15 * (pointerX - singleDiv15(p.Form1.Left) - 4);
}

double Surface::InsertYFor(double pointerY) const {
  return intFloor(15 * (pointerY - singleDiv15(p.Form1.Top)) - 505);
}

PointPx Surface::ScreenPointOfPage(double xTw, double yTw) const {
  const MainWindow& w = p.Form1;
  return {static_cast<int>(std::lround(singleDiv15(w.Left) + kFrameLeftPx + xTw / 15)),
          static_cast<int>(std::lround((w.Top + kFrameTopTw + yTw) / kTwipsPerPixel))};
}

void Surface::LastSymbolAtPointer() {
  const double caretHalf = p.Form1.Picture1.Height / 2;
  p.LastSymbolTop = static_cast<float>(InsertYFor(p.PointerY) - caretHalf - 90);
  p.LastSymbolRight = static_cast<float>(InsertXFor(p.PointerX));
}

void Surface::ComputeInsertPoint() {
  p.InsertY = InsertYFor(p.PointerY);
  p.InsertX = InsertXFor(p.PointerX);
}

void Surface::ReadPointerAndInsertPoint() {
  ReadPointer();
  ComputeInsertPoint();
}

// Every reader fills PointerPoint and copies it into its own pair at once, so the
// pollers never change PointerX/PointerY between two steps of an interpreter.
void Surface::readCursorInto(int& x, int& y) {
  const PointPx c = p.desktop.cursorPos();
  p.PointerPoint = {c.x, c.y};
  x = c.x;
  y = c.y;
}

void Surface::ReadDragPoint() { readCursorInto(p.DragPointX, p.DragPointY); }

void Surface::ReadHoverPoint() { readCursorInto(p.HoverPointX, p.HoverPointY); }

void Surface::ReadZonePoint() { readCursorInto(p.ZonePointX, p.ZonePointY); }

void Surface::ReadDispatchPoint() { readCursorInto(p.DispatchPointX, p.DispatchPointY); }

void Surface::ZapomniTuk2() {
  p.PointerRestoreOnly = 1;
  p.ReturnClickPending = 1;
  const PointPx c = p.desktop.cursorPos();
  p.PointerPoint = {c.x, c.y};
  p.SavedPointerX = c.x;
  p.SavedPointerY = c.y;
  ArmPointerReturn();
  // What the button has placed at the insertion point goes there without the pointer: it
  // stays on the button, where the user goes on clicking.
  LeavePointerWithUser();
  ParkKeyboardFocus();
}

void Surface::ParkKeyboardFocus() { p.desktop.setFocus(p.Form1, p.Form1.Command63); }

void Surface::MovePointerToInsertionPoint() {
  SetPointer(pixelForPointer(p.PointerX), pixelForPointer(p.PointerY));
}

}  // namespace kel
