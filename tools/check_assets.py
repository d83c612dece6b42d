#!/usr/bin/env python3
"""Verifies the sound tables and clips under assets/.

Usage: tools/check_assets.py [--root DIR] [--audio DIR] [--tables-only] [--no-regenerate-check]

Checks the committed catalog, music titles, download links and Christmas list against the
rules every consumer relies on (counts, key form, relations between the tables, the rows the app
names by key), that the tables are exactly what tools/generate_tables.py writes today, and that
every sound key has its OGG Vorbis clip in the right folder. Prints one line per failure and
exits with status 1 when anything fails, 0 otherwise. Standard library only.

generate_tables.py imports verify_tables() from here, so the tables are held to the same rules
before they are written and after they are committed.
"""

import argparse
import os
import re
import sys

CATALOG_HEADER = "key\tlabel\tfont_size\tcolour_class"
TITLES_HEADER = "key\ttitle"
LINKS_HEADER = "key\tlink"

CATALOG_ROWS = 340
CLASS_COUNTS = {1: 100, 2: 79, 3: 77, 4: 28, 5: 56}
MUSIC_CLASS = 3
TITLE_ROWS = 75
UNTITLED_MUSIC = {"no_talk_only_bass", "no_talk_only_bass_2"}
FONT_MIN, FONT_MAX = 18, 60
LARGEST_FONT_KEYS = ["epic"]
FALLBACK_KEY = "voskozarn"

KEY_RE = re.compile(r"^[a-z0-9_]+$")
LINK_RE = re.compile(r"^\{host\}/uc\?export=download&id=[A-Za-z0-9_-]{33}$")

# Rows that the app's behaviour depends on, exactly as they must appear (double spaces are
# line breaks of the button caption).
REQUIRED_CATALOG_ROWS = [
    ("slap", "*slap*", 45, 1),
    ("slapp", "Slapp", 50, 1),
    ("pro", "Pro", 50, 1),
    ("unbelievable", "Unbelie-  vable", 35, 2),
    ("very_bad", "Very  Bad", 50, 2),
    ("epic", "Epic", 60, 2),
    ("easy", "Easy", 55, 2),
    ("omg", "OMG", 55, 2),
    ("mind_blowing", "Mind  Blowing", 35, 2),
    ("good", "Good", 50, 5),
    ("cool", "Cool", 50, 5),
    ("epico", "Epico", 50, 4),
    ("epic_low", "Epic  (low)", 50, 2),
    ("not_epic_whisper", "Not  Epic  (whisper)", 30, 2),
    ("megalovania", "Megalo-  vania", 35, 3),
    ("megalovania_kazoo", "Megalo-  vania  Kazoo", 35, 3),
    ("slap_like", "Slap  Like", 50, 1),
    ("voskozarn", "Vosko  Zarn", 50, 1),
    ("learn_to_respect_the_bass", "Learn To  Respect  The  Bass", 30, 1),
    ("defeat_understand", "Defeat  Is Not A  Word I  Understand", 22, 1),
    ("welcome_bass_review", "New  Episode  Of  Bass Review", 22, 1),
    ("pythagorean_bass", "Pytha-  gorean  Bass", 40, 1),
    ("big_brain_moves", "Big  Brain  Moves  Here", 30, 2),
    ("bass_review", "Bass  Review", 40, 3),
    ("september", "September", 23, 3),
    ("prego", "Prego", 45, 4),
    ("cosa", "Cosa?", 50, 4),
    ("congrats_therapy", "Congrats", 28, 5),
    ("i_know_it_can_be_hard", "I Know  It Can  Be  Hard", 30, 5),
]

REQUIRED_TITLES = [
    ("bass_review", "Bass Review"),
    ("megalovania_kazoo", "Megalovania Kazoo"),
    ("funeral_march", "Funeral March"),
    ("pokemon", "Pok\u00e9mon"),
    ("valentines", "Valentines 2020"),
    ("valentines2021", "Valentines 2021"),
    ("spooky_bass", "Spooy Bass"),
    ("lavander_town", "Lavander Town"),
    ("godfather_with_instructions", "The Godfather (with instructions)"),
    ("cancan_1", "Cancan 1"),
]

# Effects that the app plays by a fixed key through the effect source, so their clips must be
# in the Sounds folder (the games' reactions, the creator button, the start-up sound).
FIXED_EFFECT_KEYS = [
    "unbelievable", "very_bad", "epic", "easy", "good", "pro", "omg", "mind_blowing",
    "slapp", "slap", "cool", "epico", "epic_low", "welcome_soundboard",
]
# Clips that are not catalog rows (not buttons of any menu).
EXTRA_EFFECT_KEYS = ["welcome_soundboard"]

# The sound behind each unlockable button pair, and the sounds of the invite reward.
UNLOCKABLE_SOUNDS = {
    "voskozarn": "voskozarn",
    "tropicalBass": "tropical_bass",
    "epic_low": "epic_low",
    "cancan2": "cancan",
    "forbidden2": "forbidden_lick_2",
    "rememberToHaveFun": "remember_to_have_fun",
    "megalovania": "megalovania",
    "nani": "nani",
    "megalovaniaKazoo": "megalovania_kazoo",
    "wtf": "wtf",
    "beatIt": "beat_it",
    "simps": "simps",
    "theBassGuy": "the_bass_guy",
    "holySlapButton": "holy_slap",
    "whatBurp": "what_burp",
    "improvise": "improvise",
    "notEpicWhisper": "not_epic_whisper",
    "stronzo69": "stronzo69",
    "cervello": "cervello",
    "quorvel": "quorvel",
    "dontDoItPlease": "dont_do_it_please",
    "bigPipi": "big_pipi",
}
REFERRAL_SOUNDS = ["thanks_slapper", "welcome_new_slapper", "friendship_groove"]

EFFECT_MAX_SECONDS = 10.0
MUSIC_MIN_SECONDS, MUSIC_MAX_SECONDS = 20.0, 90.0
CLIPS_MAX_BYTES = 40 * 1000 * 1000
CLIP_RATES = (44100, 48000)


def join_row(fields):
    return "\t".join(str(f) for f in fields)


def parse_table(name, text, header, width, errors):
    """Splits a table's text into rows of `width` fields; reports form errors."""
    if text.startswith("\ufeff"):
        errors.append(f"{name}: starts with a byte order mark")
    if "\r" in text:
        errors.append(f"{name}: has carriage returns (lines must end with LF only)")
    if not text.endswith("\n"):
        errors.append(f"{name}: does not end with a newline")
    lines = text.split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    if not lines or lines[0] != header:
        errors.append(f"{name}: header is {lines[0]!r} instead of {header!r}" if lines
                      else f"{name}: empty")
        return [], []
    rows = []
    for number, line in enumerate(lines[1:], start=2):
        fields = line.split("\t")
        if len(fields) != width:
            errors.append(f"{name}:{number}: {len(fields)} fields instead of {width}: {line!r}")
            continue
        rows.append(fields)
    return rows, lines[1:]


def check_label(key, label, errors):
    if label != label.strip(" "):
        errors.append(f"catalog: label of {key} has leading or trailing spaces: {label!r}")
    if "   " in label or "\t" in label or "\n" in label:
        errors.append(f"catalog: label of {key} has a malformed break: {label!r}")
    lines = label.split("  ")
    if not 1 <= len(lines) <= 4:
        errors.append(f"catalog: label of {key} has {len(lines)} lines: {label!r}")
    if any(not line.strip() for line in lines):
        errors.append(f"catalog: label of {key} has an empty line: {label!r}")


def verify_tables(catalog_text, titles_text, links_text, xmas_text):
    """Returns the list of rule violations of the four tables (empty when all hold)."""
    errors = []
    catalog_rows, catalog_lines = parse_table("catalog.tsv", catalog_text, CATALOG_HEADER, 4, errors)
    title_rows, title_lines = parse_table("music_titles.tsv", titles_text, TITLES_HEADER, 2, errors)
    link_rows, _ = parse_table("links.tsv", links_text, LINKS_HEADER, 2, errors)

    # Catalog.
    catalog = {}
    classes_in_order = []
    for key, label, font, colour in catalog_rows:
        if not KEY_RE.match(key):
            errors.append(f"catalog: key {key!r} is not lower-case letters, digits and underscores")
        if key in catalog:
            errors.append(f"catalog: key {key} appears twice")
        check_label(key, label, errors)
        if not re.fullmatch(r"[0-9]+", font) or not FONT_MIN <= int(font) <= FONT_MAX:
            errors.append(f"catalog: font size of {key} is {font!r}, not {FONT_MIN} to {FONT_MAX}")
            continue
        if colour not in {str(c) for c in CLASS_COUNTS}:
            errors.append(f"catalog: colour class of {key} is {colour!r}")
            continue
        catalog[key] = (label, int(font), int(colour))
        classes_in_order.append(int(colour))
    if len(catalog_rows) != CATALOG_ROWS:
        errors.append(f"catalog: {len(catalog_rows)} rows instead of {CATALOG_ROWS}")
    for colour, wanted in CLASS_COUNTS.items():
        have = classes_in_order.count(colour)
        if have != wanted:
            errors.append(f"catalog: {have} rows of colour class {colour} instead of {wanted}")
    if classes_in_order != sorted(classes_in_order):
        errors.append("catalog: rows are not grouped by colour class in menu order")
    largest = max((font for _, font, _ in catalog.values()), default=0)
    largest_keys = [k for k, (_, font, _) in catalog.items() if font == largest]
    if largest != FONT_MAX or largest_keys != LARGEST_FONT_KEYS:
        errors.append(f"catalog: largest font {largest} held by {largest_keys}, "
                      f"expected {FONT_MAX} held by {LARGEST_FONT_KEYS}")
    present_lines = set(catalog_lines)
    for row in REQUIRED_CATALOG_ROWS:
        if join_row(row) not in present_lines:
            errors.append(f"catalog: required row missing or altered: {join_row(row)!r}")

    # Music titles.
    titles = {}
    for key, title in title_rows:
        if key in titles:
            errors.append(f"music_titles: key {key} appears twice")
        if not title or title != title.strip():
            errors.append(f"music_titles: title of {key} is empty or padded: {title!r}")
        titles[key] = title
        if key not in catalog:
            errors.append(f"music_titles: {key} is not a catalog key")
        elif catalog[key][2] != MUSIC_CLASS:
            errors.append(f"music_titles: {key} is of colour class {catalog[key][2]}, not {MUSIC_CLASS}")
    if len(title_rows) != TITLE_ROWS:
        errors.append(f"music_titles: {len(title_rows)} rows instead of {TITLE_ROWS}")
    music_keys = {k for k, (_, _, c) in catalog.items() if c == MUSIC_CLASS}
    untitled = music_keys - set(titles)
    if untitled != UNTITLED_MUSIC:
        errors.append(f"music_titles: class-{MUSIC_CLASS} keys without a title are "
                      f"{sorted(untitled)}, expected {sorted(UNTITLED_MUSIC)}")
    present_titles = set(title_lines)
    for row in REQUIRED_TITLES:
        if join_row(row) not in present_titles:
            errors.append(f"music_titles: required row missing or altered: {join_row(row)!r}")

    # Download links.
    links = {}
    for key, link in link_rows:
        if key in links:
            errors.append(f"links: key {key} appears twice")
        links[key] = link
        if not LINK_RE.match(link):
            errors.append(f"links: link of {key} is not of the download form: {link!r}")
    if set(links) != set(catalog):
        errors.append(f"links: keys differ from the catalog: missing "
                      f"{sorted(set(catalog) - set(links))[:5]}, extra {sorted(set(links) - set(catalog))[:5]}")
    ids = [link.rsplit("=", 1)[-1] for link in links.values()]
    if len(set(ids)) != len(ids):
        errors.append("links: two keys share a file id")
    if FALLBACK_KEY not in links:
        errors.append(f"links: no row for the fallback key {FALLBACK_KEY}")

    # Christmas songs.
    if not xmas_text.endswith("\n") or "\r" in xmas_text:
        errors.append("xmas_songs.txt: lines must end with LF, including the last")
    xmas = [line for line in xmas_text.split("\n") if line]
    if not xmas:
        errors.append("xmas_songs.txt: no Christmas songs")
    if len(set(xmas)) != len(xmas):
        errors.append("xmas_songs.txt: a key appears twice")
    for key in xmas:
        if key not in titles:
            errors.append(f"xmas_songs.txt: {key} is not a titled music key")

    # Keys the app names.
    for key in FIXED_EFFECT_KEYS:
        if key in EXTRA_EFFECT_KEYS:
            if key in catalog:
                errors.append(f"catalog: {key} is a start-up effect, not a button")
        elif key not in catalog:
            errors.append(f"catalog: fixed effect {key} is missing")
        elif catalog[key][2] == MUSIC_CLASS:
            errors.append(f"catalog: fixed effect {key} is a music key; its clip would not be an effect")
    for field, key in UNLOCKABLE_SOUNDS.items():
        if key not in catalog:
            errors.append(f"catalog: sound {key} of the unlockable {field} is missing")
    for key in REFERRAL_SOUNDS:
        if key not in catalog:
            errors.append(f"catalog: referral sound {key} is missing")
    return errors


def read_vorbis_info(path):
    """Returns (channels, rate, seconds) of an OGG Vorbis file, or None when it is not one."""
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"OggS"):
        return None
    ident = data.find(b"\x01vorbis")
    if ident < 0 or len(data) < ident + 16:
        return None
    channels = data[ident + 11]
    rate = int.from_bytes(data[ident + 12:ident + 16], "little")
    last = data.rfind(b"OggS")
    granule = int.from_bytes(data[last + 6:last + 14], "little")
    if rate == 0:
        return None
    return channels, rate, granule / rate


def verify_clips(audio, catalog_text):
    """Checks the folder `audio` (holding Sounds/ and Musics/) against the catalog."""
    errors = []
    expected = {"Sounds": set(EXTRA_EFFECT_KEYS), "Musics": set()}
    for line in catalog_text.split("\n")[1:]:
        fields = line.split("\t")
        if len(fields) == 4:
            expected["Musics" if fields[3] == str(MUSIC_CLASS) else "Sounds"].add(fields[0])
    total = 0
    for folder, keys in expected.items():
        directory = os.path.join(audio, folder)
        present = set()
        if os.path.isdir(directory):
            for name in os.listdir(directory):
                path = os.path.join(directory, name)
                stem, ext = os.path.splitext(name)
                if ext != ".ogg":
                    errors.append(f"clips: {folder}/{name} is not an .ogg clip")
                    continue
                present.add(stem)
                total += os.path.getsize(path)
                info = read_vorbis_info(path)
                if info is None:
                    errors.append(f"clips: {folder}/{name} is not OGG Vorbis")
                    continue
                channels, rate, seconds = info
                if channels not in (1, 2) or rate not in CLIP_RATES:
                    errors.append(f"clips: {folder}/{name} has {channels} channels at {rate} Hz")
                if folder == "Musics" and not MUSIC_MIN_SECONDS <= seconds <= MUSIC_MAX_SECONDS:
                    errors.append(f"clips: {folder}/{name} lasts {seconds:.1f} s")
                if folder == "Sounds" and not 0.2 <= seconds <= EFFECT_MAX_SECONDS:
                    errors.append(f"clips: {folder}/{name} lasts {seconds:.1f} s")
        for key in sorted(keys - present):
            errors.append(f"clips: {folder}/{key}.ogg is missing")
        for key in sorted(present - keys):
            errors.append(f"clips: {folder}/{key}.ogg belongs to no sound key of that folder")
    if total > CLIPS_MAX_BYTES:
        errors.append(f"clips: {total} bytes in all, over {CLIPS_MAX_BYTES}")
    return errors


TABLE_FILES = ["catalog.tsv", "music_titles.tsv", "links.tsv", "xmas_songs.txt"]


def read_text(path, errors):
    try:
        with open(path, "rb") as f:
            return f.read().decode("utf-8")
    except (OSError, UnicodeDecodeError) as e:
        errors.append(f"{os.path.basename(path)}: {e}")
        return ""


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--tables-only", action="store_true", help="skip the audio clips")
    parser.add_argument("--audio", help="the clip folder to check (default: ROOT/assets/Audio)")
    parser.add_argument("--no-regenerate-check", action="store_true",
                        help="do not compare the tables with the generator's output")
    args = parser.parse_args()

    errors = []
    assets = os.path.join(args.root, "assets")
    texts = {name: read_text(os.path.join(assets, name), errors) for name in TABLE_FILES}
    errors += verify_tables(*(texts[name] for name in TABLE_FILES))
    if not args.no_regenerate_check:
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        import generate_tables
        for name, content in generate_tables.build().items():
            if texts.get(name) != content:
                errors.append(f"{name}: differs from what tools/generate_tables.py writes")
    if not args.tables_only:
        errors += verify_clips(args.audio or os.path.join(assets, "Audio"), texts["catalog.tsv"])
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f"check_assets: {len(errors)} problem(s)", file=sys.stderr)
        return 1
    print("check_assets: all tables" + ("" if args.tables_only else " and clips") + " are consistent")
    return 0


if __name__ == "__main__":
    sys.exit(main())
