#!/usr/bin/env python3
"""Runs two orakel binaries on the same inputs and reports every difference
in standard output, standard error or exit status.

    compare_outputs.py OLD NEW [--cases N] [--seed S] [--orders FILE ...]

The inputs are the given orders files (say the benchmark's), the fuzz seeds
of the tests, and N generated ones: orders made of the game's words, random
bytes, and mutations (cut, doubled, flipped, spliced) of the other inputs.
Each is run with several option sets, some with standard error joined to
standard output; -q keeps the build date out of the comparison.  Exit status 0 when all agree.
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile

# "2>&1": standard error joined to standard output, as on a terminal, so
# that the order of echo and message lines counts too.
OPTION_SETS = [
    ["-q"],
    ["-q", "-e", "2>&1"],
    ["-q", "-m", "-e", "2>&1"],
    ["-q", "-s"],
    ["-q", "-s", "-e"],
    ["-q", "-s", "-m"],
    ["-q", "-s", "-m", "-e"],
    ["-q", "-w"],
    ["-q", "-b", "-e"],
]

WORDS = [
    "PARTEI", "EINHEIT", "NAECHSTER", "TEMP", "MACHE", "ENDE", "GIB", "LIEFERE", "ALLES",
    "SILBER", "PERSONEN", "REKRUTIERE", "KAUFE", "VERKAUFE", "UND", "BOTSCHAFT", "REGION",
    "ADRESSE", "internet:a@b.de", "internet:x", "ZAUBERE", "Teleportation", "Totenruf",
    "Donnerbeben", "KAMPFZAUBER", "ZEIGE", "NACH", "N", "LERNE", "LEHRE", "BENENNE",
    "BESCHREIBE", "BETRETE", "BURG", "SCHIFF", "BAUERN", "Langbogen", "Langboegen", "Juwel",
    "Schwert", "Schwerter", "SAMMEL", "SENDE", "TREIBE", "FINDE", "HELFE", "NICHT", "STIRB",
    "PASSWORT", "E", "P", "B", "K", "S", "Sch", "Schi", "1", "0", "-5", "70000", "32767",
    "-32768", "12a", "Erschaffe", "Erschaffe einen", "Erschaffe ein Amulett der Heilung",
    "Hain der 1000 jaehrigen Eichen", "Armbrustschiessen", "ARMBRUSTSCHIESSEN", "armbrust",
    "Myrrhe_Saeckchen", "\"Myrrhe Saeckchen\"", "Oel Amphoren", "Weihrauch", "ZAUBERBUCH",
    "KOMMANDO", "HINTEN", "STRASSEN", "Boot", "Trireme", "ARBEITEN", "BEKLAUE", "BELAGERE",
    "BEWACHE", "FOLGE", "FORSCHEN", "KAEMPFE", "KONTAKTIERE", "UNTERHALTEN", "VERLASSE",
    "ZERSTOEREN", "ATTACKIERE", "AUSWERTUNG", "ZIPPED", "Stra\xe1enbau", "\xff",
    "\"", "\"a b\"", "\" x\"", "\"\"", ";", "; Kommentar", "_", "\\_", "a\\_b_c", "\t", "\r",
    "\x1a", "\n", "\n\n", "  ", " ", "\f", "\v", "\x00",
]


def gen_words(rng):
    out = []
    for _ in range(rng.randint(0, 400)):
        k = rng.randint(0, 9)
        if k < 6:
            out.append(rng.choice(WORDS))
            out.append(" " if rng.random() < 0.9 else "")
        elif k < 8:
            out.append("\n")
        elif k < 9:
            out.append(chr(rng.randint(0, 255)))
        else:
            out.append(chr(ord("a") + rng.randint(0, 25)) * rng.randint(0, 1200))
    return "".join(out).encode("latin-1")


def gen_structured(rng):
    """Well-formed party and unit blocks with one odd order now and then."""
    lines = []
    for p in range(rng.randint(1, 3)):
        lines.append("PARTEI %d %s" % (rng.randint(0, 5), rng.choice(["pw", "\"geheim\"", ""])))
        for u in range(rng.randint(0, 30)):
            lines.append("EINHEIT %d" % rng.randint(0, 40))
            for _ in range(rng.randint(0, 8)):
                n = rng.randint(1, 5)
                lines.append(" ".join(rng.choice(WORDS) for _ in range(n)))
            if rng.random() < 0.2:
                t = rng.randint(0, 5)
                lines += ["MACHE TEMP %d" % t, "REKRUTIERE %d" % rng.randint(0, 3),
                          rng.choice(["LERNE Reiten", "ARBEITEN", "GIB 3 ALLES", "ATTACKIERE 4"])]
                if rng.random() < 0.7:
                    lines.append("ENDE")
                lines.append("GIB TEMP %d %d %s" % (t, rng.randint(0, 200),
                                                     rng.choice(["SILBER", "PERSONEN"])))
        if rng.random() < 0.8:
            lines.append("NAECHSTER")
    sep = rng.choice(["\n", "\r\n"])
    return (sep.join(lines) + sep).encode("latin-1")


def mutate(rng, data, count=None):
    if not data:
        return data
    data = bytearray(data)
    for _ in range(count or rng.randint(1, 8)):
        k = rng.randint(0, 5)
        i = rng.randint(0, len(data))
        if k == 0:  # cut
            j = min(len(data), i + rng.randint(0, 64))
            del data[i:j]
        elif k == 1:  # double a piece
            j = min(len(data), i + rng.randint(0, 200))
            data[i:i] = data[i:j]
        elif k == 2 and data:  # flip a byte
            data[min(i, len(data) - 1)] = rng.randint(0, 255)
        elif k == 3:  # insert a special byte
            data[i:i] = rng.choice([b"\"", b";", b" ", b"  ", b"\n", b"\r", b"\t", b"_", b"\\",
                                    b"\x1a", b"\xff", b"\x00"])
        elif k == 4:  # a long run
            data[i:i] = bytes([rng.choice(b"x \"_")]) * rng.randint(1, 1100)
        else:  # a word
            data[i:i] = rng.choice(WORDS).encode("latin-1")
    return bytes(data)


def run(binary, options, path, stdin_data=None):
    merged = "2>&1" in options
    args = [binary] + [o for o in options if o != "2>&1"] + ([path] if path else [])
    p = subprocess.run(args, input=stdin_data, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT if merged else subprocess.PIPE)
    return p.returncode, p.stdout, p.stderr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("old")
    ap.add_argument("new")
    ap.add_argument("--cases", type=int, default=3000)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--orders", nargs="*", default=[])
    a = ap.parse_args()
    rng = random.Random(a.seed)

    inputs = []
    for f in a.orders:
        with open(f, "rb") as fh:
            data = fh.read()
        inputs.append((f, data, True))
        # The whole file again with a few hundred faults spread over it, so
        # that messages meet full output blocks (no Ctrl-Z, which would end it).
        inputs.append((f + " with faults", mutate(rng, data, 300).replace(b"\x1a", b""), True))
    seeds = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests",
                         "checker", "fuzz", "seeds")
    if os.path.isdir(seeds):
        for name in sorted(os.listdir(seeds)):
            with open(os.path.join(seeds, name), "rb") as fh:
                inputs.append(("seed " + name, fh.read()[1:], False))  # first byte: options
    pool = [d for _, d, _ in inputs]
    fixed = len(pool)  # the given files and seeds stay in the pool
    for i in range(a.cases):
        k = i % 4
        if k == 0:
            d = gen_words(rng)
        elif k == 1:
            d = gen_structured(rng)
        elif k == 2:
            d = bytes(rng.randint(0, 255) for _ in range(rng.randint(0, 3000)))
            d = b"PARTEI 1 x\nEINHEIT 1\n" + d
        else:
            base = rng.choice(pool) if pool else gen_structured(rng)
            if len(base) > 20000:  # a slice of a large file, from a line start
                s = base.find(b"\n", rng.randint(0, len(base) - 20000)) + 1
                base = b"PARTEI 1 x\n" + base[s:s + rng.randint(0, 20000)]
            d = mutate(rng, base)
        pool.append(d)
        if len(pool) > 200:
            pool.pop(rng.randint(fixed, len(pool) - 1))
        inputs.append(("case %d" % i, d, False))

    differences = 0
    runs = 0
    with tempfile.TemporaryDirectory() as tmp:
        path = os.path.join(tmp, "orders.txt")
        for name, data, every_option in inputs:
            with open(path, "wb") as fh:
                fh.write(data)
            sets = OPTION_SETS if every_option else [rng.choice(OPTION_SETS), rng.choice(OPTION_SETS)]
            for options in sets:
                stdin = rng.random() < 0.1 and not every_option
                old = run(a.old, options, None if stdin else path, data if stdin else None)
                new = run(a.new, options, None if stdin else path, data if stdin else None)
                runs += 1
                if old != new:
                    differences += 1
                    keep = os.path.join(tempfile.gettempdir(), "orakel_diff_%d.txt" % differences)
                    with open(keep, "wb") as fh:
                        fh.write(data)
                    print("DIFFERENT: %s with %s%s (input kept in %s); status %d / %d" %
                          (name, " ".join(options), " on stdin" if stdin else "", keep, old[0],
                           new[0]))
                    if differences >= 20:
                        print("stopping after 20 differences")
                        return 1
    print("%d runs on %d inputs: %d different" % (runs, len(inputs), differences))
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
