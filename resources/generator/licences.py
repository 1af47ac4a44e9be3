"""Ships each font's licence with a notice of where every face came from and what was changed."""

import shutil
import subprocess
from pathlib import Path

from .fonts import FACES

APACHE = "/usr/share/common-licenses/Apache-2.0"
LICENCE_OF_PACKAGE = {
    "fonts-manrope": "SIL Open Font License 1.1",
    "fonts-comfortaa": "SIL Open Font License 1.1 (Reserved Font Name \"Comfortaa\")",
    "fonts-open-sans": "Apache License 2.0",
    "fonts-inter": "SIL Open Font License 1.1",
}


def package_version(package: str) -> str:
    return subprocess.run(["dpkg-query", "-W", "-f=${Version}", package], check=True,
                          capture_output=True, text=True).stdout.strip()


def build_all(out_dir: Path):
    out_dir.mkdir(parents=True, exist_ok=True)
    packages = sorted({face.package for face in FACES})
    for package in packages:
        shutil.copyfile(f"/usr/share/doc/{package}/copyright", out_dir / f"{package}.copyright.txt")
    shutil.copyfile(APACHE, out_dir / "Apache-2.0.txt")

    lines = [
        "# Embedded typefaces: sources and changes",
        "",
        "The six TrueType files in `resources/fonts/` come from Debian 12 font packages. Each",
        "package's copyright file (with the full licence text) is beside this notice as",
        "`<package>.copyright.txt`; the Apache License 2.0 text is `Apache-2.0.txt`.",
        "`resources/generate.py` makes the files from the installed packages.",
        "",
        "| file | made from | Debian package | licence | changes |",
        "|---|---|---|---|---|",
    ]
    for face in FACES:
        source = Path(face.source).name
        if face.family:
            changes = (f"renamed to family \"{face.family}\", style \"{face.style}\" (name table; the original "
                       "family name and trademark notice removed, copyright and licence records kept); subset "
                       "to Western European characters; hinting and OpenType layout tables removed; pair "
                       "kerning copied into a 'kern' table")
            if source.endswith(".otf"):
                changes += "; CFF outlines converted to TrueType quadratic outlines"
        else:
            changes = "none: the file is copied unchanged and keeps its own name"
        lines.append(f"| `{face.file_name}` | `{source}` | {face.package} {package_version(face.package)} | "
                     f"{LICENCE_OF_PACKAGE[face.package]} | {changes} |")
    lines += [
        "",
        "The modified faces are Modified Versions in the sense of their licences and remain under",
        "those licences; they carry none of the original family names.",
        "",
    ]
    (out_dir / "NOTICE.md").write_text("\n".join(lines), encoding="utf-8")
