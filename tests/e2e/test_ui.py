"""The insertion point in the real window, as a user moves it: where it stands after
start-up, the arrow keys, a double click on the page, and the language button with the
captions and colours it switches.

Usage: test_ui.py BINARY CASE, CASE one of start-pointer, arrows, double-click, language."""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_lib as e2e  # noqa: E402
import e2e_screen as scr  # noqa: E402

BLUE = (0, 0, 255)
BLACK = (0, 0, 0)


def outer_corner(client):
    """The window's outer Left and Top in pixels, as the program places it: 4 px of
    border and a 505-twip caption around the client area."""
    x, y, _, _ = client
    return x - 4, y - 505 / 15


def symbol_at(shot, point, what):
    """The one group of ink that a symbol typed at point left there: its left edge at
    the point, its middle on the point's line (the label is centred on it)."""
    px, py = point
    found = shot.groups((px - 12, py - 24, px + 40, py + 24))
    e2e.check(len(found) == 1, "expected one symbol at %s (%s), found %s" % (point, what, found))
    g = found[0]
    e2e.check(px - 1 <= g.x0 <= px + 6 and abs((g.y0 + g.y1) / 2 - py) <= 6,
              "the %s %s does not stand at %s" % (what, g, point))
    return g


def type_symbol(d, key, at):
    """Types one symbol at the insertion point at; waits until it is placed (the pointer
    moves on along the line)."""
    d.xdotool("key", key)
    return scr.wait_pointer(d, lambda q: q[1] == at[1] and q[0] > at[0],
                            "the %s placed at %s" % (key, at))


AB_PLUS_1 = ("a", "b", "plus", "1")


def type_symbols(d, keys, at):
    """Types the keys one symbol after the other from at, each once the one before is
    placed; gives where the pointer then stands."""
    for key in keys:
        at = type_symbol(d, key, at)
    return at


def start_pointer(d, p):
    _, client = p.placed()
    left, top = outer_corner(client)
    # Whole pixels, halves to the even neighbour, as every pointer move of the program.
    expected = (round(left + 90), round(top + 100))
    scr.wait_pointer(d, lambda q: q == expected,
                     "the pointer 90 px right of and 100 px below the window's corner "
                     "(%.2f, %.2f): %s" % (left, top, expected))
    e2e.alive(p)
    e2e.passed("the pointer on the writing position after start-up")


def arrows(d, p):
    _, client, start = scr.ready(d, p)
    # One tap, one step of 2.5 px, the new place taken to the nearest whole pixel, halves
    # to the even neighbour: from an even coordinate 2 px, from an odd one 3 px.
    here = start
    for key, axis in (("Right", 0), ("Down", 1), ("Right", 0), ("Down", 1)):
        want = list(here)
        want[axis] = round(here[axis] + 2.5)
        want = tuple(want)
        # A tap the poll sees once: a key still down at the next poll is, by design, held
        # for two polls and moves the pointer twice.
        d.tap(key)
        scr.wait_pointer(d, lambda q: q != here, "the pointer moved by %s from %s" % (key, here))
        e2e.check(d.pointer() == want, "%s moved the pointer from %s to %s, not to %s"
                  % (key, here, d.pointer(), want))
        e2e.check(e2e.pointer_stays(d, want, 0.15), "after one %s the pointer went on to %s"
                  % (key, d.pointer()))
        here = want
    # Held keys go on moving it, far enough to tell the new place from the old one and to
    # type a symbol clear of the writing position: each is held until it has gone 60 px (a
    # loaded machine steps late), for a few seconds at most.
    for key, axis in (("Right", 0), ("Down", 1)):
        d.xdotool("keydown", key)
        deadline = time.monotonic() + e2e.room(5)
        while d.pointer()[axis] < here[axis] + 60 and time.monotonic() < deadline:
            time.sleep(0.02)
        d.xdotool("keyup", key)
    moved = e2e.wait_for(lambda: (lambda q: q if e2e.pointer_stays(d, q, 0.1) else None)(d.pointer()), 5,
                         "the pointer at rest")
    e2e.check(moved[0] >= here[0] + 30 and moved[1] >= here[1] + 30,
              "held Right and Down took the pointer from %s only to %s" % (here, moved))
    type_symbol(d, "7", moved)
    scr.park(d, client)
    shot = scr.Shot(d, p.folder, "ui_arrows")
    symbol_at(shot, moved, "7 typed after the arrows")
    e2e.check(not shot.groups((start[0] - 12, start[1] - 24, start[0] + 40, start[1] + 24)),
              "ink at the writing position %s, where nothing was typed" % (start,))
    e2e.alive(p)
    e2e.passed("arrow keys move the insertion point")


def mark_column(shot, client):
    """The x of the red writing-position mark in the top border frame."""
    x, y, w, _ = client
    reds = shot.groups((x, y, x + w - 1, y + 18), scr.is_red)
    return [g.x0 for g in reds]


def double_click(d, p):
    _, client, start = scr.ready(d, p)
    x, y, _, _ = client
    # A quick double click (xdotool holds the button 12 ms, as a touchpad's taps can be,
    # shorter than the 50 ms between two looks at the button): the press on the page is
    # where the next symbol goes, and the point becomes the writing position, whose red
    # marks stand in the border frames.
    quick = (x + 300, y + 400)
    d.xdotool("mousemove", str(quick[0]), str(quick[1]), "click", "--repeat", "2", "--delay",
              "80", "1")
    scr.shot_when(d, p.folder, "ui_quick_double_click",
                  lambda s: mark_column(s, client) == [quick[0]],
                  "the writing-position mark at x %d after two 12 ms clicks" % quick[0])
    type_symbol(d, "8", quick)

    # A double click at a person's pace does the same.
    slow = (x + 150, y + 250)
    d.xdotool("mousemove", str(slow[0]), str(slow[1]))

    def mark_moved():
        s = scr.Shot(d, p.folder, "ui_double_click")
        return s if mark_column(s, client) == [slow[0]] else None
    # A program late by more than a press on a loaded machine sees no double click, as a
    # person whose click went unnoticed would: it waits out the 600 ms of the click
    # history and clicks again. A program that never sees it fails every time.
    for attempt in range(1, 4):
        for _ in range(2):
            d.xdotool("mousedown", "1")
            time.sleep(0.1)
            d.xdotool("mouseup", "1")
            time.sleep(0.1)
        deadline = time.monotonic() + e2e.room(2)
        while not mark_moved() and time.monotonic() < deadline:
            time.sleep(0.05)
        if mark_moved() or attempt == 3:
            break
    e2e.wait_for(mark_moved, 5, "the writing-position mark at x %d" % slow[0],
                 lambda: "it is at %s" % mark_column(scr.Shot(d, p.folder, "ui_mark"), client))
    scr.wait_pointer(d, lambda q: q == slow, "the pointer on the double-clicked point %s"
                     % (slow,))
    type_symbol(d, "9", slow)
    scr.park(d, client)
    shot = scr.Shot(d, p.folder, "ui_clicked")
    symbol_at(shot, quick, "8 typed after the quick double click")
    symbol_at(shot, slow, "9 typed after the double click")
    e2e.check(not shot.groups((start[0] - 12, start[1] - 24, start[0] + 40, start[1] + 24)),
              "ink at the first writing position %s, where nothing was typed" % (start,))
    e2e.alive(p)
    e2e.passed("a double click on the page moves the insertion point there")


def words(shot, box):
    """The ink of a caption cut into words at gaps of 3 blank columns or more: for each
    word its columns, each a tuple of grey levels (0 white .. 255 black)."""
    x0, y0, x1, y1 = box
    columns = []
    for x in range(x0, x1 + 1):
        col = tuple(255 - min(shot.rgb(x, y)) for y in range(y0, y1 + 1))
        columns.append(col if max(col) > 60 else None)
    found, word, blank = [], [], 0
    for col in columns + [None] * 3:
        if col is None:
            blank += 1
            if blank == 3 and word:
                found.append(word)
                word = []
        else:
            if word and blank:
                word.extend([(0,) * len(col)] * blank)
            blank = 0
            word.append(col)
    return found


def word_difference(a, b):
    """How far two words' ink differ, per column, at their best alignment (±1 px)."""
    best = None
    for shift in (-1, 0, 1):
        n = max(len(a), len(b) + shift)
        total = 0
        for i in range(n):
            ca = a[i] if i < len(a) else None
            j = i - shift
            cb = b[j] if 0 <= j < len(b) else None
            if ca is None and cb is None:
                continue
            ca = ca or (0,) * len(cb)
            cb = cb or (0,) * len(ca)
            total += sum(abs(u - v) for u, v in zip(ca, cb))
        diff = total / n
        best = diff if best is None else min(best, diff)
    return best


def language(d, p):
    _, client, start = scr.ready(d, p)
    x, y, w, h = client
    # The language button stands at 360, 4680 (1095 x 495 twips) in the panel, whose Left
    # is the window's outer Width less its 4815 twips and whose Top is 120.
    panel_left = e2e.panel_left(client)
    bx, by = x + panel_left + 360 / 15, y + (120 + 4680) / 15
    button = (round(bx), round(by), round(bx + 1095 / 15) - 1, round(by + 495 / 15) - 1)
    caption = (button[0] + 4, button[1] + 4, button[2] - 4, button[3] - 4)
    centre = ((button[0] + button[2]) // 2, (button[1] + button[3]) // 2)
    px = round(x + panel_left)
    # Places that show the backgrounds the language colours: the top border frame, the
    # toolbar between Undo and Open, the panel low down, and the tool frame in it.
    backgrounds = {"top border frame": (x + 300, y + 5), "toolbar": (px + 100, y + 30),
                   "panel": (x + w - 20, y + h - 5), "tool frame": (px + 200, y + 640)}
    # The help text on double clicks (at 120, 4260 in the tool frame, at 0, 6480 in the
    # panel) changes with the language.
    ty = round(y + (120 + 6480 + 4260) / 15)
    help_text = (px + 8, ty, px + 8 + 4575 // 15, ty + 255 // 15)

    before = scr.Shot(d, p.folder, "ui_english")
    for name, point in backgrounds.items():
        e2e.check(before.rgb(*point) == BLACK, "the %s at %s is %s before the switch, not black"
                  % (name, point, before.rgb(*point)))
    old = words(before, caption)
    e2e.check(len(old) == 3, "the button %s shows %d words, not \"En --> BG\""
              % (button, len(old)))

    # The button takes the click; the program then puts the pointer back on the
    # insertion point. The pointer rests on the button first, as a person's does: the
    # page's click detection leaves alone a click that the caret's 50 ms tick has seen
    # over the panel.
    e2e.click(d, centre)
    scr.wait_pointer(d, lambda q: q == start, "the pointer back on the insertion point %s"
                     % (start,))

    def switched():
        s = scr.Shot(d, p.folder, "ui_bulgarian")
        return s if all(s.rgb(*pt) == BLUE for pt in backgrounds.values()) else None
    after = e2e.wait_for(switched, 5, "the blue backgrounds of the Bulgarian interface",
                         lambda: str({n: scr.Shot(d, p.folder, "ui_late").rgb(*pt)
                                      for n, pt in backgrounds.items()}))
    new = words(after, caption)
    e2e.check(len(new) == 3, "the button shows %d words after the switch, not \" BG --> En\""
              % len(new))
    # "En --> BG" became " BG --> En": the same three words, the outer two swapped.
    same = [word_difference(new[0], old[2]), word_difference(new[1], old[1]),
            word_difference(new[2], old[0])]
    crossed = [word_difference(new[0], old[0]), word_difference(new[2], old[2])]
    e2e.check(max(same) * 3 < min(crossed),
              "the button does not read \" BG --> En\": word differences %s, against the old "
              "order %s" % (same, crossed))
    e2e.check(after.region(help_text) != before.region(help_text),
              "the help text %s did not change with the language" % (help_text,))

    # And back: the English captions and the black backgrounds as they were.
    e2e.click(d, centre)
    scr.wait_pointer(d, lambda q: q == start, "the pointer back on the insertion point")

    def back():
        s = scr.Shot(d, p.folder, "ui_english_again")
        return s if all(s.rgb(*pt) == BLACK for pt in backgrounds.values()) else None
    again = e2e.wait_for(back, 5, "the black backgrounds of the English interface")
    e2e.check(again.region(button) == before.region(button),
              "the button does not read \"En --> BG\" again")
    # The help text now reads in English, which neither the design text nor the
    # Bulgarian one is.
    e2e.check(again.region(help_text) not in (before.region(help_text),
                                              after.region(help_text)),
              "the help text %s did not change to English" % (help_text,))
    e2e.alive(p)
    e2e.passed("the language button switches captions and colours")


CASES = {"start-pointer": start_pointer, "arrows": arrows, "double-click": double_click,
         "language": language}

if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        e2e.fail("usage: test_ui.py BINARY " + "|".join(CASES))
    display = e2e.Display()
    CASES[sys.argv[2]](display, e2e.Program(sys.argv[1], display))
