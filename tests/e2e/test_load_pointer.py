"""A page file being placed never moves the user's pointer, in the real window under
openbox, so a click during the load reaches what the user aimed at:
- save-rests: twelve.txt (pages 1 to 12) is opened; with the placing under way the pointer
  is moved onto Save and rests there until two seconds after the confirmation, then Save is
  clicked: the Save dialog opens (it is cancelled). Three times in one run.
- page-tap: large.txt holds 9 000 symbols on page 1 and p, q on page 12; while page 1 is
  placed, page 12's button is tapped (xdotool's click, shorter than the program's look at
  the button). Page 12 comes up with the load finished, the pointer still on the button,
  and x typed next goes to page 12's insertion point, the writing position of the start
  (nothing was typed on page 12), not to a symbol the tap was taken to have clicked nor to
  where the pointer was taken.

Usage: test_load_pointer.py BINARY CASE"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_lib as e2e  # noqa: E402
import e2e_screen as scr  # noqa: E402
import test_pages as pg  # noqa: E402
import test_save_during_load as sdl  # noqa: E402

LARGE = b"".join(b"1|m|%d|%d|24|False|" % (600 + 300 * (i % 30), 900 + 450 * (i // 30 % 16))
                 for i in range(9000)) + b"12|p|1500|900|24|False|12|q|1800|900|24|False|"


def prepare(folder):
    sdl.prepare(folder)
    with open(os.path.join(folder, "large.txt"), "wb") as f:
        f.write(LARGE)


def open_file(d, p, w, win, start, name):
    """Opens the file through the dialog and its confirmation; gives the moment of the
    confirmation once the window is back."""
    e2e.click(d, w.open())
    pg.through_dialog(d, "Open", os.path.join(p.folder, name), "Внимание!")
    confirmed = time.monotonic()
    pg.restored(d, win, start)
    return confirmed


def save_rests(d, p, w, win, start):
    save = w.save()
    for attempt in range(3):
        confirmed = open_file(d, p, w, win, start, "twelve.txt")
        d.xdotool("mousemove", str(save[0]), str(save[1]))
        rest = 2 - (time.monotonic() - confirmed)
        e2e.check(rest >= 0.4, "the pointer came onto Save only %.1f s after the confirmation"
                  % (2 - rest))
        time.sleep(rest)
        e2e.check(d.pointer() == save, "try %d: the pointer was moved to %s while it rested "
                  "on Save at %s during the load" % (attempt + 1, d.pointer(), save))
        d.xdotool("click", "1")
        dialog = scr.shown_window(d, "Save As")
        scr.active(d, dialog, "the Save dialog")
        d.xdotool("key", "Escape")
        scr.gone(d, dialog)
        pg.restored(d, win, start)
    e2e.passed("Save clicked two seconds into a load opened its dialog, three times")


def page_tap(d, p, w, win, start, client):
    open_file(d, p, w, win, start, "large.txt")
    button = w.page_button(12)
    d.xdotool("mousemove", str(button[0]), str(button[1]))
    time.sleep(0.2)
    d.xdotool("click", "1")
    pg.page_shown(d, w, 12, timeout=10)
    time.sleep(0.5)
    d.xdotool("key", "x")
    time.sleep(1)
    placed = [b for b in e2e.placed_boxes(p) if re.match(r'^\d+ place \d+ "x" at', b[0])]
    e2e.check(len(placed) == 1, "x was placed %d times: %s" % (len(placed), placed))
    line, left, top, _, height = placed[0][:5]
    # Page 12's insertion point in page twips: 15 a pixel from the client area's corner. A
    # tap taken for a click on the page snapped it to an edge of p or q, or to where the
    # pointer was taken.
    point = (15 * (start[0] - client[0]), 15 * (start[1] - client[1]))
    e2e.check(left == point[0] and top < point[1] and (not height or point[1] < top + height),
              "x went to (%g, %g), not to page 12's insertion point %s: %s"
              % (left, top, point, line))
    e2e.check(d.pointer() == button, "the pointer left page 12's button for %s" % (d.pointer(),))
    e2e.passed("a tap on page 12's button during a load typed x on page 12 where it belongs")


def main(binary, case):
    d = e2e.Display(window_manager=True)
    p = e2e.Program(binary, d, prepare=prepare)
    win, client, start = scr.ready(d, p)
    w = pg.Window(client)
    if case == "page-tap":
        page_tap(d, p, w, win, start, client)
    else:
        save_rests(d, p, w, win, start)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
