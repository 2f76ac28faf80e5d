#!/usr/bin/env python3
"""Lays out Gearstorm's level files from a small vocabulary of track pieces.

Each level is described below as chapters of rounds built from pieces (flat runs,
slopes, steps to jump, pits to clear, kicker ramps, bumps). The script turns them
into ground outlines and writes content/levels/*.json; the files are committed and
the game reads only them. Each level also has a hazard plan (HAZARDS below): how
often a flat run gets a trap, a pad, a crate wall or stars, which kinds its chapter
uses, how often a pit gets a ferry platform, and the chapter's decorations. Plans
start with level 3 and grow in density and variety through the chapters. And each
level gets its armoury (ARMOURY below), laid after the hazards and clear of them:
weapon, gas and health pickups along every round from level 1, and sentry turrets from
the second chapter, the weapon kinds growing in number chapter by chapter. Re-run
after editing a layout:

    python3 tools/levelgen.py            # writes content/levels
    python3 tools/levelgen.py --check    # fails when the files differ from the layouts
"""
import argparse
import json
import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content", "levels")

START_X = -30.0  # ground begins well behind the start line (x = -5)


class Track:
    """Builds one round's top surface as a left-to-right polyline."""

    def __init__(self, rng):
        self.rng = rng
        self.points = [(START_X, 0.0), (0.0, 0.0)]
        self.objects = []
        self.marks = []
        self.last_pad = None  # where the last speed pad stands

    @property
    def x(self):
        return self.points[-1][0]

    @property
    def y(self):
        return self.points[-1][1]

    def add(self, dx, dy):
        self.points.append((round(self.x + dx, 3), round(self.y + dy, 3)))

    def flat(self, length):
        self.add(length, 0.0)

    def slope(self, length, rise, steps=6):
        # A smooth S-curve so the bike rolls onto and off the slope.
        x0, y0 = self.x, self.y
        for i in range(1, steps + 1):
            t = i / steps
            s = 0.5 - 0.5 * math.cos(math.pi * t)
            self.points.append((round(x0 + length * t, 3), round(y0 + rise * s, 3)))

    def step_up(self, height, run=4.0):
        self.add(0.0, height)
        self.flat(run)

    def step_down(self, height, run=4.0):
        self.add(0.0, -height)
        self.flat(run)

    def pit(self, width, depth=6.0, climb=12.0):
        # A gap to jump. Whoever falls in drives out up the far slope, so nobody is
        # ever stuck; the pit is deep enough that a rider at its edge sees no ground.
        self.add(0.0, -depth)
        self.flat(width)
        self.slope(climb, depth, steps=5)
        self.flat(3.0)

    def kicker(self, length=3.0, rise=1.0, drop=1.0, run=6.0):
        # A short ramp that throws the bike into the air, then a lower landing.
        self.add(length, rise)
        self.add(0.0, -(rise + drop))
        self.flat(run)

    def bumps(self, count, height=0.35, width=2.4):
        for _ in range(count):
            self.slope(width / 2, height, steps=3)
            self.slope(width / 2, -height, steps=3)

    def decor(self, kind, dx=0.0, dy=0.0, **extra):
        obj = {"type": kind, "x": round(self.x + dx, 2), "y": round(self.y + dy, 2)}
        obj.update(extra)
        self.objects.append(obj)

    def place(self, kind, x, y, **extra):
        obj = {"type": kind, "x": round(x, 2), "y": round(y, 2)}
        obj.update(extra)
        self.objects.append(obj)

    def ferry(self, width, depth=6.0, climb=12.0):
        # A pit too wide to jump, with a platform ferrying riders across at the lip's
        # height. Whoever misses it drives out up the far slope, as from any pit.
        x0, y0 = self.x, self.y
        self.pit(width, depth, climb)
        # The deck (3 wide) starts at the lip and travels over the pit and up to where the
        # slope still lies half a unit below it.
        start = x0 + 1.6
        reach = width + 0.75 * climb - 3.1
        self.place("platform", start, y0, width=3, height=0.4, path=[[round(reach, 2), 0]])


PIECES = {
    "flat": lambda t, a: t.flat(a[0]),
    "up": lambda t, a: t.slope(a[0], a[1]),
    "down": lambda t, a: t.slope(a[0], -a[1]),
    "step": lambda t, a: t.step_up(a[0], a[1] if len(a) > 1 else 4.0),
    "drop": lambda t, a: t.step_down(a[0], a[1] if len(a) > 1 else 4.0),
    "pit": lambda t, a: t.pit(a[0]),
    "kick": lambda t, a: t.kicker(*a),
    "bumps": lambda t, a: t.bumps(int(a[0]), *a[1:]),
}

SCENERY = {
    1: ["tree", "bush", "rock", "fence", "flag"],
    2: ["cactus", "rock", "skull", "sign"],
    3: ["pine", "rock", "sign", "flag"],
    4: ["rock", "crystal", "sign", "lamp"],
    5: ["rock", "skull", "crystal", "lamp"],
    6: ["lamp", "crate", "sign", "fence"],
}


# Per chapter: the kinds of track object its flats get (with weights), how often a pit
# becomes a ferry, and the decorations between the traps. A level's density (the share
# of flat runs that get something) is set per level in its plan.
HAZARDS = {
    1: dict(kinds={"mud": 3, "speedpad": 2, "spikes": 1, "crates": 1, "stars": 1}, ferry=0.0,
            decor=["pumpkin", "windmill"]),
    2: dict(kinds={"spikes": 3, "thorn": 2, "speedpad": 2, "crates": 1, "stars": 1, "mud": 1}, ferry=0.0,
            decor=[]),
    3: dict(kinds={"spikes": 2, "thorn": 2, "swingthorn": 2, "mud": 2, "speedpad": 2, "stars": 1, "crates": 1},
            ferry=0.3, decor=[]),
    4: dict(kinds={"toxic": 3, "spikes": 2, "swingthorn": 2, "thorn": 1, "speedpad": 2, "crates": 1, "stars": 1,
                   "block": 1}, ferry=0.35, decor=[]),
    5: dict(kinds={"fire": 4, "thorn": 2, "spikes": 1, "swingthorn": 2, "toxic": 1, "speedpad": 2, "stars": 1},
            ferry=0.4, decor=["pumpkin"]),
    6: dict(kinds={"fire": 2, "toxic": 2, "spikes": 2, "thorn": 2, "swingthorn": 2, "mud": 1, "speedpad": 2,
                   "crates": 1, "stars": 1, "block": 1}, ferry=0.45, decor=["gear"]),
}


def furnish(t, kind, x0, length, y, hz):
    """Puts one track object of `kind` on the flat run from x0 (length units, height y)."""
    mid = x0 + length / 2.0
    # Room to see a trap coming and to land past it.
    jump_at = x0 + max(3.0, length * 0.45)
    if kind in ("spikes", "fire"):
        t.place(kind, jump_at, y)
    elif kind == "toxic":
        t.place(kind, jump_at, y)
    elif kind == "thorn":
        t.place(kind, jump_at, y)
    elif kind == "mud":
        width = round(min(length - 2.0, hz.uniform(2.5, 4.0)), 1)
        t.place(kind, mid, y, width=width)
    elif kind == "swingthorn":
        t.place(kind, mid, y, phase=round(hz.uniform(0.0, 6.28), 2))
    elif kind == "speedpad":
        t.place(kind, x0 + length - 2.0, y)
        t.last_pad = x0 + length - 2.0
    elif kind == "crates":
        t.place(kind, mid, y, height=round(hz.uniform(1.2, 1.8), 1))
    elif kind == "block":
        t.place(kind, mid, y, width=1.2, height=0.5)
    elif kind == "stars":
        color = hz.choice(["blue", "green", "yellow", "red"])
        high = hz.random() < 0.4  # some only a jump reaches
        for i in range(3):
            t.place("star", mid - 1.2 + 1.2 * i, y + (2.2 if high else 1.0), color=color)


# The kinds that hurt, and how far a speed pad's nitro throws a bike (2 s at its top speed).
TRAPS = ("spikes", "fire", "toxic", "thorn", "swingthorn")
NITRO_REACH = 24.0

# The room each kind needs on a flat run.
NEEDS = {"spikes": 6.0, "fire": 6.0, "toxic": 6.0, "thorn": 6.0, "mud": 5.0, "swingthorn": 9.0,
         "speedpad": 4.5, "crates": 5.0, "block": 5.0, "stars": 5.0}


def build_round(layout, chapter, rng, plan=None):
    t = Track(rng)
    t.flat(8.0)  # room for the start line and the starting grid
    hz = plan["rng"] if plan else None
    for piece in layout:
        name, args = piece[0], piece[1:]
        before = t.x
        if name == "pit" and plan and hz.random() < plan["ferry"]:
            t.ferry(round(hz.uniform(3.5, 4.5), 2))
        else:
            PIECES[name](t, list(args))
        # scatter scenery on the flats
        if name == "flat" and args[0] >= 6 and rng.random() < 0.8:
            t.decor(rng.choice(SCENERY[chapter]), dx=-rng.uniform(1.0, args[0] - 1.0),
                    variant=str(rng.randint(0, 2)))
        if name == "flat" and plan:
            length = args[0]
            if hz.random() < plan["density"]:
                # A pad's nitro carries the bike over the next drop and far along the flat
                # below, with no say over where it lands: no trap waits within its reach.
                nitro = t.last_pad is not None and before - t.last_pad < NITRO_REACH
                kinds = [k for k in plan["kinds"] if NEEDS[k] <= length and not (nitro and k in TRAPS)]
                if kinds:
                    kind = hz.choices(kinds, weights=[plan["kinds"][k] for k in kinds])[0]
                    furnish(t, kind, before, length, t.y, hz)
            elif plan["decor"] and hz.random() < 0.3:
                t.place(hz.choice(plan["decor"]), before + hz.uniform(1.0, length - 1.0), t.y)
    goal = round(t.x + 6.0, 2)
    t.flat(40.0)  # run-out past the goal
    span = goal - 0.0
    marks = [round(span * f, 1) for f in (0.25, 0.5, 0.75)]
    ground = [{"points": [list(p) for p in t.points]}]
    rnd = {"goal": goal, "triggers": marks, "ground": ground}
    if t.objects:
        rnd["objects"] = t.objects
    return rnd


# Per chapter: the weapon kinds its pickups hand out (with weights), the spacing of the
# pickups along a round (units), and the share of the places fit for a turret that get
# one. Along a round the second pickup is gas and the third health, then every fourth is
# gas and every sixth health; the rest hand out weapons.
ARMOURY = {
    1: dict(kinds={"SubmachineGun": 3, "Crossbow": 2, "Saw": 1}, spacing=(18, 26), sentry=0.0),
    2: dict(kinds={"SubmachineGun": 2, "Crossbow": 2, "Saw": 1, "Knife": 1, "RocketLauncher": 2,
                   "MineLauncher": 1}, spacing=(17, 24), sentry=0.12),
    3: dict(kinds={"SubmachineGun": 2, "Crossbow": 1, "Knife": 1, "RocketLauncher": 2, "MineLauncher": 1,
                   "FrostGun": 2, "PoisonGun": 2, "LaserLightGun": 1}, spacing=(16, 23), sentry=0.16),
    4: dict(kinds={"SubmachineGun": 1, "Saw": 1, "RocketLauncher": 2, "MineLauncher": 1, "FrostGun": 1,
                   "PoisonGun": 1, "LaserLightGun": 2, "FlameThrower": 2, "LaserGun": 1}, spacing=(15, 22),
            sentry=0.2),
    5: dict(kinds={"Crossbow": 1, "Knife": 1, "RocketLauncher": 2, "MineLauncher": 1, "FrostGun": 1,
                   "PoisonGun": 1, "LaserLightGun": 1, "FlameThrower": 2, "LaserGun": 2, "MLG": 1},
            spacing=(14, 21), sentry=0.24),
    6: dict(kinds={"SubmachineGun": 1, "Crossbow": 1, "Saw": 1, "Knife": 1, "RocketLauncher": 1,
                   "MineLauncher": 1, "FrostGun": 1, "PoisonGun": 1, "LaserLightGun": 1, "FlameThrower": 1,
                   "LaserGun": 1, "MLG": 1}, spacing=(14, 20), sentry=0.28),
}

# Objects that are only looks: a pickup may stand beside them.
SCENERY_KINDS = {k for kinds in SCENERY.values() for k in kinds}


def ground_at(points, x):
    """The height of the polyline at x, and how much it rises over the next and last unit."""
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if x0 <= x <= x1 and x1 > x0:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return None


def level_ground(points, x, half):
    """The height at x when the ground is level from x - half to x + half, else None."""
    ys = [ground_at(points, x + d) for d in (-half, -half / 2, 0.0, half / 2, half)]
    if any(y is None for y in ys) or max(ys) - min(ys) > 0.05:
        return None
    return ys[2]


SENTRY_HEIGHT = 0.55  # the turret's barrel above its foot


def beam_reach(points, x, height, sign, longest=6.0):
    """How far a level beam at `height` from x (sign: +1 ahead, -1 back) goes before ground."""
    d = 0.1
    while d <= longest:
        y = ground_at(points, x + sign * d)
        if y is None:
            return None
        if y >= height:
            return d
        d += 0.1
    return None


def sentry_site(points, objects, x, goal, longest=4.0):
    """The first place from x on where a turret's beam meets ground a little way off:
    (x, y, angle), or None."""
    busy = [o["x"] for o in objects if o["type"] not in SCENERY_KINDS]
    while x < goal - 10.0:
        y = level_ground(points, x, 0.8)
        if y is not None and not any(abs(x - b) < 4.0 for b in busy):
            for facing, sign in ((0, 1.0), (180, -1.0)):
                reach = beam_reach(points, x, y + SENTRY_HEIGHT, sign)
                if reach is not None and 1.0 <= reach <= longest:
                    return x, y, facing
        x += 1.0
    return None


def arm_round(rnd, chapter, rng, first_round, want_sentry=False):
    """Adds pickups and turrets to a finished round, clear of its track objects; with
    want_sentry the first site for a turret gets one. Returns how many turrets it placed."""
    plan = ARMOURY[chapter]
    points = rnd["ground"][0]["points"]
    objects = rnd.setdefault("objects", [])
    busy = [o["x"] for o in objects if o["type"] not in SCENERY_KINDS]
    goal = rnd["goal"]
    kinds = list(plan["kinds"])
    weights = [plan["kinds"][k] for k in kinds]
    placed = []
    x = 14.0 if first_round else 8.0
    count = 0
    while x < goal - 8.0:
        y = level_ground(points, x, 1.0)
        if y is None or any(abs(x - b) < 3.5 for b in busy):
            x += 1.0  # look a little further on for level, empty ground
            continue
        count += 1
        if count % 6 == 3:
            placed.append({"type": "healthPickup", "x": round(x, 2), "y": round(y + 0.9, 2)})
        elif count % 4 == 2:
            placed.append({"type": "gasPickup", "x": round(x, 2), "y": round(y + 0.9, 2)})
        else:
            kind = rng.choices(kinds, weights=weights)[0]
            placed.append({"type": "weaponPickup", "x": round(x, 2), "y": round(y + 0.9, 2), "weapon": kind})
        busy.append(x)
        x += rng.uniform(*plan["spacing"])
    # Turrets a few units short of a rise, firing at it, or a few units past a fall, firing
    # back up at it: the ground stops the beam there, so a rider crosses it between two
    # shots. Each keeps its own beat.
    if plan["sentry"] > 0.0:
        x = 20.0
        while x < goal - 10.0:
            y = level_ground(points, x, 0.8)
            if y is None or any(abs(x - b) < 4.0 for b in busy):
                x += 1.0
                continue
            angle = None
            for facing, sign in ((0, 1.0), (180, -1.0)):
                reach = beam_reach(points, x, y + SENTRY_HEIGHT, sign)
                if reach is not None and 1.0 <= reach <= 2.2:
                    angle = facing
            if angle is None:
                x += 1.0
                continue
            # One look per rise or fall, so the share is of sites, not of units of track.
            if want_sentry or rng.random() < plan["sentry"] * 2.5:
                want_sentry = False
                placed.append({"type": "sentry", "x": round(x, 2), "y": round(y, 2), "angle": angle,
                               "time": round(rng.uniform(0.0, 3.0), 1)})
                busy.append(x)
                x += 25.0
            else:
                x += 8.0
    objects.extend(placed)
    return sum(1 for o in placed if o["type"] == "sentry")


def level(name, chapter, tuning, rounds, seed, density=0.0, armed=True):
    rng = random.Random(seed)
    plan = None
    if density > 0.0:
        plan = dict(HAZARDS[chapter], density=density, rng=random.Random(seed * 7 + 13))
    built = [build_round(r, chapter, rng, plan) for r in rounds]
    # The armoury draws from its own generator, so the ground and the track's other
    # objects stay as they are laid out.
    armoury = random.Random(seed * 31 + 7)
    sentries = 0
    for i, rnd in enumerate(built):
        if armed:
            # From the second chapter on, every level has at least one turret.
            last = i == len(built) - 1
            sentries += arm_round(rnd, chapter, armoury, i == 0, want_sentry=chapter >= 2 and last and sentries == 0)
    if armed and chapter >= 2 and sentries == 0:
        # None was drawn, and the last round had no place for one: the first place anywhere.
        for rnd in built:
            site = sentry_site(rnd["ground"][0]["points"], rnd["objects"], 20.0, rnd["goal"])
            if site is not None:
                rnd["objects"].append({"type": "sentry", "x": round(site[0], 2), "y": round(site[1], 2),
                                       "angle": site[2], "time": 1.0})
                break
    if tuning.get("timeRequire") is None:
        # A target a good run beats: the whole distance at a little under top speed.
        tuning["timeRequire"] = int(sum(r["goal"] + 5 for r in built) / 2.6 + 10)
    return {"name": name, "tuning": tuning, "rounds": built}


# --- the layouts ---------------------------------------------------------------
# Each round is a list of pieces: ("flat", length), ("up", length, rise),
# ("down", length, fall), ("step", height[, run]), ("drop", height[, run]),
# ("pit", width), ("kick", length, rise, drop, run), ("bumps", count[, height, width]).

def chapter1():
    return [
        level("First Ride", 1, dict(timeRequire=120, killRequire=1, totalBot=1, totalFirstBot=1,
                                    botLevelMin=0, botLevelMax=0), [
            [("flat", 18), ("up", 10, 1.5), ("flat", 10), ("down", 10, 1.5), ("flat", 12),
             ("step", 0.6), ("flat", 10), ("bumps", 3), ("flat", 14), ("drop", 1.0), ("flat", 16)],
        ], 101),
        level("Rolling Hills", 1, dict(timeRequire=120, killRequire=2, totalBot=2, totalFirstBot=2,
                                       botLevelMin=0, botLevelMax=0), [
            [("flat", 14), ("up", 12, 2.5), ("down", 12, 2.5), ("flat", 8), ("step", 0.8), ("flat", 12),
             ("pit", 1.2), ("flat", 10), ("up", 8, 1.2), ("flat", 10)],
            [("flat", 12), ("bumps", 4), ("flat", 10), ("step", 1.0), ("flat", 8), ("drop", 1.0),
             ("flat", 10), ("kick", 3, 1.0, 1.0, 8), ("flat", 14)],
        ], 102),
        level("Farm Track", 1, dict(timeRequire=130, killRequire=3, totalBot=3, totalFirstBot=2,
                                    botLevelMin=0, botLevelMax=1), [
            [("flat", 12), ("step", 0.8), ("flat", 8), ("step", 0.8), ("flat", 10), ("drop", 1.6),
             ("flat", 10), ("up", 10, 2.0), ("flat", 6), ("pit", 1.3), ("flat", 12), ("down", 10, 2.0),
             ("flat", 12)],
            [("flat", 10), ("kick", 3, 1.2, 0.6, 8), ("flat", 8), ("bumps", 3, 0.4), ("flat", 10),
             ("step", 1.2), ("flat", 12), ("pit", 1.4), ("flat", 14)],
        ], 103, density=0.3),
        level("Barn Boss", 1, dict(timeRequire=150, killRequire=4, totalBot=4, totalFirstBot=2,
                                   botLevelMin=0, botLevelMax=1, bossLevel=2, haveBoss=True), [
            [("flat", 12), ("up", 12, 2.0), ("step", 0.8), ("flat", 10), ("down", 14, 2.8), ("flat", 10),
             ("pit", 1.3), ("flat", 12), ("bumps", 3), ("flat", 12)],
            [("flat", 10), ("step", 1.0), ("flat", 6), ("step", 1.0), ("flat", 10), ("drop", 2.0),
             ("flat", 8), ("kick", 3, 1.2, 1.0, 8), ("flat", 10), ("pit", 1.4), ("flat", 12)],
            [("flat", 12), ("bumps", 4, 0.45), ("flat", 8), ("up", 10, 2.5), ("flat", 8), ("pit", 1.5),
             ("flat", 10), ("down", 10, 2.5), ("step", 1.2), ("flat", 16)],
        ], 104, density=0.4),
    ]


def scaled_chapter(chapter, names, seed):
    """Later chapters: longer rounds, rougher ground, more and stronger bots, a boss at the end."""
    rng = random.Random(seed)
    levels = []
    flat = 5 + chapter * 0.8
    for i, name in enumerate(names):
        rounds_n = [2, 1, 2, 3][i]
        target = 100 + 16 * (chapter - 1) + 6 * i  # units from the start line to the goal
        rounds = []
        for _ in range(rounds_n):
            pieces = [("flat", 12)]
            length = 20.0
            while length < target - 20:
                kind = rng.choices(["up", "down", "step", "drop", "pit", "kick", "bumps"],
                                   weights=[2, 2, 3, 2, 2 + chapter * 0.3, 2, 2])[0]
                if kind == "up":
                    piece = ("up", rng.uniform(8, 14), rng.uniform(1.0, 1.8 + chapter * 0.3))
                elif kind == "down":
                    piece = ("down", rng.uniform(8, 14), rng.uniform(1.0, 1.8 + chapter * 0.3))
                elif kind == "step":
                    piece = ("step", round(rng.uniform(0.6, min(1.6, 0.9 + chapter * 0.12)), 2), rng.uniform(4, 7))
                elif kind == "drop":
                    piece = ("drop", round(rng.uniform(0.8, 2.2), 2), rng.uniform(4, 7))
                elif kind == "pit":
                    piece = ("pit", round(rng.uniform(1.1, min(1.6, 1.2 + chapter * 0.06)), 2))
                elif kind == "kick":
                    piece = ("kick", 3, round(rng.uniform(0.8, 1.3), 2), round(rng.uniform(0.4, 1.2), 2),
                             rng.uniform(6, 9))
                else:
                    piece = ("bumps", rng.randint(2, 4), round(rng.uniform(0.3, 0.5), 2))
                pieces.append(piece)
                run = rng.uniform(flat * 0.7, flat * 1.3)
                pieces.append(("flat", run))
                length += PIECE_LENGTH[kind](piece) + run
            rounds.append(pieces)
        boss = i == 3
        total_first = 2 if chapter < 4 else 3
        total = total_first + 1 + chapter // 2 + i + (1 if boss else 0)
        bot_min = min(chapter - 1 + (i >= 2), 7)
        bot_max = min(chapter + i // 2 + 1, 8)
        tuning = dict(timeRequire=None, killRequire=max(1, round(total * 0.6)),
                      totalBot=total, totalFirstBot=total_first, botLevelMin=bot_min, botLevelMax=bot_max)
        if boss:
            tuning.update(bossLevel=min(chapter + 3, 9), haveBoss=True)
        # Rising through the chapter and from one chapter to the next.
        density = min(0.75, 0.3 + 0.07 * chapter + 0.03 * i)
        levels.append(level(name, chapter, tuning, rounds, seed * 10 + i, density=density))
    return levels


# Rough track length each piece adds (for laying rounds out to a target length).
PIECE_LENGTH = {
    "up": lambda p: p[1],
    "down": lambda p: p[1],
    "step": lambda p: p[2],
    "drop": lambda p: p[2],
    "pit": lambda p: p[1] + 15.0,
    "kick": lambda p: p[1] + p[4],
    "bumps": lambda p: p[1] * 2.4,
}


CHAPTERS = {
    2: ["Dune Dash", "Canyon Run", "Mesa Jumps", "Scorpion King"],
    3: ["Frost Bite", "Glacier Gap", "Avalanche Alley", "Ice Warlord"],
    4: ["Night Quarry", "Crystal Caves", "Echo Ravine", "Deep Tyrant"],
    5: ["Ash Road", "Lava Steps", "Cinder Drop", "Magma Lord"],
    6: ["Neon Strip", "Rooftop Rush", "Skyline Gaps", "Gearstorm"],
}


def tutorial():
    return level("Tutorial", 1, dict(timeRequire=180, killRequire=1, totalBot=1, totalFirstBot=1,
                                     botLevelMin=0, botLevelMax=0), [
        [("flat", 24), ("step", 0.6), ("flat", 14), ("up", 10, 1.5), ("flat", 10), ("down", 10, 1.5),
         ("flat", 14), ("pit", 1.1), ("flat", 20)],
    ], 7, armed=False)


def all_levels():
    levels = chapter1()
    for chapter, names in CHAPTERS.items():
        levels += scaled_chapter(chapter, names, 1000 + chapter)
    return levels


def render():
    files = {}
    listing = []
    for n, lvl in enumerate(all_levels(), start=1):
        fname = "level%02d.json" % n
        listing.append(fname)
        files[fname] = lvl
    files["tutorial.json"] = tutorial()
    files["levels.json"] = {"levels": listing, "tutorial": "tutorial.json"}
    return {k: json.dumps(v, indent=1) + "\n" for k, v in files.items()}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    files = render()
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name, text in files.items():
        path = os.path.join(OUT, name)
        old = open(path).read() if os.path.exists(path) else None
        if old != text:
            stale.append(name)
            if not args.check:
                with open(path, "w") as f:
                    f.write(text)
    if args.check and stale:
        print("out of date: " + ", ".join(stale))
        return 1
    print("%d level files %s" % (len(files), "checked" if args.check else "written"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
