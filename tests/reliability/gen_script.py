#!/usr/bin/env python3
"""Makes one random driver script and one random starting profile from a seed.

    gen_script.py SEED OUT_DIR

writes OUT_DIR/script.txt (driver commands: touches, taps, presses and clicks on the game's real button
names, scene changes, pause/resume, clock jumps, restart-app, waits), OUT_DIR/profile.json (a profile record for
`quorvanta-save write`, valid for the record format but often odd for the game: skins out of range, long or
negative pending lists, extreme coin counts), OUT_DIR/prefs.txt (a preference file with random clock values) and,
for some seeds, OUT_DIR/settings.json (stand-in service faults and numbers in and out of range).
The same seed always gives the same files.
"""
import json
import random
import sys

SKINS = 22
INT32_MIN, INT32_MAX = -2**31, 2**31 - 1
CANVAS_W, CANVAS_H = 540, 960

SCENES = ["01", "skin", "setting", "price", "pricenormal", "pricerare", "priceepic", "present", "unlock",
          "demo", "demo2", "showcase"]
# Buttons of the menu bar (in every menu scene) and of the scenes themselves; a few names that are never there.
MENU_BAR = ["skinButton", "priceButton", "present", "leaderboardButton", "settingButton"]
# The buttons of each scene; scenes not listed have none of their own and no menu bar.
SCENE_BUTTONS = {
    "01": MENU_BAR,
    "skin": ["skinLeft", "skinRight", "back"] + MENU_BAR,
    "setting": ["back", "soundButton", "musicButton", "facebookButton", "instagramButton", "websiteButton",
                "privacyButton", "creditsButton", "signinButton"] + MENU_BAR,
    "price": ["pay", "back"] + MENU_BAR,
}
# Where a click on a menu button most likely leads (the skin button leads to "unlock" while skins wait).
LEADS_TO = {"skinButton": "skin", "priceButton": "price", "settingButton": "setting", "back": "01"}
OTHER_NAMES = ["tag:skinbutton", "noSuchButton"]


def pick_int(rng):
    return rng.choice([0, 1, 10, 99, 12345, INT32_MAX, INT32_MIN, -1, rng.randint(INT32_MIN, INT32_MAX)])


def pick_skin(rng):
    if rng.random() < 0.8:
        return rng.randrange(SKINS)
    return rng.choice([-1, SKINS, 40, INT32_MAX, INT32_MIN])


def profile(rng):
    unlocked = [rng.random() < 0.3 for _ in range(SKINS)]
    unlocked[0] = rng.random() < 0.95
    pending = None
    count = 0
    shape = rng.random()
    if shape < 0.4:
        count, pending = 0, None
    elif shape < 0.8:
        count = rng.randint(1, 6)
        pending = [pick_skin(rng) for _ in range(count + rng.choice([0, 0, 1, 3]))]
    elif shape < 0.9:
        count = rng.choice([200, 1000])
        pending = [rng.randrange(SKINS) for _ in range(count)]
    else:
        count, pending = rng.choice([-1, -7, INT32_MIN]), None
    return {
        "coinNo": pick_int(rng),
        "bestScore": pick_int(rng),
        "characterUnlocked": unlocked,
        "characterSelected": pick_skin(rng),
        "isFbGet": rng.random() < 0.5,
        "isIgGet": rng.random() < 0.5,
        "isFbGet2": rng.random() < 0.3,
        "isIgGet2": rng.random() < 0.3,
        "isFbGet3": rng.random() < 0.2,
        "isIgGet3": rng.random() < 0.2,
        "PendingUnlockNo": count,
        "PendingUnlock": pending,
    }


def prefs(rng):
    lines = ["# Quorvanta preferences: one key=value a line"]
    for key in ("presentSec", "timestamp", "isMuteSound", "isMuteMusic"):
        if rng.random() < 0.8:
            value = rng.choice([0, 1, 1799, 600, pick_int(rng)]) if key in ("presentSec", "timestamp") \
                else rng.choice([0, 1])
            lines.append(f"{key}={value}")
    return "\n".join(lines) + "\n"


def settings(rng):
    def seconds():
        return rng.choice([0, 0.1, 0.25, 2, 1e308, -1, 1e20])
    return {
        "services": {"answerDelay": seconds(), "signInFails": rng.random() < 0.3, "offline": rng.random() < 0.2,
                     "openFails": rng.random() < 0.2, "readFails": rng.random() < 0.2},
        "ads": {"loadSeconds": seconds(), "videoSeconds": rng.choice([0, 1, 5, 1e300]),
                "loadFails": rng.random() < 0.2},
    }


class Writer:
    """Picks commands, keeping a guess of the active scene so that most clicks name a button that is there."""

    def __init__(self, rng):
        self.rng = rng
        self.scene = "01"

    def button(self):
        rng = self.rng
        names = SCENE_BUTTONS.get(self.scene, [])
        if not names or rng.random() < 0.1:
            return rng.choice(OTHER_NAMES + MENU_BAR)
        return rng.choice(names)

    def click(self, verb):
        name = self.button()
        if verb == "click" and name in LEADS_TO and self.scene in SCENE_BUTTONS:
            self.scene = LEADS_TO[name]
        return f"{verb} {name}"

    def command(self):
        rng = self.rng
        r = rng.random()
        if r < 0.25:
            return f"touch {rng.uniform(0, CANVAS_W):.0f} {rng.uniform(0, CANVAS_H):.0f}"
        if r < 0.32:
            # A finger put down here and lifted there, a few frames apart.
            x, y = rng.uniform(0, CANVAS_W), rng.uniform(0, CANVAS_H)
            return (f"touch-down {x:.0f} {y:.0f}\nframes {rng.randint(0, 20)}\n"
                    f"touch-up {rng.uniform(0, CANVAS_W):.0f} {rng.uniform(0, CANVAS_H):.0f}")
        if r < 0.42:
            return "tap"
        if r < 0.55:
            return self.click(rng.choice(["click", "click", "press", "release"]))
        if r < 0.58:
            return f"hold {self.button()} {rng.choice([0, 0.1, 0.5, 1.5])}"
        if r < 0.68:
            self.scene = rng.choice(SCENES + ["01", "skin", "setting", "price"])
            return f"scene {self.scene}"
        if r < 0.72:
            jump = f"clock +{rng.choice([1, 60, 3600, 86400])}\n" if rng.random() < 0.5 else ""
            return "pause\n" + jump + "resume"
        if r < 0.76:
            return f"clock +{rng.choice([0, 1, 59, 1800, 86400, 31536000])}"
        if r < 0.78:
            self.scene = "01"
            return "restart-app"
        if r < 0.80:
            return f"autoplay {rng.choice(['on', 'off'])}"
        if r < 0.82:
            return "snapshot"
        if r < 0.92:
            return f"frames {rng.randint(1, 30)}"
        return f"wait {rng.choice([0, 0.1, 0.5, 1, 2, 4])}"


def script(rng):
    lines = [f"wait {rng.choice([0, 0.2, 1, 3])}"]
    writer = Writer(rng)
    for _ in range(rng.randint(20, 50)):
        lines.append(writer.command())
    lines.append("snapshot")
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    seed = int(sys.argv[1])
    out = sys.argv[2]
    rng = random.Random(seed)
    with open(f"{out}/profile.json", "w") as f:
        json.dump(profile(rng), f)
    with open(f"{out}/prefs.txt", "w") as f:
        f.write(prefs(rng))
    with open(f"{out}/script.txt", "w") as f:
        f.write(script(rng))
    if rng.random() < 0.3:
        with open(f"{out}/settings.json", "w") as f:
            json.dump(settings(rng), f)
    return 0


if __name__ == "__main__":
    sys.exit(main())
