// The layout pass of the main window, on every resize event.
#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "app/program.h"
#include "platform/steps.h"
#include "platform/units.h"

namespace kel {

namespace {

// A size that would come out negative cannot be applied; the step is skipped.
template <class Field>
void setSize(Field& field, double value) {
  if (value >= 0) field = value;
}

// The lower tool frame's rows in a window lower than it was made: the window's shortfall
// is taken from the gaps between the rows, each gap giving the same share of itself, so
// that the last row (the second help line) keeps its place above the lower border frame,
// which follows the window's height as the page does. The first row stays; a window so
// low that every gap closes leaves the rest cut. Whole pixels, so no row comes nearer the
// one above it than touching.
void placeLowerRows(MainWindow& w) {
  const std::vector<MainWindow::LowerRow>& rows = w.lowerRows;
  double gaps = 0;
  for (size_t k = 1; k < rows.size(); ++k) gaps += std::max(0.0, rows[k].top - rows[k - 1].bottom);
  const double shortfall = std::max(0.0, w.madeHeight - w.Height);
  const double share = gaps > 0 ? std::min(1.0, shortfall / gaps) : 0;
  double closed = 0;
  for (size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) closed += std::max(0.0, rows[k].top - rows[k - 1].bottom);
    const double up = std::floor(share * closed / kTwipsPerPixel + 0.5) * kTwipsPerPixel;
    for (const MainWindow::MadePlace& m : rows[k].places) {
      if (m.control->Kind == ControlKind::Line) {
        auto& l = static_cast<Line&>(*m.control);
        l.Y1 = m.top - up;
        l.Y2 = m.bottom - up;
      } else {
        m.control->Top = m.top - up;
      }
    }
  }
}

}  // namespace

void App::Form_Resize() {
  MainWindow& w = p.Form1;
  skipOnFailure([&] { w.Frame6.Left = w.Width - w.Frame6.Width; });
  skipOnFailure([&] { setSize(w.Frame5.Width, w.Width - w.Frame6.Width); });
  skipOnFailure([&] { setSize(w.Frame5.Height, w.Height - 500); });
  if (w.State == WindowState::Minimized) {
    skipOnFailure([&] { Spirane(); });
    skipOnFailure([&] { p.palette.indicator.Hide(); });  // the key indicator
    if (p.Form8Shown == 1) skipOnFailure([&] { p.palette.HideForm8(); });
    return;
  }
  skipOnFailure([&] {
    w.Shape2.Left = p.MarkInsertX;
    w.Shape3.Left = w.Shape2.Left;
  });
  double dx = 0;
  skipOnFailure([&] {
    const float markX = p.MarkInsertX / 15.0f + 4.0f + static_cast<float>(w.Left) / 15.0f;
    dx = static_cast<double>(p.MarkPointerX) - markX;
    p.MarkPointerX = markX;
  });
  // The pointer and the writing position follow the window's vertical move once, as
  // they follow its horizontal move.
  double dy = 0;
  skipOnFailure([&] {
    dy = (static_cast<double>(static_cast<float>(w.Top)) - p.LastWindowTop) / 15.0;
    p.MarkPointerY = static_cast<float>(p.MarkPointerY + dy);
  });
  skipOnFailure([&] {
    p.surface.SetPointer(pixelForPointer(p.PointerX - dx), pixelForPointer(p.PointerY + dy));
    p.PointerX -= dx;
    p.PointerY += dy;
  });
  skipOnFailure([&] {
    w.Picture1.Top = p.surface.InsertYFor(p.PointerY);
    w.Picture1.Left = p.surface.InsertXFor(p.PointerX) - 30;
  });
  p.LastWindowTop = static_cast<float>(w.Top);
  skipOnFailure([&] { p.surface.Liniata(); });
  skipOnFailure([&] { w.Frame8.Left = w.Frame6.Left; });
  skipOnFailure([&] {
    p.UserStopped = 0;
    Startirane();
  });
  skipOnFailure([&] {
    w.Label17.Left = 0;
    w.Label17.Top = 0;
    setSize(w.Label17.Width, w.Width);
    w.Label18.Left = 0;
    setSize(w.Label18.Width, w.Width);
    w.Label18.Top = w.Frame5.Height - w.Label18.Height - 10;
    w.Label19.Top = 0;
    w.Label19.Left = 0;
    setSize(w.Label19.Height, w.Frame5.Height);
    w.label20.Top = 0;
    w.label20.Left = w.Width - w.label20.Width - 70;
    setSize(w.label20.Height, w.Frame5.Height);
  });
  skipOnFailure([&] { placeLowerRows(w); });
  if (p.Form8Shown == 1) skipOnFailure([&] { p.palette.ShowForm8(); });
}

void App::Form_Move() {
  MainWindow& w = p.Form1;
  if (w.State == WindowState::Minimized) return;
  // The writing position, the insertion point and the points kept for the fraction, the
  // limits and the pointer return are places on the page (or the panel): they move with
  // the window, by the shift the layout pass would give them. The real pointer is left
  // where it is (the user may be holding it on the title bar); the next placement puts
  // it on the insertion point, if the user has not moved it meanwhile.
  const float markX = p.MarkInsertX / 15.0f + 4.0f + static_cast<float>(w.Left) / 15.0f;
  const double dx = static_cast<double>(markX) - static_cast<double>(p.MarkPointerX);
  const double dy = (static_cast<double>(static_cast<float>(w.Top)) - p.LastWindowTop) / 15.0;
  if (dx == 0 && dy == 0) return;
  p.MarkPointerX = markX;
  p.MarkPointerY = static_cast<float>(p.MarkPointerY + dy);
  p.LastWindowTop = static_cast<float>(w.Top);
  p.PointerX += dx;
  p.PointerY += dy;
  p.BarStartPointerX += dx;
  p.BarStartPointerY += dy;
  p.BarEndPointerX += dx;
  p.BarEndPointerY += dy;
  p.BoundsAnchorX += dx;
  p.BoundsAnchorY += dy;
  p.SavedPointerX = pixelForPointer(p.SavedPointerX + dx);
  p.SavedPointerY = pixelForPointer(p.SavedPointerY + dy);
  p.surface.ShiftHeldPointer(dx, dy);
}

}  // namespace kel
