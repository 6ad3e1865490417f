#!/usr/bin/env python3
"""Writes examples/demo/REPORT.TXT, the computer report of the demo game, and
examples/demo/QUARN1.DAT, the map the party kept from the turns before.

The world below is hand-made: a coast of 24 land regions of every terrain
inside a sea, the player's party "Die Nordlichter" (42) with a dozen units,
three foreign parties, castles, ships, spells and the message sections of a
turn.  The script only keeps the neighbour lines consistent with the region
blocks and writes the file in code page 437 with CR LF line ends.

    python3 tools/gen_report/make_demo.py examples/demo/REPORT.TXT examples/demo/QUARN1.DAT

The map holds the core as the report of turn 24 showed it (a few peasants
fewer, the peasant history of that turn) and, east of it, regions explored
in turn 23 that this turn's report does not describe.
"""
import struct
import sys

OWN = 42
TURN = 25

# (x, y): (terrain, name, description)
LAND = {
    (2, 0): ("Gletscher", "Frostgrat", "Ewiges Eis, nur Schneehasen finden hier Nahrung."),
    (3, 0): ("Gletscher", "Weißhorn", ""),
    (4, 0): ("Berge", "Adlerfels", "Schroffe Gipfel über dem Nordmeer."),
    (1, 1): ("Ebene", "Kleeweide", ""),
    (2, 1): ("Hochland", "Windheide", "Heide und Wacholder, so weit das Auge reicht."),
    (3, 1): ("Berge", "Eisenberg", "In den Stollen des Eisenbergs wird seit Generationen Erz gebrochen; die Zwerge der Gegend erzählen, die Adern reichten bis unter das Meer."),
    (4, 1): ("Berge", "Graukamm", ""),
    (5, 1): ("Wald", "Tannenhain", ""),
    (1, 2): ("Ebene", "Seewiesen", ""),
    (2, 2): ("Ebene", "Mühlental", "Wassermühlen säumen den Bach."),
    (3, 2): ("Wald", "Dunkelforst", "Alte Eichen und Buchen, kaum ein Lichtstrahl fällt auf den Boden."),
    (4, 2): ("Wald", "Eichenrode", ""),
    (5, 2): ("Sumpf", "Nebelmoor", "Irrlichter tanzen über dem Moor."),
    (1, 3): ("Wueste", "Glutsand", ""),
    (2, 3): ("Ebene", "Goldfeld", "Reiche Felder und ein befestigter Markt."),
    (3, 3): ("Ebene", "Kornau", "Die Hauptstadt der Nordlichter liegt an einer Furt der Korn."),
    (4, 3): ("Wald", "Birkenbruch", ""),
    (5, 3): ("Sumpf", "Krötenmoor", ""),
    (1, 4): ("Wueste", "Dürrtal", ""),
    (2, 4): ("Wueste", "Sandmeer", "Wanderdünen verschlucken jeden Pfad."),
    (3, 4): ("Ebene", "Hafenau", "Ein kleiner Hafen an der Südküste."),
    (4, 4): ("Hochland", "Steinhöhe", ""),
    (5, 4): ("Ebene", "Südmark", ""),
    (3, 5): ("Ebene", "Kap Ende", "Die südlichste Landspitze, ein Leuchtfeuer warnt die Schiffe."),
}
# Regions outside the described square that the party knows only as neighbours.
OUTSIDE = {
    (7, 2): ("Berge", "Ostwacht"),
    (7, 3): ("Ebene", "Ostufer"),
}
WIDTH, HEIGHT = 7, 6

# Land statistics: trees, peasants, silver, horses, road, wage, recruits, demand.
STATS = {
    "Gletscher": (0, 80, 900, 0, 0, 11, 2, 3),
    "Berge": (15, 900, 12000, 10, 0, 11, 22, 9),
    "Hochland": (40, 1600, 26000, 60, 0, 12, 40, 16),
    "Ebene": (30, 3800, 68000, 140, 0, 13, 95, 38),
    "Wald": (480, 2100, 33000, 30, 0, 12, 52, 21),
    "Sumpf": (60, 700, 8000, 0, 0, 11, 17, 7),
    "Wueste": (0, 300, 4200, 20, 0, 11, 7, 3),
}
ROADS = {(3, 3): 100, (2, 3): 100, (3, 4): 60, (2, 2): 25}
OFFERED = {(3, 3): 52, (2, 3): 55, (3, 4): 54, (1, 4): 51, (5, 2): 53}

TALENTS = [70, 72, 76, 82, 84, 79, 87, 71, 73, 74, 75, 77, 78, 80, 81, 83, 85, 86, 88, 89, 90, 91, 92]
TALENT_NAMES = {70: "Armbrustschießen", 71: "Bergbau", 72: "Bogenschießen", 73: "Burgenbau", 74: "Handeln",
                75: "Holzfällen", 76: "Katapultbedienung", 77: "Magie", 78: "Pferdedressur", 79: "Reiten",
                80: "Rüstungsbau", 81: "Schiffsbau", 82: "Schwertkampf", 83: "Segeln", 84: "Speerkampf",
                85: "Steinbau", 86: "Straßenbau", 87: "Taktik", 88: "Tarnung", 89: "Unterhaltung",
                90: "Waffenbau", 91: "Wagenbau", 92: "Wahrnehmung"}
ITEMS = [30, 31, 32, 11, 12, 37, 33, 34, 35, 36, 38, 39, 50, 51, 52, 53, 54, 55, 56]
ITEM_NAMES = {30: "Eisen", 31: "Holz", 32: "Steine", 11: "Pferde", 12: "Wagen", 37: "Katapulte",
              33: "Schwerter", 34: "Speere", 35: "Armbrüste", 36: "Bögen", 38: "Kettenhemden",
              39: "Plattenpanzer", 50: "Balsam", 51: "Gewürz", 52: "Juwelen", 53: "Myrrhe",
              54: "Öl", 55: "Seide", 56: "Weihrauch"}

PARTIES = {OWN: "Die Nordlichter", 7: "Bund der Händler", 13: "Schattenklan", 99: "Die Waldläufer"}

# Units: region, number, name, description, party, persons, race, castle, ship,
# guards; own units also silver, status, order, talents, spells, items, magic.
UNITS = [
    dict(at=(3, 3), no=101, name="Wache von Kornau", descr="Die Stadtwache in blauen Mänteln.",
         party=OWN, persons=20, race="Menschen", castle=12, guards=1, silver=860, status=0,
         order="BEWACHE", talents={82: 180, 87: 30}, items={33: 20, 38: 10}),
    dict(at=(3, 3), no=102, name="Rat der Stadt", descr="", party=OWN, persons=3, race="Menschen",
         castle=12, silver=5400, status=1, order="LERNE Handeln", talents={74: 90, 92: 30}),
    dict(at=(3, 3), no=103, name="Steuereintreiber", descr="", party=OWN, persons=5, race="Zwerge",
         silver=1250, status=1, order="TREIBE", talents={88: 30, 92: 90}),
    dict(at=(3, 3), no=104, name="Sänger", descr="Fahrende Spielleute mit Laute und Flöte.", party=OWN,
         persons=2, race="Halblinge", silver=240, status=2, order="UNTERHALTE",
         talents={89: 300}),
    dict(at=(2, 2), no=105, name="Müller", descr="", party=OWN, persons=12, race="Menschen",
         silver=96, status=1, order="ARBEITE", talents={}),
    dict(at=(3, 1), no=106, name="Bergleute", descr="", party=OWN, persons=8, race="Zwerge",
         silver=310, status=0, order="MACHE Eisen", talents={71: 450, 85: 90},
         items={30: 34, 32: 12}),
    dict(at=(3, 2), no=107, name="Holzfäller", descr="", party=OWN, persons=6, race="Elfen",
         silver=50, status=1, order="MACHE Holz", talents={75: 180, 72: 90}, items={31: 22, 36: 6}),
    dict(at=(3, 2), no=108, name="Zauberin Ilva", descr="Eine hagere Frau mit einem Stab aus Eschenholz.",
         party=OWN, persons=1, race="Elfen", silver=700, status=1, order="ZAUBERE Sturmwind",
         talents={77: 630, 92: 180}, spells=["Sturmwind", "Nebelschleier", "Heilung der Kranken und Schwachen im ganzen Land"],
         magic={"Zauberstab des Feuers": 1, "Amulett der Heilung": 1}),
    dict(at=(3, 4), no=109, name="Hafenmeister", descr="", party=OWN, persons=4, race="Menschen",
         ship=21, silver=180, status=0, order="NACH Osten", talents={83: 300, 81: 90},
         items={31: 5}),
    dict(at=(3, 4), no=110, name="Matrosen", descr="", party=OWN, persons=10, race="Menschen",
         ship=21, silver=0, status=0, order="", talents={83: 90}),
    dict(at=(4, 4), no=111, name="Späher", descr="", party=OWN, persons=1, race="Halblinge",
         silver=20, status=2, order="NACH Westen", talents={88: 180, 92: 90, 79: 30}, items={11: 1}),
    dict(at=(4, 5), no=112, name="Fischer", descr="", party=OWN, persons=3, race="Menschen",
         ship=22, silver=30, status=1, order="LERNE Segeln", talents={83: 90}),
    dict(at=(1, 3), no=113, name="Karawane", descr="Lastkamele und Wagen voller Handelsgüter.", party=OWN,
         persons=4, race="Orks", silver=2200, status=0, order="KAUFE 5 Juwelen",
         talents={74: 180, 78: 90}, items={11: 6, 12: 2, 55: 4, 52: 3}),
    # foreign units
    dict(at=(3, 3), no=201, name="Händler aus Goldfeld", descr="Sie bieten Seide feil.", party=7,
         persons=2, race="Menschen"),
    dict(at=(2, 3), no=202, name="Marktwache", descr="", party=7, persons=15, race="Menschen",
         castle=31, guards=1, items={34: 15}),
    dict(at=(2, 3), no=203, name="Kaufleute", descr="", party=7, persons=6, race="Zwerge", castle=31),
    dict(at=(5, 2), no=204, name="Schatten", descr="Gestalten im Nebel.", party=13, persons=9,
         race="Untote", guards=1),
    dict(at=(2, 4), no=205, name="Dünenreiter", descr="", party=99, persons=5, race="Orks"),
    dict(at=(4, 2), no=206, name="Jäger", descr="", party=99, persons=3, race="Elfen"),
    dict(at=(6, 3), no=207, name="Seefahrer", descr="", party=7, persons=6, race="Menschen", ship=41),
    dict(at=(5, 2), no=208, name="Unbekannte", descr="", party=-1, persons=2, race="Goblins"),
]
PARTIES[-1] = "Unbekannt"

CASTLES = {
    (3, 3): [dict(no=12, name="Feste Kornau", descr="Steinerne Mauern mit vier Türmen.", size=300,
                  owner=101, party=OWN)],
    (2, 3): [dict(no=31, name="Marktburg", descr="", size=40, owner=202, party=7)],
    (3, 1): [dict(no=14, name="Alter Wachturm", descr="Verfallen und verlassen.", size=1, owner=0,
                  party=0)],
}
SHIPS = {
    (3, 4): [dict(no=21, name="Seewind", descr="Eine schlanke Karavelle.", type="Karavelle",
                  state=100, captain=109, party=OWN)],
    (4, 5): [dict(no=22, name="Möwe", descr="", type="Boot", state=100, captain=112, party=OWN)],
    (6, 3): [dict(no=41, name="Goldene Gans", descr="Ein behäbiges Handelsschiff.", type="Trireme",
                  state=85, captain=207, party=7)],
}

SECTIONS = [
    ("FEHLER", [
        "Späher (111): NACH Westen - Die Einheit hat zu wenig Silber für die Reise, wird aber trotzdem versuchen zu gehen.",
    ]),
    ("WARNUNGEN", ["Müller (105): Die Einheit hat nicht genug Silber für den Unterhalt im nächsten Monat."]),
    ("MELDUNGEN", [
        "Rat der Stadt (102) lernt Handeln.",
        "Bergleute (106) produzieren 34 Eisen.",
        "Eine Botschaft von Bund der Händler (7): Wir bieten euch Seide gegen Juwelen an, zu den Preisen des letzten Monats. Antwortet bis zum nächsten Zug!",
    ]),
    ("KAEMPFE", [
        "Schatten (204) greifen Späher (111) in Nebelmoor (5,2) an.",
        "Späher (111) flieht und verliert 0 Personen.",
    ]),
    ("EREIGNISSE", ["In Kornau (3,3) wurden 12 Kinder geboren.", "Ein Sturm zieht über das Nordmeer."]),
    ("EINKOMMEN", [
        "Sänger (104) verdient als Entertainer 120 Silber.",
        "Steuereintreiber (103) treibt 300 Silber an Steuern ein.",
        "Müller (105) verdient 156 Silber durch Arbeit.",
        "Wache von Kornau (101) zahlt 400 Silber Unterhalt.",
    ]),
    ("HANDEL", [
        "Karawane (113) kauft 3 Juwelen für $267.",
        "Karawane (113) verkauft 4 Seidenballen für $360.",
    ]),
    ("PRODUKTION", ["Holzfäller (107) schlagen 22 Holz.", "Bergleute (106) bauen 12 Steine ab."]),
    ("BEWEGUNGEN", ["Späher (111) reist von Südmark (5,4) nach Steinhöhe (4,4)."]),
    ("ZAUBER", ["2", "Sturmwind: Ein kräftiger Wind bläst ein Schiff zwei Regionen weit.",
                "3", "Nebelschleier: Ein dichter Nebel verbirgt die Einheiten einer Region."]),
    ("TRAENKE", ["Heiltrank: Aus Myrrhe und Weihrauch gebraut, heilt er zehn Verwundete."]),
    ("ALLIIERTE", ["7", "Bund der Händler"]),
    ("ADRESSEN", [
        "Partei 7: Bund der Händler, haendler@example.org",
        "Partei 13: Schattenklan, keine Adresse",
        "Partei 99: Die Waldläufer, waldlaeufer@example.org",
    ]),
]


def terrain_at(x, y):
    if (x, y) in LAND:
        return LAND[(x, y)][0]
    if (x, y) in OUTSIDE:
        return OUTSIDE[(x, y)][0]
    return "Ozean"


def name_at(x, y):
    if (x, y) in LAND:
        return LAND[(x, y)][1]
    if (x, y) in OUTSIDE:
        return OUTSIDE[(x, y)][1]
    return "Ozean"


def q(text):
    return '"' + text + '"'


def main(path):
    out = []
    w = out.append
    w("Atlantis - Computer-Report fuer Die Nordlichter (42)")
    w("")
    w("VERSION 6.0")
    w("PARTEI %d" % OWN)
    w("%d ;Runde" % TURN)
    w(q("Abgabetermin für den nächsten Zug: Samstag, 18 Uhr"))
    w(q("nordlicht"))
    for key, lines in SECTIONS:
        w(key)
        for line in lines:
            w(line if line.isdigit() else q(line))

    for y in range(HEIGHT):
        for x in range(WIDTH):
            terrain = terrain_at(x, y)
            w("REGION %d %d" % (x, y))
            if terrain == "Ozean":
                w(q("Ozean"))
                w(q(""))
                w(q("Ozean"))
                for v, c in ((0, "Bäume"), (0, "Bauern"), (0, "Silber"), (0, "Pferde"), (0, "Straße"),
                             (11, "Lohn"), (0, "Steuern"), (0, "Unterhaltung"), (0, "Arbeitsplätze"),
                             (0, "Nachfrage"), (0, "Luxusnachfrage"), (0, "Rekruten")):
                    w("%d ;%s" % (v, c))
            else:
                _, name, descr = LAND[(x, y)]
                trees, peas, silver, horses, road, wage, recruits, demand = STATS[terrain]
                # A little variety between regions of one terrain.
                peas += 37 * x + 11 * y
                silver += 700 * x + 230 * y
                road = ROADS.get((x, y), road)
                w(q(name))
                w(q(descr))
                w(q(terrain))
                w("%d ;Bäume" % trees)
                w("%d ;Bauern" % peas)
                w("%d ;Silber" % silver)
                w("%d ;Pferde" % horses)
                w("%d ;Straße" % road)
                w("%d ;Lohn" % wage)
                w("%d ;Steuern" % (silver // 10))
                w("%d ;Unterhaltung" % (silver // 20))
                w("%d ;Arbeitsplätze" % (peas // 2))
                w("%d ;Nachfrage" % 0)
                w("%d ;Luxusnachfrage" % demand)
                w("%d ;Rekruten" % recruits)
            for nx, ny in ((x, y - 1), (x, y + 1), (x + 1, y), (x - 1, y)):
                w(q("%s (%d,%d)" % (name_at(nx, ny), nx, ny)))
                w(q(terrain_at(nx, ny)))
            if terrain != "Ozean":
                w("PREISE")
                for code in range(50, 57):
                    price = [30, 25, 89, 40, 45, 90, 60][code - 50] + x + y
                    if OFFERED.get((x, y)) == code:
                        price = -price
                    w("%d ;%s" % (price, ITEM_NAMES[code]))
            for u in UNITS:
                if u["at"] != (x, y):
                    continue
                w("EINHEIT %d" % u["no"])
                w(q(u["name"]))
                w(q(u["descr"]))
                w("%d ;Partei" % u["party"])
                w(q(PARTIES[u["party"]]))
                w("%d ;Personen" % u["persons"])
                w(q(u["race"]))
                w("%d ;Burg" % u.get("castle", 0))
                w("%d ;Schiff" % u.get("ship", 0))
                w("%d ;bewacht" % u.get("guards", 0))
                if u["party"] == OWN:
                    w("%d ;Silber" % u["silver"])
                    w("%d ;Status" % u["status"])
                    w(q(u["order"]))
                    w("TALENTE")
                    for code in TALENTS:
                        w("%d ;%s" % (u["talents"].get(code, 0), TALENT_NAMES[code]))
                    if u.get("spells"):
                        w("SPRUECHE")
                        for s in u["spells"]:
                            w(q(s))
                if u["party"] == OWN or u.get("items"):
                    w("GEGENSTAENDE")
                    for code in ITEMS:
                        w("%d ;%s" % (u.get("items", {}).get(code, 0), ITEM_NAMES[code]))
                    w("MAGISCHES")
                    for mname, count in u.get("magic", {}).items():
                        w('%d "%s"' % (count, mname))
            for c in CASTLES.get((x, y), []):
                w("BURG %d" % c["no"])
                w(q(c["name"]))
                w(q(c["descr"]))
                w("%d ;Größe" % c["size"])
                w("%d ;Burgherr" % c["owner"])
                w("%d ;Partei" % c["party"])
            for s in SHIPS.get((x, y), []):
                w("SCHIFF %d" % s["no"])
                w(q(s["name"]))
                w(q(s["descr"]))
                w(q(s["type"]))
                w("%d ;Zustand" % s["state"])
                w("%d ;Kapitän" % s["captain"])
                w("%d ;Partei" % s["party"])
    data = ("\r\n".join(out) + "\r\n").encode("cp437")
    with open(path, "wb") as f:
        f.write(data)


SYMBOL = {"Berge": 0x1E, "Ebene": 0x2D, "Gletscher": 0x2A, "Hochland": 0x5E, "Ozean": 0x7E,
          "Sumpf": 0xFA, "Wald": 0x05, "Wueste": 0x2E}
# Known from turn 23 (Turn_Code 211): terrain, name, trees, peasants, silver.
EARLIER = {
    (7, 2): ("Berge", "Ostwacht", 12, 850, 11000),
    (7, 3): ("Ebene", "Ostufer", 25, 3100, 52000),
    (8, 2): ("Hochland", "Fernheide", 35, 1400, 21000),
    (8, 3): ("Wald", "Grenzwald", 520, 1900, 28000),
}
EARLIER_OCEAN = [(7, 1), (8, 1), (9, 2), (9, 3), (8, 4), (7, 4)]

# The 100-byte record of the map file, little-endian, field by field.
RECORD = struct.Struct("<hhB15sBhhihhBhBihhhhBBBBBIIIBBhhihhBBBBhB13s")


def record(x, y, terrain, name, status, trees=0, peasants=0, silver=0, wage=11, horses=0, road=0,
           recruits=0, demand=0, before=-1, now=-1, luxury=255, foreign_guards=0, own_castle=0,
           foreign_castle=0):
    raw = name.encode("cp437")
    return RECORD.pack(x, y, len(raw), raw.ljust(15, b"\0"), SYMBOL[terrain], trees, peasants, silver,
                       wage, horses, luxury, status, 0, 0, 0, 0, 0, foreign_guards, 0, 0, 0, own_castle,
                       foreign_castle, 0, 0, 0, road, 0, recruits, demand, silver // 20, before, now,
                       0, 0, 0, 1, 0, 0, bytes(13))


def write_map(path):
    recs = []
    for (x, y), (terrain, name, _) in LAND.items():
        trees, peas, silver, horses, road, wage, recruits, demand = STATS[terrain]
        peas += 37 * x + 11 * y - 40
        silver += 700 * x + 230 * y - 800
        road = ROADS.get((x, y), road)
        luxury = OFFERED.get((x, y), 255)
        guards = 15 if (x, y) == (2, 3) else 0
        recs.append(((y, x), record(x, y, terrain, name, 212, trees, peas, silver, wage, horses, road,
                                    recruits, demand, before=peas - 25, now=peas, luxury=luxury,
                                    foreign_guards=guards, own_castle=int((x, y) == (3, 3)),
                                    foreign_castle=int((x, y) in ((2, 3), (3, 1))))))
    for y in range(-1, HEIGHT + 1):
        for x in range(-1, WIDTH + 1):
            if (x, y) in LAND:
                continue
            if (x, y) in EARLIER or (x, y) in EARLIER_OCEAN:
                continue
            inside = 0 <= x < WIDTH and 0 <= y < HEIGHT
            edge = (x in (-1, WIDTH) and 0 <= y < HEIGHT) or (y in (-1, HEIGHT) and 0 <= x < WIDTH)
            if inside or edge:
                recs.append(((y, x), record(x, y, terrain_at(x, y), "", 0)))
    for (x, y), (terrain, name, trees, peas, silver) in EARLIER.items():
        recs.append(((y, x), record(x, y, terrain, name, 211, trees, peas, silver, 12, 40, 0,
                                    peas // 40, peas // 100, before=-1, now=peas)))
    for (x, y) in EARLIER_OCEAN:
        recs.append(((y, x), record(x, y, "Ozean", "", 0)))
    recs.sort(key=lambda r: r[0])
    with open(path, "wb") as f:
        for _, r in recs:
            f.write(r)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "REPORT.TXT")
    if len(sys.argv) > 2:
        write_map(sys.argv[2])
