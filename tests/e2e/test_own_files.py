"""A save onto the program's own recovery file, in the real window under a window manager:
the save is refused in the failed save's box (its warning sign, not the information sign of
a save that was written), and the file and the pages stay.

- save-onto-recovery: ab+1 typed; once Recovery.txt has appeared beside the binary, Save
  is given its full path. Seconds later the file holds what it held; after a SIGTERM it
  holds the page, and the next start offers it.
- save-onto-offered: a Recovery.txt of pages 1 and 3 is there at the start, loaded from its
  offer (Return); Save is given the path the offer showed. The file keeps both pages, also
  after a SIGTERM, and the next start offers it again.
- two-folders: two runs in two folders, A under openbox and B on a display of its own, ab+1
  typed in each. A's Save onto B's Recovery.txt and onto B's Options.txt (not there yet) is
  refused, and B's files stay as they were. Then another program puts A's pages at B's
  Recovery.txt and a page file at B's Options.txt: B's next write keeps its pages beside
  them (Recovery-2.txt, with the 2 typed since), and B's end leaves the page file at
  Options.txt. A's SIGTERM keeps its page in its own Recovery.txt.

Usage: test_own_files.py BINARY CASE"""

import os
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_lib as e2e  # noqa: E402
import e2e_screen as scr  # noqa: E402
import test_pages as pg  # noqa: E402
import test_recovery as rec  # noqa: E402
import test_ui as ui  # noqa: E402

RECOVERY = rec.RECOVERY
# Past the seconds in which a file taken for saved would be removed, or written again.
SETTLE_S = 7


def is_yellow(rgb):
    r, g, b = rgb
    return r >= 200 and g >= 200 and b < 100


def save_refused(d, p, win, client, start, path):
    """Save, the dialog given this path: the box that follows is the failed save's, whose
    icon is the warning sign (yellow); answered, the window comes back."""
    e2e.click(d, pg.Window(client).save())
    dialog = scr.shown_window(d, "Save As")
    scr.active(d, dialog, "the dialog Save As")
    time.sleep(0.5)
    d.xdotool("type", "--delay", "20", path)
    time.sleep(0.3)
    d.xdotool("key", "Return")
    box = scr.shown_window(d, "Plavetra")
    scr.active(d, box, "the box after the save")
    x, y, _, _ = d.geometry(box)
    shot = scr.shot_when(d, p.folder, "own_files_box",
                         lambda s: len(s.points((x + 4, y + 4, x + 52, y + 52), is_yellow)) > 100,
                         "the failed save's box (its warning sign) after a save onto %s" % path)
    time.sleep(0.3)
    d.xdotool("key", "Return")
    scr.gone(d, box)
    pg.restored(d, win, start)
    return shot


def put_as_another_program(path, content):
    """Written whole beside the name and renamed onto it, as an editor saves."""
    with open(path + ".part", "wb") as f:
        f.write(content)
    os.replace(path + ".part", path)


def two_folders(binary):
    d = e2e.Display(window_manager=True)
    d_b = e2e.Display()
    b = e2e.Program(binary, d_b)
    _, _, start_b = scr.ready(d_b, b)
    at_b = ui.type_symbols(d_b, ui.AB_PLUS_1, start_b)
    a = e2e.Program(binary, d)
    win, client, start = scr.ready(d, a)
    ui.type_symbols(d, ui.AB_PLUS_1, start)
    b_recovery = os.path.join(b.folder, RECOVERY)
    b_options = os.path.join(b.folder, "Options.txt")
    e2e.wait_for(lambda: rec.recovery_bytes(b), 15, "%s in B's folder" % RECOVERY)
    e2e.wait_for(lambda: rec.recovery_bytes(a), 15, "%s in A's folder" % RECOVERY)
    kept_a, kept_b = rec.recovery_bytes(a), rec.recovery_bytes(b)

    for path in (b_recovery, b_options):
        save_refused(d, a, win, client, start, path)
    time.sleep(SETTLE_S)
    e2e.alive(a)
    e2e.alive(b)
    e2e.check(rec.recovery_bytes(b) == kept_b, "B's %s holds %r after A's saves, not %r"
              % (RECOVERY, rec.recovery_bytes(b), kept_b))
    e2e.check(e2e.file_bytes(b_options) is None,
              "B's Options.txt holds %r" % e2e.file_bytes(b_options))
    e2e.check(rec.recovery_bytes(a) == kept_a, "A's %s holds %r after its refused saves"
              % (RECOVERY, rec.recovery_bytes(a)))

    # Another program writes at B's names: B writes over neither.
    put_as_another_program(b_recovery, kept_a)
    put_as_another_program(b_options, rec.LEFT)
    ui.type_symbol(d_b, "2", at_b)
    beside = os.path.join(b.folder, "Recovery-2.txt")
    e2e.wait_for(lambda: (e2e.file_bytes(beside) or b"").count(b"|") == 30, 15,
                 "B's pages, with the 2, in Recovery-2.txt",
                 lambda: "it holds %r; Recovery.txt %r"
                 % (e2e.file_bytes(beside), e2e.file_bytes(b_recovery)))
    e2e.check(e2e.file_bytes(b_recovery) == kept_a, "B's Recovery.txt holds %r, not what the other "
              "program put there" % e2e.file_bytes(b_recovery))
    b.proc.send_signal(signal.SIGTERM)
    e2e.check(b.wait_exit(10) == 0, "B did not end cleanly:\n" + b.output())
    e2e.check(e2e.file_bytes(b_options) == rec.LEFT, "B's end wrote %r over the page file at its "
              "Options.txt" % e2e.file_bytes(b_options))
    e2e.check(e2e.file_bytes(b_recovery) == kept_a, "B's Recovery.txt holds %r after its end"
              % e2e.file_bytes(b_recovery))
    after_b = e2e.file_bytes(beside) or b""
    e2e.check(after_b.startswith(kept_b) and after_b.count(b"|") == 30,
              "B's Recovery-2.txt holds %r after its end" % after_b)

    a.proc.send_signal(signal.SIGTERM)
    e2e.check(a.wait_exit(10) == 0, "A did not end cleanly:\n" + a.output())
    e2e.check(rec.recovery_bytes(a) == kept_a, "A's %s holds %r after its end"
              % (RECOVERY, rec.recovery_bytes(a)))
    e2e.passed("own files: two runs in two folders, neither writes over the other's files")


def main(binary, case):
    if case == "two-folders":
        two_folders(binary)
        return
    d = e2e.Display(window_manager=True)
    if case == "save-onto-recovery":
        p = e2e.Program(binary, d)
        win, client, start = scr.ready(d, p)
        ui.type_symbols(d, ui.AB_PLUS_1, start)
        e2e.wait_for(lambda: rec.recovery_bytes(p), 15, "%s beside the binary" % RECOVERY)
    elif case == "save-onto-offered":
        p = e2e.Program(binary, d, prepare=rec.left_by_earlier_run)
        win, client, start = scr.ready(d, p, offered=True)
        box = rec.offer_active(d)
        time.sleep(0.3)
        d.xdotool("key", "Return")  # Load
        scr.gone(d, box)
        time.sleep(3)  # pages 1 and 3 placed, a second apart
    else:
        e2e.fail("no case " + case)
    path = os.path.join(p.folder, RECOVERY)
    kept = rec.recovery_bytes(p)
    e2e.check(kept.startswith(b"1|a|"), "%s holds %r before the save" % (RECOVERY, kept))

    save_refused(d, p, win, client, start, path)
    time.sleep(SETTLE_S)
    e2e.alive(p)
    e2e.check(rec.recovery_bytes(p) == kept, "%s holds %r %d s after the save onto it, not %r"
              % (RECOVERY, rec.recovery_bytes(p), SETTLE_S, kept))
    p.proc.send_signal(signal.SIGTERM)
    rc = p.wait_exit(10)
    e2e.check(rc == 0, "exit status %s:\n%s" % (rc, p.output()))
    after = rec.recovery_bytes(p) or b""
    if case == "save-onto-offered":
        e2e.check(after == rec.LEFT, "%s holds %r after the SIGTERM" % (RECOVERY, after))
    else:
        e2e.check(after.startswith(b"1|a|") and b"plus.gif" in after and after.count(b"|") == 24,
                  "%s holds %r after the SIGTERM" % (RECOVERY, after))
    p.start(d)
    rec.offer_active(d)
    e2e.alive(p)
    e2e.passed("own files: a save onto %s is refused, the file and the pages stay (%s)"
               % (RECOVERY, case))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
