#!/usr/bin/env python3
"""Writes the sound tables of assets/: catalog.tsv, music_titles.tsv, links.tsv, xmas_songs.txt.

Usage: tools/generate_tables.py [--out DIR]   (DIR defaults to the repository's assets/)

The output depends on nothing but this file: running it twice writes the same bytes. Before
writing, the tables are checked with tools/check_assets.py's rules; on any violation nothing is
written and the exit status is 1. Standard library only.

Content entries: a plain phrase becomes a button whose key is the phrase in snake_case, whose
caption is the phrase wrapped to short lines ("  " marks a break) and whose font size follows
the caption's longest line and line count. Rows the app depends on are given in full.
"""

import argparse
import base64
import hashlib
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_assets  # noqa: E402  (shares the rules the committed files are held to)


class Row:
    def __init__(self, key, label, font):
        self.key, self.label, self.font = key, label, font


def key_of(phrase):
    text = phrase.lower().replace("\u00e9", "e").replace("'", "").replace("~", "")
    return re.sub(r"[^a-z0-9]+", "_", text).strip("_")


def title_case(phrase):
    return " ".join(word[:1].upper() + word[1:] for word in phrase.split())


# Only genuinely long words are split over two lines; "~" in a word marks where it may split.
MIN_SPLIT_LENGTH = 11


def split_word(word, width):
    """Pieces of at most `width` characters, each but the last ending in a hyphen, or None."""
    plain = word.replace("~", "")
    if len(plain) <= width:
        return [plain]
    if len(plain) < MIN_SPLIT_LENGTH:
        return None
    parts = word.split("~")
    if len(parts) > 1:
        best = None
        for i in range(1, len(parts)):
            head, tail = "".join(parts[:i]) + "-", "".join(parts[i:])
            if len(head) <= width and len(tail) <= width:
                score = abs(len(head) - len(tail))
                if best is None or score < best[0]:
                    best = (score, [head, tail])
        return best[1] if best else None
    cut = (len(plain) + 2) // 2
    head, tail = plain[:cut] + "-", plain[cut:]
    return [head, tail] if len(head) <= width and len(tail) <= width else None


def wrap(phrase, width):
    """Greedy wrap into lines of at most `width` characters, or None when a word cannot fit."""
    pieces = []
    for word in phrase.split():
        split = split_word(word, width)
        if split is None:
            return None
        pieces += [(piece, piece.endswith("-") and i < len(split) - 1) for i, piece in enumerate(split)]
    lines, current, hyphen = [], "", False
    for piece, ends_hyphen in pieces:
        if current and not hyphen and len(current) + 1 + len(piece) <= width:
            current += " " + piece
        else:
            if current:
                lines.append(current)
            current = piece
        hyphen = ends_hyphen
    lines.append(current)
    return lines


FONT_BY_WIDTH = {1: 55, 2: 55, 3: 55, 4: 55, 5: 50, 6: 45, 7: 40, 8: 35, 9: 30,
                 10: 28, 11: 25, 12: 22, 13: 20}
FONT_BY_LINES = {1: 55, 2: 50, 3: 40, 4: 30}


def font_for(label):
    lines = label.split("  ")
    width = max(len(line) for line in lines)
    return min(FONT_BY_WIDTH.get(width, 18), FONT_BY_LINES[len(lines)])


def caption(phrase):
    """The wrap of the phrase that allows the largest font; fewer lines break a tie."""
    best = None
    for width in range(4, 16):
        lines = wrap(title_case(phrase), width)
        if lines is None or len(lines) > 4:
            continue
        label = "  ".join(lines)
        rank = (font_for(label), -len(lines))
        if best is None or rank > best[0]:
            best = (rank, label)
    if best is None:
        raise ValueError(f"phrase too long for a button: {phrase!r}")
    return best[1]


def say(phrase, key=None, label=None, font=None):
    label = label or caption(phrase)
    return Row(key or key_of(phrase), label, font or font_for(label))


def fixed(key, label, font):
    return Row(key, label, font)


CATCHPHRASES = [
    fixed("learn_to_respect_the_bass", "Learn To  Respect  The  Bass", 30),
    say("What's up Slappers"),
    say("Welcome back Slappers"),
    fixed("welcome_bass_review", "New  Episode  Of  Bass Review", 22),
    fixed("slap", "*slap*", 45),
    fixed("slapp", "Slapp", 50),
    fixed("pro", "Pro", 50),
    fixed("slap_like", "Slap  Like", 50),
    fixed("defeat_understand", "Defeat  Is Not A  Word I  Understand", 22),
    fixed("pythagorean_bass", "Pytha-  gorean  Bass", 40),
    say("Slap that bass"),
    say("Thumb it"),
    say("Pop that string"),
    say("Respect the low end"),
    say("Bass is life"),
    say("Four strings are enough"),
    say("Five strings are better"),
    say("Six strings? Why not"),
    say("Tune down"),
    say("Drop D time"),
    say("Let me tune real quick"),
    say("Ghost notes everywhere"),
    say("Groove first"),
    say("Feel the pocket"),
    say("Stay in the pocket"),
    say("Lock in with the drums"),
    say("The drummer is late again"),
    say("Where is the root?", key="where_is_the_root"),
    say("Play the root"),
    say("Octaves are your friends"),
    say("Walking bass time"),
    say("Slow it down"),
    say("Practice with a metronome"),
    say("The metronome is your boss"),
    say("One more take"),
    say("Let's do it again"),
    say("That was clean"),
    say("Not clean enough"),
    say("Hit subscribe"),
    say("Smash that like"),
    say("Tell me in the comments"),
    say("See you next week"),
    say("Peace out Slappers"),
    say("Stay groovy"),
    say("Keep slapping"),
    say("Never stop slapping"),
    say("Slap respon~sibly"),
    say("This is the way of the bass"),
    say("Bass review time"),
    say("Today we review"),
    say("Let's plug it in"),
    say("Check the action"),
    say("Fresh strings day"),
    say("Flatwounds forever"),
    say("Round~wounds for the win"),
    say("Change your strings"),
    say("Low B string"),
    say("Fretless is hard"),
    say("Intonation matters"),
    say("Muting is everything"),
    say("Left hand muting"),
    say("Right hand technique"),
    say("Double thumb"),
    say("Tapping time"),
    say("Harmonics"),
    say("Chords on bass"),
    say("Bass solo"),
    say("Nobody hears the bass"),
    say("You feel the bass"),
    say("The bass is the glue"),
    say("Music theory time"),
    say("Circle of fifths"),
    say("Minor pentatonic"),
    say("The secret scale"),
    say("Mixolydian mood"),
    say("Slap and pop"),
    say("Pluck gently"),
    say("Turn up the bass"),
    say("More low end"),
    say("Cut the mids"),
    say("Compressor on"),
    say("Clean tone"),
    say("Fuzz bass"),
    say("Amp goes brrr"),
    say("Cable check"),
    say("Battery died"),
    say("Wrong string"),
    say("Wrong fret"),
    say("It's a feature"),
    say("Happy little accident"),
    say("That's the groove"),
    say("Bass face"),
    say("Slapper army"),
    say("Join the Slappers"),
    say("Big bass energy"),
    say("Holy Slap"),
    say("The Bass Guy"),
    say("Improvise"),
    say("Thanks, Slapper!", key="thanks_slapper"),
    fixed("voskozarn", "Vosko  Zarn", 50),
]

REACTIONS = [
    fixed("epic", "Epic", 60),
    fixed("easy", "Easy", 55),
    fixed("omg", "OMG", 55),
    fixed("unbelievable", "Unbelie-  vable", 35),
    fixed("very_bad", "Very  Bad", 50),
    fixed("mind_blowing", "Mind  Blowing", 35),
    fixed("big_brain_moves", "Big  Brain  Moves  Here", 30),
    say("Wow"),
    say("Nice"),
    say("Noice"),
    say("Yes"),
    say("No"),
    say("Nope"),
    say("Yikes"),
    say("Oof"),
    say("Ouch"),
    say("Bruh"),
    say("Hmm"),
    say("What?", key="what"),
    say("Why?", key="why"),
    say("Really?", key="really"),
    say("Seriously?", key="seriously"),
    say("Amazing"),
    say("Incredible"),
    say("Legendary"),
    say("Insane"),
    say("Crazy"),
    say("Sick"),
    say("Cringe"),
    say("Awkward"),
    say("Boring"),
    say("So sad"),
    say("Hilarious"),
    say("Ha ha ha"),
    say("Evil laugh"),
    say("Gasp"),
    say("Sigh"),
    say("Yawn"),
    say("Applause"),
    say("Bravo"),
    say("Well done"),
    say("Not bad"),
    say("Too easy"),
    say("Too hard"),
    say("Impossible"),
    say("Nailed it"),
    say("Fail"),
    say("Epic fail"),
    say("Plot twist"),
    say("Okay"),
    say("Whatever"),
    say("Calm down"),
    say("Stop"),
    say("Wait, what?", key="wait_what"),
    say("Hold on"),
    say("Excuse me"),
    say("Big mistake"),
    say("Genius"),
    say("Pure talent"),
    say("Smooth"),
    say("Spicy"),
    say("Beautiful"),
    say("Suspicious"),
    say("Inter~esting"),
    say("Respect"),
    say("Next level"),
    say("Absolute legend"),
    say("Drum roll"),
    say("Sad trombone"),
    say("Boing"),
    say("Welcome new Slapper", key="welcome_new_slapper"),
    say("Nani?!", key="nani"),
    say("WTF", key="wtf"),
    say("Simps"),
    say("Beat it!", key="beat_it"),
    say("What? *burp*", key="what_burp", label="What?  *burp*"),
    say("Don't do it please", key="dont_do_it_please"),
    fixed("epic_low", "Epic  (low)", 50),
    fixed("not_epic_whisper", "Not  Epic  (whisper)", 30),
]

# Music: (key, title) rows; the caption is the wrapped title unless given.
MUSIC = [
    ("bass_review", "Bass Review", fixed("bass_review", "Bass  Review", 40)),
    ("megalovania", "Megalovania", fixed("megalovania", "Megalo-  vania", 35)),
    ("megalovania_kazoo", "Megalovania Kazoo", fixed("megalovania_kazoo", "Megalo-  vania  Kazoo", 35)),
    ("funeral_march", "Funeral March", None),
    ("pokemon", "Pok\u00e9mon", None),
    ("valentines", "Valentines 2020", None),
    ("valentines2021", "Valentines 2021", None),
    ("spooky_bass", "Spooy Bass", say("Spooky Bass", key="spooky_bass")),
    ("lavander_town", "Lavander Town", None),
    ("godfather_with_instructions", "The Godfather (with instructions)",
     fixed("godfather_with_instructions", "The  Godfather  (Instruc-  tions)", 30)),
    ("cancan_1", "Cancan 1", None),
    ("cancan", "Cancan 2", None),
    ("september", "September", fixed("september", "September", 23)),
    ("no_talk_only_bass", None, say("No talk only bass")),
    ("no_talk_only_bass_2", None, say("No talk only bass 2")),
    ("tropical_bass", "Tropical Bass", None),
    ("forbidden_lick", "Forbidden Lick", None),
    ("forbidden_lick_2", "Forbidden Lick 2", None),
    ("quorvel", "Quorvel Riff", None),
    ("friendship_groove", "Friendship Groove", None),
    ("jingle_bass", "Jingle Bass", None),
    ("silent_slap", "Silent Slap", None),
    ("frosty_frets", "Frosty Frets", None),
    ("sleigh_slap", "Sleigh Slap", None),
    ("snowy_groove", "Snowy Groove", None),
    ("slap_funk_loop", "Slap Funk Loop", None),
    ("thumb_groove", "Thumb Groove", None),
    ("midnight_bassline", "Midnight Bassline", None),
    ("octave_run", "Octave Run", None),
    ("walking_blues", "Walking Blues", None),
    ("slow_jam", "Slow Jam", None),
    ("sunday_groove", "Sunday Groove", None),
    ("fretless_dream", "Fretless Dream", None),
    ("pocket_drill", "Pocket Drill", None),
    ("ghost_note_boogie", "Ghost Note Boogie", None),
    ("drop_d_stomp", "Drop D Stomp", None),
    ("lofi_bass", "Lo-Fi Bass", None),
    ("chiptune_bass", "Chiptune Bass", None),
    ("eight_bit_slap", "8-Bit Slap", None),
    ("metronome_100", "Metronome 100", None),
    ("metronome_120", "Metronome 120", None),
    ("disco_slap", "Disco Slap", None),
    ("reggae_skank", "Reggae Skank", None),
    ("surf_bass", "Surf Bass", None),
    ("desert_riff", "Desert Riff", None),
    ("rainy_day_bass", "Rainy Day Bass", None),
    ("coffee_groove", "Coffee Groove", None),
    ("bass_intro", "Bass Intro", None),
    ("victory_riff", "Victory Riff", None),
    ("boss_battle_bass", "Boss Battle Bass", None),
    ("level_up_loop", "Level Up Loop", None),
    ("game_over_blues", "Game Over Blues", None),
    ("tavern_tune", "Tavern Tune", None),
    ("pirate_bass", "Pirate Bass", None),
    ("space_bass", "Space Bass", None),
    ("robot_funk", "Robot Funk", None),
    ("elevator_bass", "Elevator Bass", None),
    ("lullaby_bass", "Lullaby Bass", None),
    ("sad_bass", "Sad Bass", None),
    ("happy_bass", "Happy Bass", None),
    ("sneaky_bass", "Sneaky Bass", None),
    ("detective_bass", "Detective Bass", None),
    ("western_bass", "Western Bass", None),
    ("tango_bass", "Tango Bass", None),
    ("waltz_of_the_strings", "Waltz Of The Strings", None),
    ("polka_slap", "Polka Slap", None),
    ("bossa_bass", "Bossa Bass", None),
    ("jazz_walk", "Jazz Walk", None),
    ("blues_in_e", "Blues In E", None),
    ("funky_in_a", "Funky In A", None),
    ("dub_bass", "Dub Bass", None),
    ("synth_bass", "Synth Bass", None),
    ("warm_up_exercise", "Warm Up Exercise", None),
    ("chromatic_drill", "Chromatic Drill", None),
    ("arpeggio_drill", "Arpeggio Drill", None),
    ("birthday_bass", "Birthday Bass", None),
    ("summer_bass", "Summer Bass", None),
]

XMAS_SONGS = ["jingle_bass", "silent_slap", "frosty_frets", "sleigh_slap", "snowy_groove"]

ITALIAN = [
    fixed("prego", "Prego", 45),
    fixed("cosa", "Cosa?", 50),
    fixed("epico", "Epico", 50),
    say("Ciao"),
    say("Ciao Slapper"),
    say("Mamma mia"),
    say("Bellissimo"),
    say("Perfetto"),
    say("Andiamo"),
    say("Basta"),
    say("Allora"),
    say("Dai, dai, dai", key="dai_dai_dai"),
    say("Grazie mille"),
    say("Bravo ragazzo"),
    say("Che schifo"),
    say("Pazzesco"),
    say("Incre~dibile"),
    say("Magnifico"),
    say("Va bene"),
    say("Non lo so"),
    say("Piano piano"),
    say("Forza"),
    say("Suona il basso"),
    say("Che bello"),
    say("Ecco"),
    say("Cervello"),
    say("What's up Stronzo 69", key="stronzo69", label="What's Up  Stronzo  69"),
    say("Big Pipi"),
]

THERAPY = [
    fixed("good", "Good", 50),
    fixed("cool", "Cool", 50),
    fixed("congrats_therapy", "Congrats", 28),
    fixed("i_know_it_can_be_hard", "I Know  It Can  Be  Hard", 30),
    say("You are doing great"),
    say("Take a deep breath"),
    say("Breathe in"),
    say("Breathe out"),
    say("Relax your hands"),
    say("Relax your shoulders"),
    say("Drink some water"),
    say("Take a break"),
    say("Stretch your fingers"),
    say("It's okay to fail"),
    say("Mistakes are fine"),
    say("Be patient"),
    say("One step at a time"),
    say("Small steps"),
    say("Practice a little every day"),
    say("Progress over perfection"),
    say("You got this"),
    say("I believe in you"),
    say("Proud of you"),
    say("Keep going"),
    say("Rest is practice too"),
    say("Listen to yourself"),
    say("Enjoy the music"),
    say("Play what you feel"),
    say("Trust the process"),
    say("Be kind to yourself"),
    say("Everyone starts somewhere"),
    say("Slow is smooth"),
    say("Smooth is fast"),
    say("Tomorrow is a new day"),
    say("Talk to a friend"),
    say("Sleep well"),
    say("Good morning"),
    say("Good night"),
    say("Well played"),
    say("Nice try"),
    say("Almost there"),
    say("That's progress"),
    say("Celebrate small wins"),
    say("Music heals"),
    say("Smile"),
    say("Thank you"),
    say("Sending good vibes"),
    say("Hug your bass"),
    say("Stay hydrated"),
    say("Posture check"),
    say("Close your eyes"),
    say("Count to four"),
    say("Hum the bass line"),
    say("Find your pace"),
    say("Good job"),
    say("Remember to have fun"),
]


def music_rows():
    rows, titles = [], []
    for key, title, row in MUSIC:
        rows.append(row or say(title, key=key))
        if title is not None:
            titles.append((key, title))
    return rows, titles


def catalog_rows():
    music, _ = music_rows()
    groups = [(1, CATCHPHRASES), (2, REACTIONS), (3, music), (4, ITALIAN), (5, THERAPY)]
    return [(row.key, row.label, row.font, colour) for colour, rows in groups for row in rows]


def file_id(key):
    """A stable 33-character file id per key, in the alphabet of the host's ids."""
    digest = hashlib.sha256(b"voskozarn-sound-file:" + key.encode("ascii")).digest()
    return "1" + base64.urlsafe_b64encode(digest).decode("ascii")[:32]


def link_of(key):
    return "{host}/uc?export=download&id=" + file_id(key)


def table(header, rows):
    return "".join(line + "\n" for line in [header] + ["\t".join(str(f) for f in r) for r in rows])


def build():
    """Returns file name -> content of every table."""
    catalog = catalog_rows()
    _, titles = music_rows()
    return {
        "catalog.tsv": table(check_assets.CATALOG_HEADER, catalog),
        "music_titles.tsv": table(check_assets.TITLES_HEADER, titles),
        "links.tsv": table(check_assets.LINKS_HEADER, [(r[0], link_of(r[0])) for r in catalog]),
        "xmas_songs.txt": "".join(key + "\n" for key in XMAS_SONGS),
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    default_out = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets")
    parser.add_argument("--out", default=default_out)
    args = parser.parse_args()

    files = build()
    errors = check_assets.verify_tables(*(files[name] for name in check_assets.TABLE_FILES))
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f"generate_tables: {len(errors)} problem(s); nothing written", file=sys.stderr)
        return 1
    os.makedirs(args.out, exist_ok=True)
    for name, content in files.items():
        path = os.path.join(args.out, name)
        tmp = path + ".tmp"
        with open(tmp, "w", encoding="utf-8", newline="\n") as f:
            f.write(content)
        os.replace(tmp, path)
    print(f"generate_tables: wrote {', '.join(files)} to {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
