#!/usr/bin/env python3
"""The desktop's view of the package's files, in a home of its own.

  check_desktop.py DATA_DIR BIN_DIR

DATA_DIR is the repository's data folder, BIN_DIR the folder of this build's gridora-cli.
Checks, with the desktop's own tools: the desktop entry validates and handles gridora:
links; projects get their MIME type from gio and xdg-mime (and other XML files keep
theirs); the thumbnailer, run by its Exec line as a file manager runs it, writes a PNG of
the asked size whose pixels are the area-averaged reduction of the project's picture, and
refuses damaged projects without writing anything. Exits non-zero on the first fault.
"""
import configparser
import os
import shlex
import shutil
import subprocess
import sys
import tempfile

from PIL import Image

PROJECT_TYPE = "application/x-gridora-project"


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def run(args, env=None, check=True):
    done = subprocess.run(args, env=env, capture_output=True, text=True)
    if check and done.returncode != 0:
        fail(f"{shlex.join(args)} ended with {done.returncode}:\n{done.stdout}{done.stderr}")
    return done


def main():
    data_dir, bin_dir = sys.argv[1], sys.argv[2]
    cli = os.path.join(bin_dir, "gridora-cli")
    home = tempfile.mkdtemp(prefix="gridora-desktop-")
    try:
        check(data_dir, cli, home)
    finally:
        shutil.rmtree(home)
    print("desktop files: all checks passed")


def check(data_dir, cli, home):
    share = os.path.join(home, "share")
    os.makedirs(os.path.join(share, "mime", "packages"))
    os.makedirs(os.path.join(share, "applications"))
    shutil.copy(os.path.join(data_dir, "mime", "gridora-creator.xml"), os.path.join(share, "mime", "packages"))
    shutil.copy(os.path.join(data_dir, "gridora-creator.desktop"), os.path.join(share, "applications"))
    run(["desktop-file-validate", os.path.join(share, "applications", "gridora-creator.desktop")])
    run(["update-mime-database", os.path.join(share, "mime")])
    run(["update-desktop-database", os.path.join(share, "applications")])
    env = dict(os.environ, HOME=home, XDG_DATA_HOME=share, XDG_DATA_DIRS=share + ":/usr/share",
               XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_CURRENT_DESKTOP="GNOME",
               PATH=os.path.dirname(cli) + ":" + os.environ.get("PATH", "/usr/bin:/bin"))

    # Projects by their content: with the .xml every XML file has, and without it.
    files = os.path.join(home, "files")
    os.makedirs(files)
    project = os.path.join(files, "painting.xml")
    run([cli, "--seed", "8", "--size", "900x600", "--project", project])
    shutil.copy(project, os.path.join(files, "painting"))
    with open(os.path.join(files, "other.xml"), "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<project><dataset/></project>\n')
    expected = {"painting.xml": PROJECT_TYPE, "painting": PROJECT_TYPE, "other.xml": "application/xml"}
    for name, wanted in expected.items():
        path = os.path.join(files, name)
        gio = run(["gio", "info", "-a", "standard::content-type", path], env).stdout
        if "standard::content-type: " + wanted not in gio:
            fail(f"gio: {name} should be {wanted}:\n{gio}")
        xdg = run(["xdg-mime", "query", "filetype", path], env).stdout.strip()
        if xdg != wanted:
            fail(f"xdg-mime: {name} should be {wanted}, not {xdg!r}")
    for mime in (PROJECT_TYPE, "x-scheme-handler/gridora"):
        handler = run(["xdg-mime", "query", "default", mime], env).stdout.strip()
        if handler != "gridora-creator.desktop":
            fail(f"xdg-mime: the program should open {mime}, not {handler!r}")

    # The thumbnailer as a file manager runs it: its Exec line with %i, %o and %s.
    entry = configparser.ConfigParser(interpolation=None)
    entry.read(os.path.join(data_dir, "thumbnailers", "gridora-creator.thumbnailer"))
    thumbnailer = entry["Thumbnailer Entry"]
    if PROJECT_TYPE not in thumbnailer["MimeType"].split(";"):
        fail("the thumbnailer is not for " + PROJECT_TYPE)
    exec_line = shlex.split(thumbnailer["Exec"])

    def thumbnail(source, output, size):
        args = [a.replace("%i", source).replace("%o", output).replace("%s", str(size)) for a in exec_line]
        return run(args, env, check=False)

    # The painting's options, the asked size, the thumbnail's size. Whole reduction factors,
    # so that Pillow's reduce() gives the area averages to compare with (its resize() with
    # BOX weighs whole pixels only; the renderer's own test covers fractional factors).
    cases = [
        (["--seed", "5", "--set", "Pen width=1", "--size", "4096x4096"], 256, (256, 256)),
        (["--seed", "6", "--set", "Type=2", "--size", "1536x864"], 128, (128, 72)),
        (["--seed", "7", "--set", "Remove edge=1", "--size", "256x1024"], 512, (128, 512)),
        (["--seed", "8", "--size", "200x100"], 256, (200, 100)),
    ]
    for options, size, wanted in cases:
        source = os.path.join(files, "case.xml")
        run([cli, *options, "--project", source])
        run([cli, "--read", source, "--out", os.path.join(files, "full.png")])
        output = os.path.join(files, "thumbnail.png")
        done = thumbnail(source, output, size)
        if done.returncode != 0:
            fail(f"thumbnailer on {options}: {done.stderr}")
        with Image.open(output) as made, Image.open(os.path.join(files, "full.png")) as full:
            if made.format != "PNG" or made.size != wanted:
                fail(f"thumbnail of {options} at {size}: {made.format} {made.size}, wanted PNG {wanted}")
            # reduce() divides by a fixed-point reciprocal: a rounding apart at most.
            reference = full.convert("RGB").reduce(full.size[0] // wanted[0])
            pairs = zip(made.convert("RGB").getdata(), reference.getdata())
            worst = max(abs(a - b) for p, q in pairs for a, b in zip(p, q))
            if worst > 1:
                fail(f"thumbnail of {options}: a channel differs by {worst} from the area-averaged picture")
        os.remove(output)

    good = open(project, "rb").read()
    damaged = {
        "empty.xml": b"",
        "cut.xml": good[: len(good) // 2],
        "huge.xml": good.replace(b"<width>900</width>", b"<width>99999</width>"),
        "notxml.xml": b"\x89PNG\r\n\x1a\n" + bytes(64),
    }
    for name, text in damaged.items():
        source = os.path.join(files, name)
        with open(source, "wb") as out:
            out.write(text)
        output = os.path.join(files, "refused.png")
        done = thumbnail(source, output, 256)
        if done.returncode == 0 or os.path.exists(output) or source not in done.stderr:
            fail(f"the damaged {name} should be refused with its name and no file: {done.returncode} {done.stderr}")


if __name__ == "__main__":
    main()
