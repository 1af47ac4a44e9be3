"""The six embedded typefaces.

Faces 1 and 2 are copied unchanged (one of them carries a reserved font name, so it may not be
altered under its own name). Faces 3 to 6 are renamed to the families the editor asks for,
subset to the characters the editor can draw, stripped of hinting and layout tables that JUCE
never reads, and given a legacy 'kern' table (the only kerning JUCE applies on Linux). CFF
outlines are converted to TrueType quadratics so that every face is a TrueType file.
"""

import shutil
from dataclasses import dataclass
from pathlib import Path

from fontTools import subset
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.ttLib.tables._k_e_r_n import KernTable_format_0


@dataclass(frozen=True)
class Face:
    file_name: str
    source: str
    package: str
    family: str = ""  # empty: copied unchanged
    style: str = ""


FACES = [
    Face("ManropeRegular.ttf", "/usr/share/fonts/truetype/manrope/Manrope-Regular.ttf", "fonts-manrope"),
    Face("ComfortaaRegular.ttf", "/usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf", "fonts-comfortaa"),
    Face("TarnwickRegular.ttf", "/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf", "fonts-open-sans",
         "Tarnwick", "Regular"),
    Face("TarnwickBold.ttf", "/usr/share/fonts/truetype/open-sans/OpenSans-Bold.ttf", "fonts-open-sans",
         "Tarnwick", "Bold"),
    Face("RozezMedium.ttf", "/usr/share/fonts/opentype/inter/Inter-Medium.otf", "fonts-inter", "Rozez", "Medium"),
    Face("RozezBold.ttf", "/usr/share/fonts/opentype/inter/Inter-Bold.otf", "fonts-inter", "Rozez", "Bold"),
]

# Western European text: parameter names and values, menus, and preset names typed by users.
CHARACTERS = (
    [chr(c) for c in range(0x20, 0x7F)]
    + [chr(c) for c in range(0xA0, 0x180)]
    + list("\u2013\u2014\u2018\u2019\u201A\u201C\u201D\u201E\u2022\u2026\u2030\u2039\u203A\u20AC\u2122"
           "\u2190\u2191\u2192\u2193\u2212\u221E")
)

# Characters a renamed face must have; generation stops if the source lacks one.
REQUIRED = [chr(c) for c in range(0x20, 0x7F)] + [chr(c) for c in range(0xC0, 0x100)] + list("\u2026\u2013\u2014\u2019\u20AC")

# A format-0 'kern' subtable holds at most this many pairs (its length field is 16 bits).
MAX_KERN_PAIRS = (0xFFFF - 14) // 6

# Name records kept from the source: copyright, manufacturer, designer, vendor and designer
# addresses, licence description and licence address.
KEPT_NAME_IDS = (0, 8, 9, 11, 12, 13, 14)


def build_all(out_dir: Path):
    missing = sorted({face.package for face in FACES if not Path(face.source).is_file()})
    if missing:
        raise SystemExit("missing font packages; install them with: apt-get install " + " ".join(missing))
    out_dir.mkdir(parents=True, exist_ok=True)
    for face in FACES:
        target = out_dir / face.file_name
        if not face.family:
            shutil.copyfile(face.source, target)
        else:
            build_renamed(face, target)


def build_renamed(face: Face, target: Path):
    font = TTFont(face.source, recalcTimestamp=False)
    cmap = font.getBestCmap()
    missing = [c for c in REQUIRED if ord(c) not in cmap]
    if missing:
        raise SystemExit(f"{face.source} lacks {''.join(missing)!r}")

    kerning = kerning_pairs(font)

    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.desubroutinize = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.notdef_outline = True
    options.recalc_timestamp = False
    options.drop_tables += ["DSIG", "GDEF", "GPOS", "GSUB", "gasp", "kern"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in CHARACTERS])
    subsetter.subset(font)

    if "CFF " in font:
        convert_to_truetype(font)

    set_kerning(font, kerning)
    rename(font, face)
    font.save(str(target), reorderTables=True)


def kerning_pairs(font: TTFont) -> dict:
    """Horizontal pair kerning of the source, between glyphs of the kerned alphabet."""
    cmap = font.getBestCmap()
    alphabet = [cmap[ord(c)] for c in CHARACTERS if ord(c) in cmap and c != " "]
    ascii_only = [cmap[c] for c in range(0x21, 0x7F) if c in cmap]

    pairs = {}
    if "kern" in font:
        for table in font["kern"].kernTables:
            if getattr(table, "coverage", 1) & 1:
                pairs.update(table.kernTable)
    if "GPOS" in font:
        pairs.update(gpos_kerning(font, set(alphabet)))

    pairs = {k: v for k, v in pairs.items() if v != 0 and k[0] in alphabet and k[1] in alphabet}
    if len(pairs) > MAX_KERN_PAIRS:
        keep = set(ascii_only)
        pairs = {k: v for k, v in pairs.items() if k[0] in keep and k[1] in keep}
    if len(pairs) > MAX_KERN_PAIRS:
        raise SystemExit(f"too many kerning pairs: {len(pairs)}")
    return pairs


def gpos_kerning(font: TTFont, glyphs: set) -> dict:
    gpos = font["GPOS"].table
    lookup_indices = sorted({i for record in gpos.FeatureList.FeatureRecord if record.FeatureTag == "kern"
                             for i in record.Feature.LookupListIndex})
    pairs = {}
    for index in lookup_indices:
        lookup = gpos.LookupList.Lookup[index]
        subtables = [s.ExtSubTable if lookup.LookupType == 9 else s for s in lookup.SubTable]
        applied = set()  # within one lookup the first subtable that applies to a pair wins
        for table in subtables:
            if getattr(table, "LookupType", 2) != 2:
                continue
            for pair, value in pair_values(table, glyphs):
                if pair not in applied:
                    applied.add(pair)
                    pairs[pair] = pairs.get(pair, 0) + value
    return pairs


def pair_values(table, glyphs: set):
    covered = [g for g in table.Coverage.glyphs if g in glyphs]
    if table.Format == 1:
        for left, pair_set in zip(table.Coverage.glyphs, table.PairSet):
            if left not in glyphs:
                continue
            for record in pair_set.PairValueRecord:
                if record.SecondGlyph in glyphs:
                    yield (left, record.SecondGlyph), x_advance(record.Value1)
    elif table.Format == 2:
        class1 = table.ClassDef1.classDefs
        class2 = table.ClassDef2.classDefs
        for left in covered:
            row = table.Class1Record[class1.get(left, 0)].Class2Record
            for right in glyphs:
                yield (left, right), x_advance(row[class2.get(right, 0)].Value1)


def x_advance(value) -> int:
    return getattr(value, "XAdvance", 0) or 0 if value is not None else 0


def convert_to_truetype(font: TTFont):
    order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyf = newTable("glyf")
    glyf.glyphOrder = order
    glyf.glyphs = {}
    for name in order:
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, max_err=1.0, reverse_direction=True))
        glyf.glyphs[name] = pen.glyph()
    font["loca"] = newTable("loca")
    font["glyf"] = glyf
    del font["CFF "]
    for name in order:
        glyph = glyf.glyphs[name]
        glyph.recalcBounds(glyf)
        advance, _ = font["hmtx"].metrics[name]
        font["hmtx"].metrics[name] = (advance, getattr(glyph, "xMin", 0))

    maxp = newTable("maxp")
    maxp.tableVersion = 0x00010000
    for field in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                  "maxStackElements", "maxSizeOfInstructions", "maxComponentElements"):
        setattr(maxp, field, 0)
    maxp.maxZones = 1
    font["maxp"] = maxp

    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = order
    font.sfntVersion = "\x00\x01\x00\x00"


def set_kerning(font: TTFont, pairs: dict):
    names = set(font.getGlyphOrder())
    table = KernTable_format_0()
    table.version = 0
    table.format = 0
    table.coverage = 1  # horizontal kerning
    table.kernTable = {k: v for k, v in pairs.items() if k[0] in names and k[1] in names}
    if not table.kernTable:
        return
    kern = newTable("kern")
    kern.version = 0
    kern.kernTables = [table]
    font["kern"] = kern


def rename(font: TTFont, face: Face):
    name = font["name"]
    version = font["head"].fontRevision
    kept = [r for r in name.names if r.nameID in KEPT_NAME_IDS and r.platformID == 3]
    name.names = kept

    ribbi = face.style in ("Regular", "Bold")
    legacy_family = face.family if ribbi else f"{face.family} {face.style}"
    legacy_style = face.style if ribbi else "Regular"
    postscript = f"{face.family}-{face.style}"
    records = {
        1: legacy_family,
        2: legacy_style,
        3: f"{version:.3f};TKVX;{postscript}",
        4: f"{face.family} {face.style}",
        5: f"Version {version:.3f}; subset and renamed",
        6: postscript,
    }
    if not ribbi:
        records[16] = face.family
        records[17] = face.style
    for name_id, text in records.items():
        name.setName(text, name_id, 3, 1, 0x409)

    bold = face.style == "Bold"
    os2 = font["OS/2"]
    os2.fsSelection &= ~((1 << 0) | (1 << 5) | (1 << 6))
    os2.fsSelection |= (1 << 5) if bold else (1 << 6)
    font["head"].macStyle = 1 if bold else 0
