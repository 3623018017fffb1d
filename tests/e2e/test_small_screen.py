"""A laptop's screen under a window manager: the window, taller than the screen as made,
starts inside it (moved and sized to the work area), with both help lines at the foot of
its panel on the screen, Down held 3 s leaves the insertion point where the screen shows it
and the x typed there stands wholly on the page, clear of the lower border frame, and the
on-screen keyboard opens whole on the screen, its Paste row included. On a screen the window
fits (1920x1080) it keeps its place, and the x typed after Down held stands wholly on the
page all the same.

Usage: test_small_screen.py BINARY WIDTHxHEIGHT"""

import os
import re
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_lib as e2e  # noqa: E402
import e2e_screen as scr  # noqa: E402

KEYBOARD = "Virtual Keyboard"


def frame_extents(d, win):
    """Left, right, top, bottom of the window manager's frame around the client area."""
    out = d.run(["xprop", "-id", str(win), "_NET_FRAME_EXTENTS"]).decode()
    found = re.findall(r"\d+", out.split("=", 1)[1]) if "=" in out else []
    return tuple(int(v) for v in found) if len(found) == 4 else None


def inside(d, rect, what):
    x, y, w, h = rect
    sw, sh = d.size
    e2e.check(x >= 0 and y >= 0 and x + w <= sw and y + h <= sh,
              "%s at %s is not inside the %dx%d screen" % (what, rect, sw, sh))


def is_white(rgb):
    return min(rgb) > 200


def help_lines(shot, client):
    """The rows (first, last) of the lines of light text at the foot of the panel, in the
    client area: the columns where both help lines begin, left of the page buttons, below
    the fraction hints."""
    x, y, _, h = client
    left = x + e2e.panel_left(client)
    x0, x1 = round(left + 9), round(left + 56)
    lit = [row for row in range(y + (120 + 6480 + 2160) // 15, y + h)
           if shot.points((x0, row, x1, row), lambda rgb: min(rgb) > 160)]
    lines = []
    for row in lit:
        if lines and row - lines[-1][1] <= 1:
            lines[-1][1] = row
        else:
            lines.append([row, row])
    # A text line, whole: more than a rule's few rows, and a dark row below it.
    return [tuple(r) for r in lines if r[1] - r[0] >= 5 and r[1] < y + h - 1]


def main(binary, size):
    sw, sh = (int(v) for v in size.split("x"))
    d = e2e.Display(window_manager=True, size=(sw, sh))
    p = e2e.Program(binary, d)
    win = p.window()
    # The window as made: 751 px of client area 67 px down, with its 4 px lower border.
    fits = 67 + 751 + 4 <= sh
    if fits:
        win, (x, y, w, h) = p.placed()
    else:
        # Where the program puts it: the client area 505 twips below the top of the work
        # area, its right edge 4 px inside the screen's, the rest of the height the page's.
        def placed():
            g = d.geometry(win)
            return g if g[1] == 34 and g[0] + g[2] == sw - 4 else None
        x, y, w, h = e2e.wait_for(placed, 10, "the window moved into the screen",
                                  lambda: "it is at %s" % (d.geometry(win),))
    inside(d, (x, y, w, h), "the client area")
    if not fits:
        e2e.check(y + h >= sh - 8, "the window is %d px high: it does not take the screen's "
                  "height" % h)
    extents = e2e.wait_for(lambda: frame_extents(d, win), 10, "the frame's extents")
    left, right, top, bottom = extents
    e2e.check(y - top >= 0, "the title bar stands above the screen (frame %s)" % (extents,))
    # The pointer on the writing position, 100 px below the window's top.
    start = (x - 4 + 90, y + 66)
    scr.wait_pointer(d, lambda q: q == start, "the pointer on the writing position %s"
                     % (start,), timeout=10)
    e2e.wait_for(lambda: d.cursor() == scr.PAGE_CURSOR, 10, "the start-up's 1 s step")
    # "Copy и пресмятане ..." and "Двоен клик ..." above the lower border frame.
    shot, lines = scr.shot_until(d, p.folder, "small_screen_help_lines",
                                 lambda sh: (lambda f: f if len(f) == 2 else None)(
                                     help_lines(sh, (x, y, w, h))))
    e2e.check(lines, "%d help lines whole on the %dx%d screen, not 2: %s (%s)"
              % (len(help_lines(shot, (x, y, w, h))), sw, sh, help_lines(shot, (x, y, w, h)),
                 shot.path))

    # Down held 3 s: the insertion point stops at the page's lower edge.
    d.xdotool("keydown", "Down")
    time.sleep(3)
    d.xdotool("keyup", "Down")
    at = e2e.wait_for(lambda: (lambda q: q if e2e.pointer_stays(d, q, 0.3) else None)(
        d.pointer()), 5, "the pointer at rest")
    e2e.check(y + h - 80 < at[1] < min(y + h, sh) - 1,
              "Down held took the pointer to %s, not to the page's lower edge above %d"
              % (at, min(y + h, sh) - 1))
    d.xdotool("key", "x")
    scr.wait_pointer(d, lambda q: q[1] == at[1] and q[0] > at[0], "the x placed at %s" % (at,))
    scr.park(d, (x, y, w, h))
    shot = scr.Shot(d, p.folder, "small_screen_down_held")
    # The lower border frame (black, with the red mark of the writing position) begins at
    # the first row below the insertion point that is not the page's white, left of the x.
    column = at[0] - 2
    frame = next((row for row in range(at[1], sh) if not is_white(shot.rgb(column, row))), sh)
    # The whole x above it: its strokes run on under the frame where it is cut, so the row
    # next to the frame shows ink then; whole, it ends clear of the frame.
    ink = shot.points((at[0] - 1, at[1] - 40, at[0] + 40, frame - 1))
    e2e.check(ink, "no x to be seen above the lower frame (row %d) at %s on the %dx%d screen "
              "(%s)" % (frame, at, sw, sh, shot.path))
    lowest = max(q[1] for q in ink)
    e2e.check(lowest < frame - 1, "the x at %s runs on under the lower frame: its ink reaches "
              "row %d, the frame begins at row %d on the %dx%d screen (%s)"
              % (at, lowest, frame, sw, sh, shot.path))
    # Its whole box as the account has it, on the page the screen shows.
    placed = [b for b in e2e.placed_boxes(p) if re.match(r'^\d+ place \d+ "x" at', b[0])]
    e2e.check(len(placed) == 1, "the account placed %d x: %s" % (len(placed), placed))
    line, box_left, box_top, box_width, box_height = placed[0][:5]
    box = (x + e2e.pixel_of(box_left), y + e2e.pixel_of(box_top),
           x + e2e.pixel_of(box_left + box_width), y + e2e.pixel_of(box_top + box_height))
    e2e.check(y < box[1] and box[3] <= frame and box[0] <= min(q[0] for q in ink),
              "the x's box %s (%s) is not on the page above the lower frame at row %d"
              % (box, line, frame))

    # The on-screen keyboard, opened by its button, whole on the screen.
    button = e2e.panel_point((x, y, w, h), 960, 6480, 2895, 375)
    e2e.click(d, button)
    kwin = scr.shown_window(d, KEYBOARD)
    kbd = e2e.wait_for(lambda: (lambda g: g if g[2] > 1 else None)(d.geometry(kwin)), 10,
                       "the keyboard's size")
    inside(d, kbd, "the on-screen keyboard")
    e2e.alive(p)
    e2e.passed("the window and the keyboard inside a %dx%d screen" % (sw, sh))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
