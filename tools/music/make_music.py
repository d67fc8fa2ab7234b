#!/usr/bin/env python3
"""Renders the game's music from the notes in scores.py to looping Ogg Vorbis files in resources/Music/.

Each piece becomes a MIDI file playing its loop three times, rendered by fluidsynth with the General
MIDI soundfont; the middle copy is kept, so its head carries the reverb and release of the bar before it
and its last sample runs on into its first: the loop point falls on a bar line without a click.
Usage: make_music.py [--out FOLDER]   (default: resources/Music beside this tree)
"""

import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

import scores

RATE = 48000
TICKS = 480  # a beat
BEATS = 4  # a bar
COPIES = 3
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
QUALITY = "2"  # oggenc's scale; about 60 kbit/s for this mono music
# Fixed, so the same notes make the same bytes (oggenc picks a random stream serial otherwise).
SERIAL = "1"
MUSIC_PEAK_DB = "-6"
NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
LEAD, PAD, BASS, COMP, DRUMS = 0, 1, 2, 3, 9
KICK, RIM, SNARE, CLAP, HAT, OPEN_HAT, CRASH, SHAKER = 36, 37, 38, 39, 42, 46, 49, 70

# Per style: the bass and comping instruments, and a bar of drums as (beat, note, velocity).
STYLES = {
    "pop": {"bass": 38, "comp": 4, "drums": [(0, KICK, 100), (1, SNARE, 90), (1.5, KICK, 70),
                                              (2, KICK, 100), (3, SNARE, 90)]
            + [(i / 2, HAT, 60) for i in range(8)]},
    "soft": {"bass": 33, "comp": 46, "drums": [(0, KICK, 70), (2, RIM, 50)]
             + [(i / 2, SHAKER, 40 + 10 * (i % 2)) for i in range(8)]},
    "drive": {"bass": 39, "comp": 30, "drums": [(b, KICK, 105) for b in range(4)]
              + [(1, CLAP, 95), (3, CLAP, 95)] + [(b + 0.5, OPEN_HAT, 55) for b in range(4)]},
    "bounce": {"bass": 36, "comp": 12, "drums": [(0, KICK, 95), (1.5, KICK, 75), (2, KICK, 90), (1, CLAP, 85),
                                                  (3, CLAP, 85)] + [(i / 2, SHAKER, 55) for i in range(8)]},
    "solemn": {"bass": 42, "comp": 47, "drums": [(0, KICK, 90), (2.5, KICK, 60), (3, KICK, 80)]},
    "piano": {"bass": None, "comp": 0, "drums": []},
    "warm": {"bass": 32, "comp": 25, "drums": [(0, KICK, 60), (2, RIM, 45), (3.5, RIM, 30)]},
}


def note_number(name):
    """'C#5' -> 73; octave 4 holds middle C (60)."""
    pitch, rest = NAMES[name[0]], name[1:]
    while rest[:1] in ("#", "b"):
        pitch += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + pitch


def chord(symbol):
    """(bass note, triad) of 'F#m' or 'G/B'; the triad sits from the root in octave 4."""
    name, _, bass = symbol.partition("/")
    quality = name.lstrip("ABCDEFG#b")
    root = note_number(name[: len(name) - len(quality)] + "4")
    triad = [root, root + (3 if quality == "m" else 4), root + 7]
    return note_number((bass or name[: len(name) - len(quality)]) + "2"), triad


def bar_chords(piece):
    """Per bar, its chords as (start beat, length in beats, bass, triad)."""
    bars = []
    for bar in piece["chords"].split():
        symbols = bar.split(",")
        length = BEATS / len(symbols)
        bars.append([(i * length, length, *chord(s)) for i, s in enumerate(symbols)])
    return bars


def melody(piece, bar_count):
    """(start beat, length, note) of the melody; every bar must hold exactly four beats."""
    notes, start = [], 0.0
    bars = [b for b in piece["melody"].split("|") if b.strip()]
    if len(bars) != bar_count:
        sys.exit(f"make_music: {piece['name']}: {len(bars)} melody bars for {bar_count} chord bars")
    for index, bar in enumerate(bars):
        beats = 0.0
        for token in bar.split():
            name, length = token.split(":")
            if name != "r":
                notes.append((start + beats, float(length), note_number(name)))
            beats += float(length)
        if abs(beats - BEATS) > 1e-9:
            sys.exit(f"make_music: {piece['name']}: bar {index + 1} holds {beats} beats")
        start += beats
    return notes


def accompaniment(piece, bars):
    """(channel, start beat, length, note, velocity) of the pad, bass, comping and drums for one loop."""
    style = STYLES[piece["style"]]
    events = []
    for index, chords in enumerate(bars):
        at = index * BEATS
        for start, length, bass, triad in chords:
            for n in triad:
                events.append((PAD, at + start, length, n - 12, 52))
            if style["bass"] is not None:
                step = 0.5 if piece["style"] in ("pop", "drive") else 1.0
                for i in range(int(length / step)):
                    octave = 12 if piece["style"] == "drive" and i % 2 else 0
                    events.append((BASS, at + start + i * step, step * 0.9, bass + octave, 88))
            # Broken chords: up and back down the triad an octave apart, an eighth a note.
            figure = [triad[0] - 12, triad[1] - 12, triad[2] - 12, triad[0], triad[1], triad[0], triad[2] - 12,
                      triad[1] - 12]
            if piece["style"] == "piano":
                figure = [bass + 12] + figure[1:]
            for i in range(int(length * 2)):
                events.append((COMP, at + start + i * 0.5, 0.9 if piece["style"] == "piano" else 0.45,
                               figure[i % len(figure)], 58))
        for beat, note, velocity in style["drums"]:
            events.append((DRUMS, at + beat, 0.25, note, velocity))
    return events


def var_length(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.insert(0, (value & 0x7F) | 0x80)
        value >>= 7
    return bytes(out)


def midi_file(piece):
    """A type 0 MIDI file playing the loop COPIES times."""
    bars = bar_chords(piece)
    style = STYLES[piece["style"]]
    loop = [(LEAD, s, l, n, 100) for s, l, n in melody(piece, len(bars))] + accompaniment(piece, bars)
    span = len(bars) * BEATS
    timed = []  # (tick, order, message): note-offs sort before note-ons on the same tick
    for copy in range(COPIES):
        for channel, start, length, note, velocity in loop:
            on = round((copy * span + start) * TICKS)
            off = on + max(1, round(length * TICKS * 0.95))
            timed.append((on, 1, bytes([0x90 | channel, note, velocity])))
            timed.append((off, 0, bytes([0x80 | channel, note, 0])))
    setup = [bytes([0xFF, 0x51, 3]) + piece["tempo"].to_bytes(3, "big")]
    programs = {LEAD: piece["lead"], PAD: piece["pad"], BASS: style["bass"], COMP: style["comp"]}
    for channel, program in programs.items():
        if program is not None:
            setup.append(bytes([0xC0 | channel, program]))
    # A quieter pad and comping under the lead.
    setup += [bytes([0xB0 | PAD, 7, 70]), bytes([0xB0 | COMP, 7, 80]), bytes([0xB0 | LEAD, 7, 110])]
    track = b"".join(b"\x00" + m for m in setup)
    now = 0
    for tick, _, message in sorted(timed):
        track += var_length(tick - now) + message
        now = tick
    track += b"\x00\xff\x2f\x00"
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, TICKS) + b"MTrk" + struct.pack(">I", len(track)) + track


def loop_samples(piece):
    beats = len(piece["chords"].split()) * BEATS
    return beats * piece["tempo"] * RATE // 1_000_000


def render(piece, work, out):
    name = piece["name"]
    midi, rendered, cut = (os.path.join(work, name + ext) for ext in (".mid", ".wav", ".cut.wav"))
    with open(midi, "wb") as f:
        f.write(midi_file(piece))
    subprocess.run(["fluidsynth", "-n", "-i", "-q", "-r", str(RATE), "-g", "0.5", "-o", "synth.chorus.active=0",
                    "-o", "synth.cpu-cores=1", "-T", "wav", "-O", "s16", "-F", rendered, SOUNDFONT, midi],
                   check=True, stdout=subprocess.DEVNULL)
    length = loop_samples(piece)
    with wave.open(rendered, "rb") as source:
        frame = source.getsampwidth() * source.getnchannels()
        source.setpos(length)
        middle = source.readframes(length)
        params = source.getparams()
    if len(middle) != length * frame:
        sys.exit(f"make_music: {name}: the render is shorter than {COPIES} loops")
    with wave.open(cut, "wb") as target:
        target.setparams(params)
        target.writeframes(middle)
    mono = os.path.join(work, name + ".mono.wav")
    # The peak keeps the music under the effects, which peak near full scale.
    subprocess.run(["sox", "-R", "-q", "-D", cut, "-c", "1", mono, "gain", "-n", MUSIC_PEAK_DB], check=True)
    # Ogg Vorbis keeps each page's sample position, so a decoder (vorbisfile on the desktop, stb_vorbis in
    # the browser) plays exactly the loop's samples: no encoder delay or padding to know about.
    target_file = os.path.join(out, name + ".ogg")
    subprocess.run(["oggenc", "--quiet", "-q", QUALITY, "--serial", SERIAL, "-o", target_file, mono], check=True)
    decoded = subprocess.run(["oggdec", "--quiet", "--raw", "-o", "-", target_file], check=True,
                             stdout=subprocess.PIPE).stdout
    if len(decoded) != length * 2:
        sys.exit(f"make_music: {name}.ogg decodes to {len(decoded) // 2} samples, not the loop's {length}")
    print(f"{name}.ogg {length / RATE:6.2f}s {os.path.getsize(target_file):7d} bytes")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(__file__), "..", "..", "resources", "Music"))
    args = parser.parse_args()
    for tool in ("fluidsynth", "sox", "oggenc", "oggdec"):
        if not shutil.which(tool):
            sys.exit(f"make_music: {tool} is missing (scripts/install-deps --generators)")
    if not os.path.exists(SOUNDFONT):
        sys.exit(f"make_music: {SOUNDFONT} is missing (scripts/install-deps --generators)")
    os.makedirs(args.out, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        for piece in scores.PIECES:
            render(piece, work, args.out)


if __name__ == "__main__":
    main()
