"""The notes of the game's music, written for Orvanta.

Each piece is one loop: a tempo, a chord a bar (or two, half a bar each, split by ","; "G/B" is G over B), a melody and a style that
says how the accompaniment plays the chords. A melody token is NOTE:BEATS ("E5:1", "r:0.5" is a rest);
the melody of a piece must fill its bars exactly.
"""

# Microseconds a beat. Each is a whole number of 4 ms, so every bar is a whole number of the
# synthesiser's 64-sample blocks at 48 kHz and the three rendered copies of a loop line up exactly.
POP = 480000  # 125 beats a minute
BRIGHT = 472000  # about 127 beats a minute
CALM = 750000  # 80 beats a minute
WARM = 600000  # 100 beats a minute

PIECES = [
    {
        # The first stage: rain on the town, a hopeful start.
        "name": "stage1",
        "tempo": POP,
        "style": "pop",
        "lead": 80,  # square lead
        "pad": 89,
        "chords": "C G/B Am F  C G F G  Am Em F C  Dm G C,Am F,G",
        "melody": """
            E5:1 G5:1 A5:0.5 G5:0.5 E5:1 | D5:1.5 B4:0.5 D5:2 | C5:1 E5:1 A5:1.5 G5:0.5 | F5:2 A4:2 |
            E5:0.5 E5:0.5 G5:1 C6:1 B5:0.5 A5:0.5 | G5:3 r:1 | F5:1 A5:1 G5:1 F5:1 | D5:3 r:1 |
            C5:0.5 E5:0.5 A5:1 G5:1 E5:1 | B4:1 E5:1 G5:2 | A5:1 G5:0.5 F5:0.5 C6:1.5 A5:0.5 | G5:2 E5:2 |
            F5:1 E5:1 D5:1 A5:1 | G5:1.5 F5:0.5 D5:2 | E5:1 G5:1 C5:1 E5:1 | D5:2 C5:2 |
        """,
    },
    {
        # The town of lights: quick and sparkling.
        "name": "stage2",
        "tempo": BRIGHT,
        "style": "pop",
        "lead": 81,  # saw lead
        "pad": 88,
        "chords": "D A Bm G  D A G A  Em F#m G D  Em A D,Bm G,A",
        "melody": """
            A5:0.5 F#5:0.5 A5:0.5 B5:0.5 A5:1 F#5:1 | E5:1 C#5:1 E5:2 | D5:0.5 F#5:0.5 B5:1 A5:1 F#5:1 |
            G5:2 D5:1 r:1 |
            F#5:1 A5:1 D6:1 C#6:0.5 B5:0.5 | A5:2 E5:2 | B5:1 A5:1 G5:1 D5:1 | E5:3 r:1 |
            G5:1 E5:0.5 F#5:0.5 G5:1 B5:1 | A5:1 F#5:1 C#5:2 | D5:1 G5:1 B5:1 D6:1 | A5:3 F#5:1 |
            G5:1 F#5:1 E5:1 B4:1 | C#5:1 E5:1 A5:2 | F#5:1 D5:1 B4:1 D5:1 | E5:2 D5:2 |
        """,
    },
    {
        # The quiet sea: the same pulse, softer and rolling.
        "name": "stage3",
        "tempo": POP,
        "style": "soft",
        "lead": 73,  # flute
        "pad": 92,
        "chords": "F C/E Dm Bb  F C Bb C  Gm Am Bb F  Gm C F,Dm Bb,C",
        "melody": """
            A5:1.5 G5:0.5 F5:1 C5:1 | E5:1 G5:1 C6:2 | A5:1 F5:1 D5:1 F5:1 | D5:2 r:2 |
            C5:1 F5:1 A5:1 C6:1 | G5:3 E5:1 | F5:1 D5:1 Bb4:1 D5:1 | C5:3 r:1 |
            D5:1 G5:1 Bb5:1.5 A5:0.5 | C5:1 E5:1 A5:2 | Bb5:1 A5:1 G5:1 F5:1 | C6:3 r:1 |
            Bb5:1 A5:0.5 G5:0.5 D5:1 G5:1 | E5:1 G5:1 C6:2 | A5:1 F5:1 D5:1 F5:1 | E5:2 C5:2 |
        """,
    },
    {
        # The town of steel towers: a driving, minor-key beat.
        "name": "stage4",
        "tempo": BRIGHT,
        "style": "drive",
        "lead": 81,
        "pad": 91,
        "chords": "Am F C G  Am F G E  F G Em Am  Dm E Am,F G,E",
        "melody": """
            E5:0.5 A5:0.5 r:0.5 A5:0.5 G5:0.5 A5:0.5 C6:1 | A5:2 F5:2 | G5:0.5 E5:0.5 G5:1 C6:1 B5:1 |
            D5:2 G5:2 |
            E5:1 A5:0.5 B5:0.5 C6:1 A5:1 | F5:1 A5:1 C6:2 | D6:1 B5:1 G5:1 D5:1 | E5:2 G#5:2 |
            A5:1 F5:1 C5:1 F5:1 | G5:1 B5:1 D6:2 | B5:1 G5:1 E5:1 G5:1 | A5:3 r:1 |
            F5:1 A5:1 D6:1 C6:1 | B5:1 G#5:1 E5:2 | A5:1 C6:1 A5:0.5 F5:0.5 C5:1 | B4:2 G#4:2 |
        """,
    },
    {
        # The school of flowers: bouncy and sweet.
        "name": "stage5",
        "tempo": POP,
        "style": "bounce",
        "lead": 11,  # vibraphone
        "pad": 89,
        "chords": "G D/F# Em C  G D C D  Am Bm C G  Am D G,Em C,D",
        "melody": """
            B5:0.5 D6:0.5 B5:0.5 G5:0.5 A5:1 B5:1 | A5:1 F#5:1 D5:2 | G5:1 B5:1 E6:1 D6:1 | C6:2 E5:2 |
            D5:1 G5:1 B5:1 D6:1 | A5:3 r:1 | E5:1 G5:1 C6:1 E6:0.5 D6:0.5 | D6:2 A5:2 |
            A5:1 C6:1 E6:1 C6:1 | B5:1 D6:1 F#5:2 | G5:1 E5:1 C5:1 E5:1 | D5:2 G5:2 |
            C6:1 B5:1 A5:1 E5:1 | F#5:1 A5:1 D6:2 | B5:1 G5:1 E5:1 G5:1 | A5:2 F#5:2 |
        """,
    },
    {
        # The last stage: slow, wide and solemn, a drum under it.
        "name": "stage6",
        "tempo": WARM,
        "style": "solemn",
        "lead": 48,  # strings
        "pad": 52,
        "chords": "Dm Bb F C  Dm Bb C A  Gm Dm Bb F  Gm A Dm A",
        "melody": """
            D5:2 F5:1 A5:1 | Bb5:3 A5:1 | A5:2 F5:1 C5:1 | E5:4 |
            D5:1 E5:1 F5:1 A5:1 | D6:3 Bb5:1 | G5:2 E5:2 | C#5:4 |
            D5:1 G5:1 Bb5:2 | A5:2 F5:2 | F5:1 D5:1 Bb4:2 | C5:4 |
            Bb4:1 D5:1 G5:2 | A5:2 C#6:2 | D6:2 A5:2 | E5:2 C#5:2 |
        """,
    },
    {
        # The prologue: a gentle piano over broken chords.
        "name": "prologue",
        "tempo": CALM,
        "style": "piano",
        "lead": 0,  # grand piano
        "pad": 48,
        "chords": "Eb Bb/D Cm Ab  Eb Bb Ab Bb  Cm Gm Ab Eb",
        "melody": """
            G5:1.5 F5:0.5 Eb5:1 Bb5:1 | F5:3 D5:1 | Eb5:1 G5:1 C6:1.5 Bb5:0.5 | Ab5:4 |
            G5:1 Bb5:1 Eb6:1 D6:1 | D6:2 Bb5:2 | C6:1 Ab5:1 F5:1 Ab5:1 | G5:3 F5:1 |
            Eb5:1 G5:1 C6:2 | Bb5:1.5 G5:0.5 D5:2 | C5:1 Eb5:1 Ab5:1 C6:1 | Bb5:2 G5:2 |
        """,
    },
    {
        # The endings: warm and unhurried, the whole group together.
        "name": "ending",
        "tempo": WARM,
        "style": "warm",
        "lead": 71,  # clarinet
        "pad": 49,
        "chords": "A E/G# F#m D  A E D E  F#m C#m D A  Bm E A,F#m D,E",
        "melody": """
            C#5:1 E5:1 A5:1.5 G#5:0.5 | B5:2 E5:2 | F#5:1 A5:1 C#6:1 B5:1 | A5:3 r:1 |
            E5:1 A5:1 C#6:1 E6:1 | B5:3 G#5:1 | F#5:1 A5:1 D6:1 C#6:1 | B5:4 |
            A5:1 F#5:1 C#5:1 F#5:1 | G#5:1 E5:1 B5:2 | A5:1 F#5:1 D5:1 F#5:1 | E5:3 r:1 |
            D5:1 F#5:1 B5:1 A5:1 | G#5:1 B5:1 E6:2 | C#6:1 A5:1 E5:1 A5:1 | B5:2 G#5:2 |
        """,
    },
]
