"""The user's files at the names of the program's lock and options file stay whole, in the
real window under a window manager. Each run has a HOME and a state folder of its own.

- note-sigterm, note-close-no: a text file of the user's at Kelvarin.lock and another at
  Options.txt; ab+1 typed, the run ended by SIGTERM (the pages then in Recovery.txt) or by a
  close answered No. Both files hold what they held.
- link-sigterm, link-close-no: Kelvarin.lock a second hard link of ~/my-notes.txt, and
  Options.txt a symbolic link to ~/options-of-mine.txt (an options line with a line break
  at its end, which the program would not write); ended the same ways. Both files in HOME
  hold what they held, and the link is still a link.
- leftover-name: a note of the user's named as the recovery writer names a file it moves
  aside to remove (Recovery.removing-<date>-<time>.txt). A first run keeps ab+1 in
  Recovery.txt and is closed answered No (its recovery file removed); a second start runs
  and ends by SIGTERM. The note holds what it held after each.

Usage: test_users_files.py BINARY CASE"""

import os
import signal
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_lib as e2e  # noqa: E402
import e2e_screen as scr  # noqa: E402
import test_quit as quit_  # noqa: E402
import test_ui as ui  # noqa: E402

NOTE = b"Call the bank at 9\nmilk, eggs\n"
OPTIONS_NOTE = b"Options for the trip: the train at 7 or the bus at 9\nbooked the train\n"
MY_NOTES = b"12 eggs, flour, the thesis draft is in the blue folder\n"
MY_OPTIONS = b"1013|0|||||1|0|1\n"


def main(binary, case):
    kind, end = case.split("-", 1)
    home = tempfile.mkdtemp(prefix="kelvarin-e2e-home-")
    e2e._folders.append(home)
    notes = os.path.join(home, "my-notes.txt")
    options = os.path.join(home, "options-of-mine.txt")
    with open(notes, "wb") as f:
        f.write(MY_NOTES)
    with open(options, "wb") as f:
        f.write(MY_OPTIONS)

    def prepare(folder):
        lock = os.path.join(folder, "Kelvarin.lock")
        opts = os.path.join(folder, "Options.txt")
        if kind == "note":
            with open(lock, "wb") as f:
                f.write(NOTE)
            with open(opts, "wb") as f:
                f.write(OPTIONS_NOTE)
        else:
            os.link(notes, lock)
            os.symlink(options, opts)

    d = e2e.Display(window_manager=True)
    d.env["HOME"] = home
    d.env["XDG_STATE_HOME"] = os.path.join(home, ".local", "state")
    p = e2e.Program(binary, d, prepare=prepare)
    lock = os.path.join(p.folder, "Kelvarin.lock")
    opts = os.path.join(p.folder, "Options.txt")
    win, client, start = scr.ready(d, p)
    ui.type_symbols(d, ui.AB_PLUS_1, start)
    scr.park(d, client)
    if end == "sigterm":
        # Past the quiet seconds after the last key: the pages are kept while it runs too.
        time.sleep(6)
        p.proc.send_signal(signal.SIGTERM)
    else:
        d.close_request(win)
        box = quit_.other_window(d, "Formidrel", win)
        scr.active(d, box, "the box")
        time.sleep(0.3)
        d.xdotool("key", "n")  # No
    rc = p.wait_exit(10)
    e2e.check(rc == 0, "exit status %s:\n%s" % (rc, p.output()))

    if kind == "note":
        e2e.check(e2e.file_bytes(lock) == NOTE,
                  "Kelvarin.lock holds %r" % e2e.file_bytes(lock))
        e2e.check(e2e.file_bytes(opts) == OPTIONS_NOTE,
                  "Options.txt holds %r" % e2e.file_bytes(opts))
    else:
        e2e.check(e2e.file_bytes(notes) == MY_NOTES,
                  "~/my-notes.txt holds %r" % e2e.file_bytes(notes))
        e2e.check(os.stat(lock).st_ino == os.stat(notes).st_ino,
                  "Kelvarin.lock is no longer a name of ~/my-notes.txt")
        e2e.check(os.path.islink(opts), "Options.txt is no longer a link")
        e2e.check(e2e.file_bytes(options) == MY_OPTIONS,
                  "~/options-of-mine.txt holds %r" % e2e.file_bytes(options))
    recovery = os.path.join(p.folder, quit_.RECOVERY)
    if end == "sigterm":
        e2e.check((e2e.file_bytes(recovery) or b"").startswith(b"1|a|"),
                  "the typed page is not in %s" % quit_.RECOVERY)
    else:
        e2e.check(not os.path.exists(recovery), "%s left after No" % quit_.RECOVERY)
    e2e.check(not quit_.temporary_files(p), "temporary files left: %s" % quit_.temporary_files(p))
    e2e.passed("the user's files at the lock's and the options' names: " + case)


def leftover_name(binary):
    name = "Recovery.removing-20260101-120000.txt"

    def prepare(folder):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(NOTE)

    home = tempfile.mkdtemp(prefix="kelvarin-e2e-home-")
    e2e._folders.append(home)
    d = e2e.Display(window_manager=True)
    d.env["HOME"] = home
    d.env["XDG_STATE_HOME"] = os.path.join(home, ".local", "state")
    p = e2e.Program(binary, d, prepare=prepare)
    note = os.path.join(p.folder, name)
    recovery = os.path.join(p.folder, quit_.RECOVERY)
    win, client, start = scr.ready(d, p)
    ui.type_symbols(d, ui.AB_PLUS_1, start)
    scr.park(d, client)
    # Past the quiet seconds after the last key: the pages are in the recovery file.
    e2e.wait_for(lambda: os.path.exists(recovery), 10, "the pages in " + quit_.RECOVERY)
    d.close_request(win)
    box = quit_.other_window(d, "Formidrel", win)
    scr.active(d, box, "the box")
    time.sleep(0.3)
    d.xdotool("key", "n")  # No: the recovery file goes
    rc = p.wait_exit(10)
    e2e.check(rc == 0, "exit status %s:\n%s" % (rc, p.output()))
    e2e.check(not os.path.exists(recovery), "%s left after No" % quit_.RECOVERY)
    e2e.check(e2e.file_bytes(note) == NOTE, "after the first run %s holds %r"
              % (name, e2e.file_bytes(note)))

    p.start()
    scr.ready(d, p)
    p.proc.send_signal(signal.SIGTERM)
    rc = p.wait_exit(10)
    e2e.check(rc == 0, "exit status %s:\n%s" % (rc, p.output()))
    e2e.check(e2e.file_bytes(note) == NOTE, "after the second run %s holds %r"
              % (name, e2e.file_bytes(note)))
    e2e.passed("the user's note named like a file moved aside to be removed stays")


if __name__ == "__main__":
    if sys.argv[2] == "leftover-name":
        leftover_name(sys.argv[1])
    else:
        main(sys.argv[1], sys.argv[2])
