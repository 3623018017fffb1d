"""Keys typed for the formula never work the window's own controls, in the real window
under openbox: sin30= typed on the page shows its value with the angle unit and the
rounding box; "deg" is clicked in the list, then the page, and Up is pressed (it moves the
insertion point); "compute after =" is clicked to untick it, then the page, and "a b" is
typed. The Up moved the insertion point (the pointer) up from the click, and a and b stand
where the page was clicked, the blank between them; the options the program writes when it
is ended (SIGTERM) still hold degrees and the unticked box: the Up did not pick "rad" again
and the blank did not tick the box.

Usage: test_controls_focus.py BINARY"""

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


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
