"""Keys typed for the formula never work the window's own controls, in the real window
under openbox: sin30= typed on the page shows its value with the angle unit and the
rounding box; "deg" is clicked in the list, then the page, and Up is pressed (it moves the
insertion point); "compute after =" is clicked to untick it, then the page, and "a b" is
typed. The Up moved the insertion point (the pointer) up from the click, and a and b stand
where the page was clicked, the blank between them; the options the program writes when it
is ended (SIGTERM) still hold degrees and the unticked box: the Up did not pick "rad" again
and the blank did not tick the box.

With "tab": rows of a click on the page, then Tab (or Shift+Tab) pressed one to four
times, Space, the arrows and a letter. No key reaches a control of the window: no box
opens (Tab then Space clicked the F8 button), the options line the program started with
is the one it writes at its end (nothing ticked, unticked, picked or bound), and each
row's letter is placed on the page.

Usage: test_controls_focus.py BINARY [tab]"""

import os
import re
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_lib as e2e  # noqa: E402
import e2e_screen as scr  # noqa: E402
import test_pages as pg  # noqa: E402


def main(binary):
    d = e2e.Display(window_manager=True)
    p = e2e.Program(binary, d)
    win, client, start = scr.ready(d, p)
    x, y, _, _ = client
    w = pg.Window(client)
    page = (x + 100, y + 200)
    e2e.click(d, page)
    time.sleep(0.3)
    d.xdotool("type", "--delay", "120", "sin30=")
    # The value is typed behind the sign, and the list of angle units shown above the panel.
    scr.wait_pointer(d, lambda q: q[0] > page[0] + 150, "the value typed behind the sign")
    e2e.settled(d)

    # "deg", the list's second entry (the list stands in the toolbar, 3840 twips in).
    deg = (round(x + w.panel + (3840 + 307) / 15), round(y + (240 + 320) / 15))
    e2e.click(d, deg)
    time.sleep(0.5)
    e2e.click(d, (x + 300, y + 400))
    time.sleep(0.5)
    d.xdotool("key", "Up")
    time.sleep(0.5)
    e2e.check(d.pointer()[0] == x + 300 and y + 400 - 4 < d.pointer()[1] < y + 400,
              "Up after the click at %s left the pointer at %s: it did not reach the page"
              % ((x + 300, y + 400), d.pointer()))

    # "Пресмятане след знак =", in the lower tool frame (6480 twips down the panel).
    check3 = w.in_panel(120, 6480 + 390, 3615, 210)
    e2e.click(d, check3)
    time.sleep(0.5)
    e2e.click(d, (x + 300, y + 450))
    time.sleep(0.3)
    d.xdotool("type", "--delay", "120", "a b")
    time.sleep(1)
    # Where the page was clicked, in page twips: a there, b behind it and the blank.
    placed = {b[0].split('"')[1]: b for b in e2e.placed_boxes(p)
              if re.match(r'^\d+ place \d+ "[ab]" at', b[0])}
    e2e.check(sorted(placed) == ["a", "b"], "a and b were not typed on the page: %s" % placed)
    (a_line, a_left, a_top, a_width, a_height), b_left = placed["a"][:5], placed["b"][1]
    line = 15 * 450
    e2e.check(a_left == 15 * 300 and a_top < line and (not a_height or line < a_top + a_height),
              "a went to (%g, %g), not where the page was clicked (%d, %d): %s"
              % (a_left, a_top, 15 * 300, line, a_line))
    e2e.check(b_left > a_left + a_width, "b went to %g, not behind a and the blank: %s"
              % (b_left, placed["b"][0]))

    p.proc.send_signal(signal.SIGTERM)
    rc = p.wait_exit(10)
    e2e.check(rc == 0, "exit status %s:\n%s" % (rc, p.output()))
    fields = p.options().decode(errors="replace").split("|")
    e2e.check(len(fields) == 9, "the options file holds %r" % p.options())
    e2e.check(fields[7] == "1", "the angle unit went back to radians (options %r): a key "
              "typed on the page after a click on it reached the list" % p.options())
    e2e.check(fields[8] == "0", "\"compute after =\" is ticked again (options %r): the blank "
              "typed on the page after a click on it reached the check box" % p.options())
    e2e.passed("keys typed on the page changed no setting")


# Every setting the options line keeps, none of them the program's default: bindings of
# F8, F9 and F10, Round off, degrees, no computing after "=".
OPTIONS = b"1016|0|1012|0|1013|1|0|1|0"


def shown_windows(d, p):
    """The program's windows that the screen shows."""
    out = d.run(["xdotool", "search", "--onlyvisible", "--pid", str(p.proc.pid)],
                check_rc=False)
    return set(out.decode().split())


def placed_letters(p):
    """The letters the program's account placed, in order."""
    found = []
    for path in p.traces:
        if os.path.exists(path):
            with open(path, encoding="utf-8", errors="replace") as f:
                found += re.findall(r'^\d+ place \d+ "([a-z])" at', f.read(), re.M)
    return found


def tab_keys(binary):
    d = e2e.Display(window_manager=True)
    p = e2e.Program(binary, d, options=OPTIONS)
    win, client, start = scr.ready(d, p)
    x, y, _, _ = client
    # The value of sin30= shows Round and the angle unit beside it, in the focus chain.
    e2e.click(d, (x + 100, y + 200))
    time.sleep(0.3)
    d.xdotool("type", "--delay", "120", "sin30=")
    scr.wait_pointer(d, lambda q: q[0] > x + 195, "the value 0,5 typed behind the sign")
    e2e.settled(d)
    windows = shown_windows(d, p)
    typed = len(placed_letters(p))  # those of sin
    e2e.check(str(win) in windows, "the window %s is not among %s" % (win, windows))
    rows = [("Tab", k) for k in range(1, 5)] + [("shift+Tab", k) for k in range(1, 3)]
    for i, (key, times) in enumerate(rows):
        letter = "abcdef"[i]
        e2e.click(d, (x + 100, y + 260 + 40 * i))
        time.sleep(0.3)
        for _ in range(times):
            d.xdotool("key", key)
            time.sleep(0.1)
        for k in ("space", "Down", "Up", "Right", "Left", "space", letter):
            d.xdotool("key", k)
            time.sleep(0.12)
        e2e.wait_for(lambda: placed_letters(p)[-1:] == [letter], 5,
                     "the %s typed after %s x%d on the page" % (letter, key, times),
                     lambda: "the account placed %s" % (placed_letters(p),))
        e2e.settled(d)
        now = shown_windows(d, p)
        e2e.check(now == windows, "after a click on the page, %s x%d, Space and the arrows "
                  "the program shows the windows %s, not %s: a box opened"
                  % (key, times, sorted(now), sorted(windows)))
    e2e.check(placed_letters(p)[typed:] == list("abcdef"),
              "the letters placed after sin: %s" % (placed_letters(p)[typed:],))

    p.proc.send_signal(signal.SIGTERM)
    rc = p.wait_exit(10)
    e2e.check(rc == 0, "exit status %s:\n%s" % (rc, p.output()))
    e2e.check(p.options() == OPTIONS, "the options line went from %r to %r: a key typed on "
              "the page reached a control of the window" % (OPTIONS, p.options()))
    e2e.passed("Tab, Shift+Tab, Space and the arrows typed on the page reached no control")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[2] == "tab":
        tab_keys(sys.argv[1])
    elif len(sys.argv) == 2:
        main(sys.argv[1])
    else:
        sys.exit(__doc__)
