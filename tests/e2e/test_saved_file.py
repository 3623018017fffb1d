"""What counts as saved is what the file still holds, in the real windows under openbox.

- other-run-save: two runs, each in a program folder of its own and on a display of its
  own. A types ab+1 and saves it to p.txt; B types c and saves it onto the same p.txt. A's
  pages are now in no file: A's close box asks (Escape: Cancel, the window stays), and a
  SIGTERM then keeps A's page in A's Recovery.txt. B's pages are in p.txt: B's SIGTERM
  leaves no recovery file.
- time-put-back: A types ab+1 and saves it to p.txt; 7 s later one byte of p.txt is changed
  in place and its modification time set back (utime), as a user's tool can. A's pages are
  in no file: A's close box asks, and a SIGTERM then keeps A's page in A's Recovery.txt.

Usage: test_saved_file.py BINARY CASE"""

import os
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_lib as e2e  # noqa: E402
import e2e_screen as scr  # noqa: E402
import test_pages as pg  # noqa: E402
import test_quit as quit_test  # noqa: E402
import test_ui as ui  # noqa: E402

RECOVERY = "Recovery.txt"


def typed_and_saved(d, p, keys, path):
    """The keys typed on page 1 and the pages saved to path through the Save dialog; the
    window back as it was."""
    win, client, start = scr.ready(d, p)
    ui.type_symbols(d, keys, start)
    scr.park(d, client)
    e2e.click(d, pg.Window(client).save())
    pg.through_dialog(d, "Save As", path, "Plavetra")
    pg.restored(d, win, start)
    return win


def asks_and_keeps(d, p, win, mine, shot):
    """The close box asks about the pages (Escape: Cancel, the window stays), and a SIGTERM
    then keeps them in the run's Recovery.txt."""
    d.close_request(win)
    box = quit_test.other_window(d, "Formidrel", win)
    scr.active(d, box, "the close box")
    shots = os.environ.get("KEL_E2E_SHOTS")
    if shots:
        d.screenshot(os.path.join(shots, shot))
    time.sleep(0.3)
    d.xdotool("key", "Escape")  # Cancel
    scr.gone(d, box)
    time.sleep(0.5)
    e2e.alive(p)
    e2e.check(d.map_state(win) == "IsViewable", "the window did not stay after Cancel")
    p.proc.send_signal(signal.SIGTERM)
    rc = p.wait_exit(10)
    e2e.check(rc == 0, "exit status %s:\n%s" % (rc, p.output()))
    kept = e2e.file_bytes(os.path.join(p.folder, RECOVERY))
    e2e.check(kept == mine, "%s holds %r, not the pages %r" % (RECOVERY, kept, mine))


def shared_file():
    """p.txt in a folder of its own, outside every program folder (removed at the end)."""
    shared = tempfile.mkdtemp(prefix="kelvarin-e2e-shared-")
    e2e._folders.append(shared)
    return os.path.join(shared, "p.txt")


def other_run_save(binary):
    path = shared_file()
    da = e2e.Display(window_manager=True)
    a = e2e.Program(binary, da)
    db = e2e.Display(window_manager=True)
    b = e2e.Program(binary, db)
    e2e.check(a.folder != b.folder, "the runs share a program folder")

    win_a = typed_and_saved(da, a, ui.AB_PLUS_1, path)
    mine = e2e.file_bytes(path) or b""
    e2e.check(mine.startswith(b"1|a|") and b"plus.gif" in mine and mine.count(b"|") == 24,
              "A saved %r" % mine)
    typed_and_saved(db, b, ("c",), path)
    theirs = e2e.file_bytes(path) or b""
    e2e.check(theirs.startswith(b"1|c|") and theirs.count(b"|") == 6, "B saved %r" % theirs)

    asks_and_keeps(da, a, win_a, mine, "saved_file_close_box.png")
    e2e.alive(b)
    b.proc.send_signal(signal.SIGTERM)
    rc = b.wait_exit(10)
    e2e.check(rc == 0, "B's exit status %s:\n%s" % (rc, b.output()))
    e2e.check(e2e.file_bytes(os.path.join(b.folder, RECOVERY)) is None,
              "B's pages are in p.txt, yet B left %s" % RECOVERY)
    e2e.check(e2e.file_bytes(path) == theirs,
              "p.txt holds %r after both ends" % e2e.file_bytes(path))
    e2e.passed("saved file: another run's Save onto A's file leaves A's pages asked about "
               "and kept")


def time_put_back(binary):
    path = shared_file()
    d = e2e.Display(window_manager=True)
    p = e2e.Program(binary, d)
    win = typed_and_saved(d, p, ui.AB_PLUS_1, path)
    mine = e2e.file_bytes(path) or b""
    e2e.check(mine.startswith(b"1|a|") and mine.count(b"|") == 24, "saved %r" % mine)
    # Well past the looks that read the file after the Save.
    time.sleep(7)
    before = os.stat(path)
    with open(path, "r+b") as f:
        f.seek(2)
        f.write(b"q")
    os.utime(path, ns=(before.st_atime_ns, before.st_mtime_ns))
    after = os.stat(path)
    e2e.check(after.st_size == before.st_size and after.st_mtime_ns == before.st_mtime_ns,
              "the change kept neither the size nor the time")
    asks_and_keeps(d, p, win, mine, "saved_file_time_put_back.png")
    e2e.passed("saved file: a change whose time was set back leaves the pages asked about "
               "and kept")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    {"other-run-save": other_run_save, "time-put-back": time_put_back}[sys.argv[2]](sys.argv[1])
