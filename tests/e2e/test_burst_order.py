"""What a key starts comes before the keys and clicks after it, however fast they come, in
the real window under openbox, as the program's account of the input shows where each
symbol went:
- key-rows: 20 rows of x, + (with Shift), Insert, 1, Page Down, 2, Home and 20 rows of x,
  Esc, 2, + (with Shift), b, a key pressed every 40 ms and each let go only after the next
  is down, as a fast typist's keys overlap: every row stands as the same row typed slowly
  does, the 1 in the numerator above the bar, the 2 under it, the 2 raised and the + and
  the b back on the line.
- undo-keys: 10 rows: abc typed; with the pointer on Undo, a click, x 50 ms later, a
  click 50 ms after it and y 50 ms after that: abc, ab, abx, ab, aby, the x and the y
  where the c was.

Usage: test_burst_order.py BINARY CASE"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_lib as e2e  # noqa: E402
import e2e_screen as scr  # noqa: E402

GAP = 0.04

FRACTION_ROW = ["x", "+", "Insert", "1", "Next", "2", "Home"]
INDEX_ROW = ["x", "Escape", "2", "+", "b"]


def overlapping(keys, gap):
    """Key events for keys pressed `gap` s apart, each let go 1.5 gaps after its press
    (after the next one went down); "+" is Shift and "=", Shift down just before the key and
    up while it is held."""
    events = []
    for i, key in enumerate(keys):
        at = 0.005 + i * gap
        if key == "+":
            events += [(at - 0.004, "Shift_L", True), (at + gap / 2, "Shift_L", False)]
            key = "equal"
        events += [(at, key, True), (at + 1.5 * gap, key, False)]
    return sorted(events, key=lambda e: e[0])


def row_shape(placed):
    """A row as kinds and tops against its first symbol's top: what the row looks like
    wherever it was typed."""
    top0 = placed[0][3]
    return [(what, top - top0) for _, what, _, top in placed]


def same_shape(a, b):
    return len(a) == len(b) and all(
        wa == wb and abs(ta - tb) <= 15 for (wa, ta), (wb, tb) in zip(a, b))


def key_rows(d, p, client):
    x, y, _, _ = client
    rows = 20
    # Four columns of 11 rows; a slow row of each kind first shows what each row must look
    # like.
    starts = [(x + 60 + 150 * (r // 11), y + 90 + 52 * (r % 11)) for r in range(2 * rows + 2)]
    kinds = [FRACTION_ROW, INDEX_ROW] * (rows + 1)
    shapes = []
    for r, (start, keys) in enumerate(zip(starts, kinds)):
        before = len(e2e.placements(p))
        e2e.click(d, start)
        time.sleep(0.3)
        d.timed(overlapping(keys, 0.3 if r < 2 else GAP))
        time.sleep(1.0)
        shapes.append(row_shape(e2e.placements(p)[before:]))
    e2e.alive(p)
    wrong = [(r - 1, "fraction" if r % 2 == 0 else "index", shapes[r])
             for r in range(2, len(shapes)) if not same_shape(shapes[r], shapes[r % 2])]
    e2e.check(shapes[0][3][1] < -150 and shapes[0][4][1] > 150,
              "the slow fraction row has no numerator above and denominator below its bar: "
              "%s" % (shapes[0],))
    e2e.check(shapes[1][1][1] < -30 and abs(shapes[1][3][1]) <= 15,
              "the slow index row has no raised 2 and b on the line: %s" % (shapes[1],))
    e2e.check(not wrong, "%d of %d rows typed %d ms a key differ from the slow ones (%s, %s): "
              "%s" % (len(wrong), 2 * rows, GAP * 1000, shapes[0], shapes[1], wrong[:4]))
    e2e.passed("%d of %d rows typed %d ms a key with the keys overlapping stand as typed "
               "slowly" % (2 * rows, 2 * rows, GAP * 1000))


def undo_keys(d, p, client):
    x, y, w, _ = client
    undo = (round(x + ((w + 8) * 15 - 4815) / 15 + 427 / 15), round(y + (240 + 247) / 15))
    rows = 10
    wrong = []
    for row in range(rows):
        start = (x + 60 + 300 * (row // 5), y + 90 + 60 * (row % 5))
        before = len(e2e.placements(p))
        e2e.click(d, start)
        time.sleep(0.3)
        d.xdotool("type", "--delay", "120", "abc")
        time.sleep(0.5)
        d.xdotool("mousemove", str(undo[0]), str(undo[1]))
        time.sleep(1.6)  # the Undo button shows once the last letter is kept
        d.timed([(0, "button1", True), (0.008, "button1", False), (0.05, "x", True),
                 (0.062, "x", False), (0.1, "button1", True), (0.108, "button1", False),
                 (0.15, "y", True), (0.162, "y", False)])
        time.sleep(1.0)
        placed = e2e.placements(p)[before:]
        what = [w for _, w, _, _ in placed]
        lefts = [left for _, _, left, _ in placed]
        if what != ['"a"', '"b"', '"c"', '"x"', '"y"'] or abs(lefts[3] - lefts[2]) > 15 or \
                abs(lefts[4] - lefts[2]) > 15:
            wrong.append((row + 1, placed))
    e2e.alive(p)
    e2e.check(not wrong, "%d of %d rows do not read aby (x and y where the c was): %s"
              % (len(wrong), rows, wrong[:3]))
    e2e.passed("%d of %d rows of abc, Undo, x, Undo, y 50 ms apart read aby" % (rows, rows))


def main(binary, case):
    d = e2e.Display(window_manager=True)
    p = e2e.Program(binary, d)
    win, client, start = scr.ready(d, p)
    {"key-rows": key_rows, "undo-keys": undo_keys}[case](d, p, client)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
