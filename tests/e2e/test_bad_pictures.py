"""A picture in Simbol/ that is no picture the program could use does not hold up the
start-up: a FIFO is not opened (opening it would wait for a writer for good) and a GIF
that declares a 5000 x 5000 frame in 35 bytes is not decoded. The window shows at once,
draws its page, and the program still answers: SIGTERM saves the options file.

What a start could not use is said, under a window manager: without Simbol/ beside the
program (no-pictures) and with an Options.txt in UTF-16 (options-utf16), one box over the
window and one line on standard error name the folder or the file and why; the box answered
with Return does not come again, and the run goes on: SIGTERM ends it cleanly, the options
written in the one case and the UTF-16 file left as it was in the other.

Usage: test_bad_pictures.py BINARY CASE"""

import os
import shutil
import signal
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_lib as e2e  # noqa: E402
import e2e_screen as scr  # noqa: E402


def u16(v):
    return bytes([v & 0xFF, v >> 8])


# Header, a 5000 x 5000 logical screen with a two-colour table, one 5000 x 5000 frame of
# two bytes of LZW data, the trailer.
BOMB = (b"GIF89a" + u16(5000) + u16(5000) + b"\x80\0\0" + bytes(6) + b"\x2c" + u16(0) + u16(0)
        + u16(5000) + u16(5000) + b"\0\x02\x02\x44\x01\0;")


def plant_fifo(folder):
    path = os.path.join(folder, "Simbol", "caret0.gif")
    os.remove(path)
    os.mkfifo(path)


def plant_bomb(folder):
    for name in ("keyf12.gif", "kursor.gif"):
        with open(os.path.join(folder, "Simbol", name), "wb") as f:
            f.write(BOMB)


CASES = {"fifo": plant_fifo, "oversized-gif": plant_bomb}

# "1013|0|||||1|0|1" as a Windows editor saves it.
UTF16 = "1013|0|||||1|0|1".encode("utf-16")
BOX = "Plavetra"


def unused_said(binary, case):
    """The box and the line for what the start could not use; the run goes on after it."""
    if case == "no-pictures":
        def prepare(folder):
            shutil.rmtree(os.path.join(folder, "Simbol"))
        options, named, reason = b"1013|0", "Simbol", "(there is no such folder)"
    else:
        prepare, options, named, reason = None, UTF16, "Options.txt", "not plain ASCII text"
    d = e2e.Display(window_manager=True)
    p = e2e.Program(binary, d, options=options, prepare=prepare)
    win = p.window()
    box = scr.shown_window(d, BOX)
    e2e.check(box != win, "the box is the window")
    lines = [l for l in p.output().splitlines() if l.startswith("kelvarin: ")]
    path = os.path.join(p.folder, named)
    e2e.check(len(lines) == 1 and path in lines[0] and reason in lines[0],
              "standard error does not name %s and why: %r" % (path, lines))
    if os.environ.get("KEL_E2E_SHOTS"):  # a folder to keep the screenshot in, to look at
        d.screenshot(os.path.join(os.environ["KEL_E2E_SHOTS"], "unused-%s.png" % case))
    scr.active(d, box, "the box")
    time.sleep(0.3)
    d.xdotool("key", "Return")
    scr.gone(d, box)
    # Said once: no box again once answered.
    time.sleep(2)
    again = d.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % BOX],
                  check_rc=False).decode().split()
    e2e.check(not again, "the box came again: %s" % again)
    e2e.alive(p)
    p.proc.send_signal(signal.SIGTERM)
    rc = p.wait_exit(10)
    e2e.check(rc == 0, "exit status %s; output:\n%s" % (rc, p.output()))
    lines = [l for l in p.output().splitlines() if l.startswith("kelvarin: ")]
    e2e.check(len(lines) == 1, "standard error said more: %r" % lines)
    got = p.options()
    want = b"1013|0|||||1|0|1" if case == "no-pictures" else UTF16
    e2e.check(got == want, "Options.txt is %r, not %r" % (got, want))
    e2e.passed("what the start could not use is said: " + case)


def main(binary, case):
    if case in ("no-pictures", "options-utf16"):
        unused_said(binary, case)
        return
    assert len(BOMB) == 35
    d = e2e.Display()
    p = e2e.Program(binary, d, options=b"1013|0", prepare=CASES[case])
    win = p.window(timeout=5)
    shown = time.monotonic() - p.started_at
    x, y, w, h = d.geometry(win)
    shot = os.path.join(p.folder, "shot.png")
    def page_white():
        d.screenshot(shot)
        return d.pixel(shot, x + 200, y + 200) == (255, 255, 255)
    e2e.wait_for(page_white, 5, "the page drawn white")
    # Past the second in which the page takes its pointer from kursor.gif.
    time.sleep(1.2)
    p.proc.send_signal(signal.SIGTERM)
    rc = p.wait_exit(5)
    e2e.check(rc == 0, "exit status %s; output:\n%s" % (rc, p.output()))
    got = p.options()
    e2e.check(got == b"1013|0|||||1|0|1", "Options.txt is %r" % (got,))
    e2e.passed("bad pictures: %s (window shown after %.2f s)" % (case, shown))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
