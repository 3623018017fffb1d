"""A Save while an Open is still placing its pages, in the real window under openbox.

twelve.txt holds pages 1 to 12, two letters each (534 bytes). Opened, the confirmation
answered OK, it is placed a page a second; about two seconds later Save is clicked:
- onto-loaded: the Save dialog is given twelve.txt itself;
- onto-other: it is given saved.txt.
The file saved then holds all twelve pages, byte for byte as twelve.txt; a close request
ends the program without asking (every page is in that file), and no recovery file is
left.

Usage: test_save_during_load.py BINARY CASE"""

import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_lib as e2e  # noqa: E402
import e2e_screen as scr  # noqa: E402
import test_pages as pg  # noqa: E402

TWELVE = b"".join(b"%d|%c|%d|900|24|False|" % (page, ord("a") + 2 * (page - 1) + i, 1500 + 300 * i)
                  for page in range(1, 13) for i in range(2))
# The last page is placed eleven seconds after the confirmation: a Save that comes later
# tests nothing.
LOAD_S = 11


def prepare(folder):
    with open(os.path.join(folder, "twelve.txt"), "wb") as f:
        f.write(TWELVE)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def main(binary, case):
    e2e.check(len(TWELVE) == 534, "twelve.txt is %d bytes" % len(TWELVE))
    d = e2e.Display(window_manager=True)
    p = e2e.Program(binary, d, prepare=prepare)
    win, client, start = scr.ready(d, p)
    w = pg.Window(client)
    loaded = os.path.join(p.folder, "twelve.txt")
    target = {"onto-loaded": loaded, "onto-other": os.path.join(p.folder, "saved.txt")}[case]

    e2e.click(d, w.open())
    pg.through_dialog(d, "Open", loaded, "Внимание!")  # the confirmation: OK
    confirmed = time.monotonic()
    pg.restored(d, win, start)
    time.sleep(max(0.0, 2 - (time.monotonic() - confirmed)))
    e2e.click(d, w.save())
    clicked = time.monotonic() - confirmed
    e2e.check(clicked < LOAD_S - 3, "Save was clicked %.1f s after the confirmation, too late "
              "to come while the pages are placed" % clicked)
    pg.through_dialog(d, "Save As", target, "Plavetra")  # the box names the file
    pg.restored(d, win, start)
    saved = read(target)
    e2e.check(saved == TWELVE, "%s holds %d bytes (%d records) after a Save %.1f s into the "
              "load, not the %d of the twelve pages:\n%r"
              % (target, len(saved), saved.count(b"|") // 6, clicked, len(TWELVE), saved))
    # Every page is in the file: the close asks nothing, and nothing is kept for a next start.
    time.sleep(max(0.0, LOAD_S + 1 - (time.monotonic() - confirmed)))
    d.close_request(win)
    rc = p.wait_exit(10)
    e2e.check(rc == 0, "exit status %s:\n%s" % (rc, p.output()))
    e2e.check(read(target) == TWELVE, "%s holds %r after the end" % (target, read(target)))
    recovery = os.path.join(p.folder, "Recovery.txt")
    if os.path.exists(recovery):
        e2e.fail("a recovery file is left: %r" % read(recovery))
    e2e.passed("save during a load: every page saved %.1f s into the load (%s)" % (clicked, case))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
