#!/usr/bin/python3
"""Regenerates resources/fonts and resources/images.

Run with Debian's Python (/usr/bin/python3, which sees python3-pil and python3-fonttools) after
installing the font packages listed in resources/README.md. The output is byte-identical from
run to run, so a regeneration shows in git only when a drawing or a source font changed.
"""

import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
sys.dont_write_bytecode = True  # keep the source tree clean

import logging  # noqa: E402

from generator import fonts, licences  # noqa: E402


def main():
    # fontTools warns about a source's over-long legacy 'kern' subtable, which it reads correctly.
    logging.getLogger("fontTools").setLevel(logging.ERROR)
    fonts.build_all(HERE / "fonts")
    licences.build_all(HERE / "fonts" / "LICENSES")
    if "--fonts-only" in sys.argv:
        return
    from generator import artwork
    artwork.build_all(HERE / "images", HERE / "fonts")


if __name__ == "__main__":
    main()
