// Window services shared by the program's windows.
#include "app/program.h"
#include "platform/units.h"

namespace kel {

void App::MakeTopmost(Form& f) { p.desktop.makeTopmost(f); }

void App::MakeColorTransparent(Form& f, unsigned colour) { p.desktop.setColourKey(f, colour); }

void App::ReturnToMainWindow() {
  p.desktop.bringToFront(p.Form1);
  // Typing goes on at the insertion point wherever the pointer is: taken there, it would
  // leave the hotkey row under the hand of a user already on the way to the palette.
  p.surface.LeavePointerWithUser();
  p.PendingCode = 1000001;
  p.Form1.Timer6.setEnabled(true);
}

void App::BeginFormDrag(Form& obj, double x, double y) {
  p.FormDragActive = 1;
  p.FormDragX = x + obj.Left;
  p.FormDragY = y + obj.Top;
}

void App::ContinueFormDrag(Form& obj, double x, double y) {
  if (p.FormDragActive != 1) return;
  const double nx = x + obj.Left;
  const double ny = y + obj.Top;
  obj.Left = obj.Left + (nx - p.FormDragX);
  obj.Top = obj.Top + (ny - p.FormDragY);
  p.FormDragX = nx;
  p.FormDragY = ny;
}

void App::KeepOnScreen(Form& f, bool sizable) {
  const RectTw work = p.desktop.workArea();
  if (!(work.width > 0 && work.height > 0)) return;  // a desktop that tells none
  // Along one axis: no larger than the work area when the window may be sized, then its
  // far edge inside, then its near edge (the title bar and the drag strip stay in reach
  // when even the work area is too small).
  auto fit = [sizable](double& pos, double& size, double start, double length) {
    if (sizable && size > length) size = length;
    if (pos + size > start + length) pos = start + length - size;
    if (pos < start) pos = start;
  };
  double left = f.Left, top = f.Top, width = f.Width, height = f.Height;
  fit(left, width, work.left, work.width);
  fit(top, height, work.top, work.height);
  // Only what changes is set: a window that fits keeps its place and size untouched.
  if (left != f.Left) f.Left = left;
  if (top != f.Top) f.Top = top;
  if (width != f.Width) f.Width = width;
  if (height != f.Height) f.Height = height;
}

}  // namespace kel
