#!/usr/bin/env python3
"""Measures, on Xvfb, how long a typed key takes to reach the page: from the key's release
to the pointer standing past the new symbol, for 200 taps of "x" (each held 30 ms, as a
quick typist does), with the pointer polled by XQueryPointer in a tight loop.

    python3 tools/measure_typing.py build/release/kelvarin [--symbols N]

With --symbols, the page is filled first (as tools/measure_desktop.py --table does: lines
of 30 from the writing position, 61 px apart, passes of 11 lines typed over each other) so
that the taps bring it to N symbols (N at most 10 000, what the page holds; below 200 the
taps alone bring it to 200).

The taps go where the fill leaves no ink: rows of 30, each halfway below one of the fill's
first seven lines, reached with the arrow keys (a click there would snap to a line's symbols),
one Enter between two rows. Before the timing the script checks that the insertion point
stands there and that those rows show no ink; after it, that every tap drew its symbol
there. A tap that drew nothing, or a place that was not bare, fails the run: its figures
would be those of something else.

Not a test: it prints numbers. Standard library only (ctypes for Xlib and XTest, which
is what xdotool sends too).
"""

import argparse
import ctypes
import os
import random
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_lib as e2e  # noqa: E402
import measure_desktop  # noqa: E402

TAPS = 200
HOLD_S = 0.03
MOST_SYMBOLS = 10000
# Rows of taps as long as the fill's lines; the first row half a line below the fill's
# first, so that each row's ink (6 px above a row's y to 10 px below) stands clear of the
# fill's lines above and below it.
ROW_TAPS = measure_desktop.LINE_SYMBOLS
ROW_OFFSET_PX = 30
INK_ABOVE_PX, INK_BELOW_PX = 8, 12  # the band of a row looked at for ink
# Between taps: the symbol before is placed and the pointer still. Drawn at random, so the
# releases fall at every phase of the program's 20 ms and 50 ms timers.
GAP_S = (0.2, 0.3)


class X:
    def __init__(self, display_name):
        self.x = ctypes.CDLL("libX11.so.6")
        self.t = ctypes.CDLL("libXtst.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XStringToKeysym.restype = ctypes.c_ulong
        self.x.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + \
            [ctypes.POINTER(ctypes.c_ulong)] * 2 + [ctypes.POINTER(ctypes.c_int)] * 4 + \
            [ctypes.POINTER(ctypes.c_uint)]
        self.t.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                             ctypes.c_ulong]
        self.dpy = self.x.XOpenDisplay(display_name.encode())
        e2e.check(self.dpy, "cannot open " + display_name)
        self.root = self.x.XDefaultRootWindow(self.dpy)
        self._w = [ctypes.c_ulong(), ctypes.c_ulong()]
        self._i = [ctypes.c_int() for _ in range(4)]
        self._m = ctypes.c_uint()

    def keycode(self, name):
        return self.x.XKeysymToKeycode(self.dpy, self.x.XStringToKeysym(name.encode()))

    def key(self, keycode, down):
        self.t.XTestFakeKeyEvent(self.dpy, keycode, 1 if down else 0, 0)
        self.x.XSync(self.dpy, 0)  # the server has it when this returns

    def pointer_x(self):
        self.x.XQueryPointer(self.dpy, self.root, ctypes.byref(self._w[0]),
                             ctypes.byref(self._w[1]), ctypes.byref(self._i[0]),
                             ctypes.byref(self._i[1]), ctypes.byref(self._i[2]),
                             ctypes.byref(self._i[3]), ctypes.byref(self._m))
        return self._i[0].value


def dark(rgb, x, y):
    """Ink: black or grey, not the red of the writing position's marks."""
    i = 3 * (y * e2e.SCREEN_W + x)
    return max(rgb[i:i + 3]) < 128


def ink_in(rgb, left, right, top, bottom):
    """Whether any pixel from left to right (inclusive) is dark in the band of a row whose y
    is top to bottom."""
    return any(dark(rgb, x, y) for y in range(top - INK_ABOVE_PX, bottom + INK_BELOW_PX + 1)
               for x in range(left, right + 1))


def main(binary, symbols):
    d = e2e.Display()
    p = e2e.Program(binary, d)
    win = p.window()
    x, _, _, _ = e2e.wait_for(lambda: (lambda g: g if g[1] == 67 else None)(d.geometry(win)),
                              10, "the window placed")
    start = (x - 4 + 90, 133)
    e2e.wait_for(lambda: d.pointer() == start, 10, "the pointer on the writing position")
    time.sleep(1.2)
    fill = max(0, symbols - TAPS)
    origin = start
    if fill:
        t0 = time.monotonic()
        measure_desktop.fill_page(d, start, fill)
        print("(typed %d symbols in %.0f s, each seen placed)" % (fill, time.monotonic() - t0),
              flush=True)
        # Back to the fill's first line, the writing position there: a double click just
        # left of where it began snaps to the left edge of a symbol of that line (past some
        # twenty passes the fill's own double clicks no longer snap back to its start, and
        # its later passes begin further left).
        d.xdotool("mousemove", str(start[0] - 4), str(start[1]), "sleep", "0.3", "click",
                  "--repeat", "2", "--delay", "80", "1")
        origin = measure_desktop.pointer_stable(d)
        e2e.check(origin[1] == start[1] and abs(origin[0] - start[0]) <= 40,
                  "the insertion point went to %s, not to the fill's first line near %s"
                  % (origin, start))
        time.sleep(1.2)
    # Down to halfway between two lines, a step of a few pixels a tap (a key held longer
    # than a poll would move it again at every poll).
    first = origin
    for _ in range(2 * ROW_OFFSET_PX):
        if first[1] - origin[1] >= ROW_OFFSET_PX:
            break
        d.tap("Down")
        first = measure_desktop.pointer_stable(d, 0.15)
    e2e.check(first[0] == origin[0] and 0 <= first[1] - origin[1] - ROW_OFFSET_PX <= 3,
              "the arrow keys took the insertion point to %s, not %d px below %s"
              % (first, ROW_OFFSET_PX, origin))
    # Where the rows will stand (a line is 61 px in twips: the pixel an Enter comes to may be
    # one off), looked at before the first tap. The caret stands at the insertion point and
    # its two pixels left of it, which are not looked at.
    def row_y(r):
        return first[1] + r * measure_desktop.LINE_PX

    rows = (TAPS + ROW_TAPS - 1) // ROW_TAPS
    right = first[0] + ROW_TAPS * measure_desktop.SYMBOL_PX - 1
    before = d.screen_rgb()
    inked = [row_y(r) for r in range(rows)
             if ink_in(before, first[0] + 1, right, row_y(r) - 1, row_y(r) + 1)]
    e2e.check(not inked, "the taps' rows at y %s are not bare: the fill left ink there"
              % ", ".join(map(str, inked)))

    xs = X(d.name)
    kc = xs.keycode("x")
    ret = xs.keycode("Return")
    latencies = []
    cells = []  # (left, right, y) of each tap's symbol
    rng = random.Random(1)
    y = first[1]
    for i in range(TAPS):
        if i and i % ROW_TAPS == 0:
            xs.key(ret, True)
            time.sleep(HOLD_S)
            xs.key(ret, False)
            at = measure_desktop.pointer_stable(d)
            want = (first[0], row_y(i // ROW_TAPS))
            e2e.check(at[0] == want[0] and abs(at[1] - want[1]) <= 1,
                      "Enter took the insertion point to %s, not %s" % (at, want))
            y = at[1]
            time.sleep(rng.uniform(*GAP_S))
        left = xs.pointer_x()
        xs.key(kc, True)
        time.sleep(HOLD_S)
        xs.key(kc, False)
        released = time.monotonic()
        deadline = released + 2
        while True:
            now_x = xs.pointer_x()
            if now_x > left:
                break
            e2e.check(time.monotonic() < deadline, "the key was not placed within 2 s")
        latencies.append((time.monotonic() - released) * 1000)
        cells.append((left, now_x, y))
        time.sleep(rng.uniform(*GAP_S))

    # Each symbol's own pixels, short of the caret's two at either end.
    after = d.screen_rgb()
    bare = [i + 1 for i, (l, r, y) in enumerate(cells) if not ink_in(after, l + 2, r - 4, y, y)]
    print("taps with ink at a bare place: %d of %d" % (TAPS - len(bare), TAPS))
    e2e.check(not bare, "taps %s drew nothing: the figures would not be those of typing"
              % ", ".join(map(str, bare)))
    latencies.sort()
    print("key release to pointer past the symbol, %d symbols on the page after, %d taps: "
          "median %.1f ms, min %.1f, max %.1f"
          % (fill + TAPS, TAPS, statistics.median(latencies), latencies[0], latencies[-1]))
    print("  all: " + ", ".join("%.0f" % v for v in latencies))


if __name__ == "__main__":
    ap = argparse.ArgumentParser()
    ap.add_argument("binary", nargs="?", default="build/release/kelvarin")
    ap.add_argument("--symbols", type=int, default=0)
    a = ap.parse_args()
    if not 0 <= a.symbols <= MOST_SYMBOLS:
        ap.error("--symbols is 0 to %d, what the page holds" % MOST_SYMBOLS)
    main(a.binary, a.symbols)
