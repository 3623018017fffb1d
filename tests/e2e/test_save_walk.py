"""A key typed while Save goes through the pages, in the real window under openbox.

ab is typed on page 1, Save is clicked and s is typed 80 ms after the click, while the save
walk shows the other pages one after another before its dialog. The s waits for the save:
the file saved holds a and b and no s, and once the dialog is done the s goes onto page 1,
where the user is; the recovery file, written a few seconds after that change, holds it
there and on no other page.

Usage: test_save_walk.py BINARY"""

import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_lib as e2e  # noqa: E402
import e2e_screen as scr  # noqa: E402
import test_pages as pg  # noqa: E402
import test_ui as ui  # noqa: E402

# The key comes 80 ms after the click, early in the walk (a page every 50 ms, then the dialog).
KEY_AFTER_S = 0.08
RECORD = re.compile(rb"(\d+)\|([^|]*)\|[^|]*\|[^|]*\|[^|]*\|[^|]*\|")


def pages_of(text, caption):
    """The pages that a page file's text holds this caption on."""
    return [int(m.group(1)) for m in RECORD.finditer(text) if m.group(2) == caption]


def main(binary):
    d = e2e.Display(window_manager=True)
    p = e2e.Program(binary, d)
    win, client, start = scr.ready(d, p)
    ui.type_symbols(d, ("a", "b"), start)
    w = pg.Window(client)

    save = w.save()
    d.xdotool("mousemove", str(save[0]), str(save[1]))
    scr.wait_pointer(d, lambda q: q == save, "the pointer on Save")
    # One xdotool: the key comes that long after the click, however busy the machine.
    d.xdotool("click", "1", "sleep", str(KEY_AFTER_S), "key", "s")
    path = os.path.join(p.folder, "pages.txt")
    pg.through_dialog(d, "Save As", path, "Plavetra")  # the box names the file
    pg.restored(d, win, start)
    saved = e2e.file_bytes(path) or b""
    e2e.check(pages_of(saved, b"a") == [1] and pages_of(saved, b"b") == [1]
              and not pages_of(saved, b"s"),
              "the file saved holds %r: the s typed during the walk went onto page %s"
              % (saved, pages_of(saved, b"s")))

    recovery = os.path.join(p.folder, "Recovery.txt")

    def kept():
        text = e2e.file_bytes(recovery)
        return text if text and pages_of(text, b"s") else None
    text = e2e.wait_for(kept, 15, "the s in the recovery file after the save",
                        lambda: "%s holds %r" % (recovery, e2e.file_bytes(recovery)))
    e2e.check(pages_of(text, b"s") == [1] and pages_of(text, b"a") == [1],
              "the recovery file holds %r: the s is on page %s, not on page 1 after the ab"
              % (text, pages_of(text, b"s")))
    e2e.alive(p)
    e2e.passed("save walk: a key typed %d ms after Save goes onto page 1 after the save"
               % (KEY_AFTER_S * 1000))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
