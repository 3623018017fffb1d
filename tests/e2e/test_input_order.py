"""What the user does goes into the formula in the order it was done, in the real window
under openbox, as the program's account of the input shows where each symbol went:
- palette-key: 20 rows: a click on the page, then beta on the palette pressed for 60 ms
  and W tapped 70 ms after the press, 10 ms after the release (the dispatch of beta comes
  50 ms after the click): every row holds beta, then w.
- key-before-click: a typed on the page; with the pointer resting on the palette, the
  program is held up (SIGSTOP), b is typed and the page pressed further down, the program
  goes on (SIGCONT), the button is let go and c typed: b stands right behind a, and c where
  the page was clicked.

Usage: test_input_order.py BINARY CASE"""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_lib as e2e  # noqa: E402
import e2e_screen as scr  # noqa: E402

BETA = (1560, 2280)  # Command29, in the panel's twips


def palette_key(d, p, client):
    x, y, _, _ = client
    beta = e2e.panel_point(client, *BETA)
    rows = 20
    for row in range(rows):
        e2e.click(d, (x + 80, y + 40 + 30 * row))
        time.sleep(0.3)
        d.xdotool("mousemove", str(beta[0]), str(beta[1]), "sleep", "0.2", "mousedown", "1",
                  "sleep", "0.06", "mouseup", "1", "sleep", "0.01", "key", "--delay", "12", "w")
        time.sleep(0.6)
    time.sleep(0.5)
    placed = [what for _, what, _, _ in e2e.placements(p)]
    e2e.check(len(placed) == 2 * rows, "%d symbols placed, not %d: %s"
              % (len(placed), 2 * rows, placed))
    wrong = [k for k in range(rows) if placed[2 * k] == '"w"' or placed[2 * k + 1] != '"w"']
    e2e.check(not wrong, "rows %s hold w before beta: %s" % ([k + 1 for k in wrong], placed))
    e2e.passed("%d of %d keys typed 70 ms after a palette press follow its symbol"
               % (rows, rows))


def key_before_click(d, p, client):
    x, y, _, _ = client
    start = (x + 100, y + 100)
    e2e.click(d, start)
    time.sleep(0.3)
    d.xdotool("key", "a")
    time.sleep(0.5)
    beta = e2e.panel_point(client, *BETA)
    d.xdotool("mousemove", str(beta[0]), str(beta[1]))
    time.sleep(0.3)
    clicked = (x + 300, y + 400)
    p.proc.send_signal(signal.SIGSTOP)
    try:
        d.xdotool("key", "b")
        d.xdotool("mousemove", str(clicked[0]), str(clicked[1]), "sleep", "0.05", "mousedown",
                  "1")
        time.sleep(0.1)
    finally:
        p.proc.send_signal(signal.SIGCONT)
    time.sleep(0.3)
    d.xdotool("mouseup", "1")
    time.sleep(0.5)
    d.xdotool("key", "c")
    time.sleep(0.5)
    placed = e2e.placements(p)
    e2e.check([what for _, what, _, _ in placed] == ['"a"', '"b"', '"c"'],
              "placed: %s" % (placed,))
    (_, _, a_left, a_top), (_, _, b_left, b_top), (_, _, c_left, _) = placed
    e2e.check(a_left < b_left < a_left + 600 and abs(b_top - a_top) < 30,
              "b went to (%g, %g), not behind a at (%g, %g)" % (b_left, b_top, a_left, a_top))
    # The page's twips under a screen point: 15 per pixel from the client area's corner.
    e2e.check(c_left == 15 * (clicked[0] - x), "c went to %g twips, not where the page was "
              "clicked (%d)" % (c_left, 15 * (clicked[0] - x)))
    e2e.passed("a key typed before a click on the page, the program held up, went behind "
               "the symbol before it, and the click set the insertion point after it")


def main(binary, case):
    d = e2e.Display(window_manager=True)
    p = e2e.Program(binary, d)
    win, client, start = scr.ready(d, p)
    {"palette-key": palette_key, "key-before-click": key_before_click}[case](d, p, client)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
