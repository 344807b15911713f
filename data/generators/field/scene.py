# The parts of a wave-hunt scene: terrain, scenery, waypoints, the player, the HUD and panels.
import json, math, random, sys, os
sys.path.insert(0, os.path.dirname(__file__))
from ui import *
import animals

SIZE = 200.0
RES = 65
ORIGIN = -100.0

HILL_SINK = 0.4  # a hill's edge lies this far under the flat ground

def hill_value(hill, x, z):
    hx, hz, hh, hr = hill
    return hh * math.exp(-((x - hx) ** 2 + (z - hz) ** 2) / (2 * hr * hr)) - HILL_SINK

def make_height(hills):
    def h(x, z):
        return round(max([0.0] + [hill_value(hl, x, z) for hl in hills]), 2)
    return h

HILL_RES = 17

def ground(height, hills):
    # Flat ground with separate height-field hills: a body away from the hills stays clear of
    # every ground's bounds, so walking animals cost no contact tests with the terrain.
    flat = {"name": "Ground", "transform": {"position": [ORIGIN, 0, ORIGIN]},
            "components": [{"class": "GroundCollider", "fields": {"heights": [0, 0, 0, 0], "resolution": 2,
                                                                  "size": [SIZE, SIZE]}}]}
    out = []
    for i, hl in enumerate(hills):
        hx, hz, hh, hr = hl
        extent = 3.2 * hr
        step = 2 * extent / (HILL_RES - 1)
        x0, z0 = hx - extent, hz - extent
        heights = [round(hill_value(hl, x0 + a * step, z0 + b * step), 2)
                   for b in range(HILL_RES) for a in range(HILL_RES)]
        out.append({"name": "Hill%d" % i, "transform": {"position": [round(x0, 2), 0, round(z0, 2)]},
                    "components": [{"class": "GroundCollider", "fields": {"heights": heights, "resolution": HILL_RES,
                                                                          "size": [round(2 * extent, 2)] * 2}}],
                    "children": under_hill(hl, hx - x0, hz - z0)})
    return [flat, {"name": "Hills", "children": out}]

UNDER_HILL_CLEARANCE = 1.9  # below the navigation's agent height: nobody fits under the hill there
UNDER_HILL_TOP = 1.0        # the block's top, under the hill's surface wherever it reaches

def under_hill(hill, cx, cz):
    # The flat ground runs on under a hill, where an animal would walk out of sight and out of
    # reach. A solid ball sunk under the hill's core, whose top stays under the hill's surface,
    # blocks that ground (the navigation sees it as an upright cylinder as wide as the ball)
    # wherever the hill stands high enough to walk under; beyond it there is too little headroom.
    hx, hz, hh, hr = hill
    reach = hr * math.sqrt(2 * math.log(hh / (UNDER_HILL_CLEARANCE + HILL_SINK)))
    return [{"name": "UnderHill", "transform": {"position": [round(cx, 2), round(UNDER_HILL_TOP - reach, 2), round(cz, 2)]},
             "components": [{"class": "SphereCollider", "fields": {"radius": round(reach, 2)}}]}]

def place(name, x, z, height, extra=None, children=None, tag=None, rot=0):
    o = {"name": name, "transform": {"position": [round(x, 2), height(x, z), round(z, 2)], "rotation": [0, rot, 0]}}
    if tag: o["tag"] = tag
    if extra: o["components"] = extra
    if children: o["children"] = children
    return o

CLEAR_AROUND_POWER_UPS = 3.5  # no bush hides a power-up's crate

def scenery(env, height, rng):
    trees, rocks, bushes = [], [], []
    def spot(rmin, rmax, clear=()):
        while True:
            a = rng.uniform(0, 2 * math.pi); r = rng.uniform(rmin, rmax)
            x, z = r * math.sin(a), r * math.cos(a)
            if abs(x) < 90 and abs(z) < 90 and all(math.hypot(x - cx, z - cz) > CLEAR_AROUND_POWER_UPS
                                                    for cx, cz in clear):
                return x, z
    for i in range(env["trees"]):
        x, z = spot(28, 92)
        kind = env["treeKinds"][i % len(env["treeKinds"])]
        s = round(rng.uniform(0.8, 1.3), 2)
        trees.append(place("Tree%d" % i, x, z, height, [
            {"class": "CapsuleCollider", "fields": {"radius": 0.35, "height": 8 * s, "center": [0, 4 * s, 0]}},
            {"class": "SkinnedModel", "fields": {"model": "model:" + kind, "scale": s,
                                                  "tint": env["treeTint"]}}], rot=rng.uniform(0, 360)))
    for i in range(env["rocks"]):
        x, z = spot(18, 90)
        s = round(rng.uniform(0.8, 2.0), 2)
        rock = {"model": "model:Rock", "scale": s}
        if "rockTint" in env: rock["tint"] = env["rockTint"]
        rocks.append(place("Rock%d" % i, x, z, height, [
            {"class": "SphereCollider", "fields": {"radius": 0.55 * s, "center": [0, 0.35 * s, 0]}},
            {"class": "SkinnedModel", "fields": rock}], rot=rng.uniform(0, 360)))
    for i in range(env["bushes"]):
        x, z = spot(8, 92, env["powerUps"])
        s = round(rng.uniform(0.7, 1.5), 2)
        bushes.append(place("Bush%d" % i, x, z, height, [
            {"class": "SkinnedModel", "fields": {"model": "model:" + env.get("bushModel", "Bush"), "scale": s,
                                                  "tint": env["bushTint"]}}],
            rot=rng.uniform(0, 360)))
    return [{"name": "Trees", "children": trees}, {"name": "Rocks", "children": rocks},
            {"name": "Bushes", "children": bushes}]

def bounds():
    # Unseen walls a little inside the ground's edge: nobody walks off the end of the world.
    walls = []
    for name, pos, size in [("North", (0, 5, 97), (200, 10, 1)), ("South", (0, 5, -97), (200, 10, 1)),
                            ("East", (97, 5, 0), (1, 10, 200)), ("West", (-97, 5, 0), (1, 10, 200))]:
        walls.append({"name": name, "transform": {"position": list(pos)},
                      "components": [{"class": "BoxCollider", "fields": {"size": list(size)}}]})
    return {"name": "Bounds", "children": walls}

def ring(prefix, count, rmin, rmax, height, rng, start=1, tag=None, comps=None, flat=False):
    out = []
    for i in range(count):
        a = 2 * math.pi * i / count + rng.uniform(-0.2, 0.2)
        r = rng.uniform(rmin, rmax)
        # A point that must be reached (a stag's escape) turns along the ring off any hill.
        while flat and height(r * math.sin(a), r * math.cos(a)) > 0:
            a += 0.02
        out.append(place(prefix + str(i + start), r * math.sin(a), r * math.cos(a), height, comps, tag=tag,
                         rot=round(math.degrees(a) + 180, 1)))
    return out

# The player's weapons: kit weapon 0 is the grenade, kit weapon 1 an empty slot, and from 2 on
# the shop's weapons in the shop's order (shop weapon i is kit weapon i + 2).
GRENADE = ("Grenade", "Grenade", 0, 1, 1, 3, 0, 1, 0, True)
# The guns that go on firing while the trigger is held.
AUTOMATIC = {"Smg", "AssaultRifle"}
SHOP_WEAPONS = [  # name, model, damage, rate, clip, ammo, reload, pellets, spread, have
    ("Pistol", "Pistol", 20, 3, 8, 48, 1.0, 1, 0, False),
    ("Smg", "Smg", 16, 10, 25, 125, 1.6, 1, 1.2, False),
    ("Shotgun", "Shotgun", 14, 1.2, 6, 36, 2.2, 8, 3.0, False),
    ("AssaultRifle", "AssaultRifle", 22, 8, 30, 150, 2.0, 1, 0.6, False),
    ("HuntingRifle", "HuntingRifle", 40, 1.5, 5, 40, 1.6, 1, 0, False),
    ("SniperRifle", "SniperRifle", 100, 0.8, 4, 24, 2.4, 1, 0, False),
]
WEAPONS = [GRENADE] + SHOP_WEAPONS
WEAPON_SLOTS = [GRENADE[0], None] + [w[0] for w in SHOP_WEAPONS]
POWER_UP_WEAPON = 5  # the assault rifle

def player(height, sky):
    weapons = []
    for (name, model, dmg, rate, clip, ammo, rel, pel, spr, have) in WEAPONS:
        f = {"haveWeapon": have, "weaponName": name, "damage": dmg, "fireRate": rate, "clipSize": clip,
             "ammoInClip": clip, "ammo": ammo, "reloadTime": rel, "pellets": pel, "spread": spr,
             "source": "Player", "fireSound": "sound:shot", "reloadSound": "sound:reload",
             "fleshSound": "sound:click", "counterField": "BulletHit",
             "muzzleFlash": "Player/CameraPivot/MainCamera/%s/Flash" % name,
             "impactMark": "template:FieldImpact", "hitMarker": "Canvas/GamePlayPanel/HitMarker"}
        if name in AUTOMATIC:
            f["automatic"] = True
        if name == "Pistol":
            f["endlessReserve"] = True  # the free gun never leaves a player empty-handed
        if name == "Grenade":
            f.update({"isGrenade": True, "grenade": "template:FieldGrenade", "clipSize": 1, "ammoInClip": 1,
                      "throwSpeed": 9})
            del f["muzzleFlash"]
        # Held small and low at the right, as first-person views show a gun.
        w = {"name": name, "active": False, "transform": {"position": [0.15, -0.16, 0.18]},
             "components": [{"class": "Weapon", "fields": f}],
             "children": [{"name": "Model", "components": [{"class": "SkinnedModel", "fields": {"model": "model:" + model, "scale": 0.5}}]}]}
        if name != "Grenade":
            w["children"].append({"name": "Flash", "active": False, "transform": {"position": [0, 0.02, 0.55]},
                                  "components": [{"class": "Model", "fields": {"shape": "None", "parts": [
                                      {"shape": "Cone", "size": [0.05, 0.12, 0.05], "rotation": [90, 0, 0],
                                       "color": [1, 0.8, 0.3, 0.9]}]}}]})
        weapons.append(w)
    return {"name": "Player", "tag": "Player", "layer": 9,
            "transform": {"position": [0, height(0, 0), 0]},
            "components": [
                {"class": "FpsPlayer", "fields": {"cameraPivot": "Player/CameraPivot", "walkSpeed": 4.5,
                                                  "stick": "Canvas/GamePlayPanel/Stick"}},
                {"class": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}},
                {"class": "RigidBody", "fields": {"mass": 80, "isKinematic": True}},
                {"class": "WeaponInventory", "fields": {
                    "firstWeapon": 2, "ammoText": "Canvas/GamePlayPanel/AmmoText",
                    "fireButton": "Canvas/GamePlayPanel/Fire#Button",
                    "weapons": [None if w is None else "Player/CameraPivot/MainCamera/" + w + "#Weapon"
                                for w in WEAPON_SLOTS]}},
                {"class": "AudioSource"}],
            "children": [{"name": "CameraPivot", "transform": {"position": [0, 1.65, 0]}, "children": [
                {"name": "MainCamera", "tag": "MainCamera", "components": [
                    {"class": "Camera", "fields": {"fieldOfView": 65, "nearClip": 0.05, "farClip": 600,
                                                   "clearColor": sky}},
                    {"class": "AudioListener"}], "children": weapons}]}]}

# The wave hunt's controls and readouts, which the edge markers slide past.
HUD_WIDGETS = ["WaveLeft", "LevelText", "KillsText", "HealthBack", "HealthCaption", "CoinIcon", "CoinsText",
               "Pause", "AmmoText", "Fire", "Reload", "Jump", "Grenade", "SwitchWeapon", "Stick"]

def hud(env):
    gm = "GameManager"
    def gmb(method, arg=None): return [bind(gm, "GameMaster", method, arg)]
    def inv(method): return [bind("Player", "WeaponInventory", method)]
    TL, TR, TC, BR, BL, C = (0, 1), (1, 1), (0.5, 1), (1, 0), (0, 0), (0.5, 0.5)
    play = {"name": "GamePlayPanel", "components": [full()], "children": [
        {"name": "CrossHair", "components": [at(C, (0, 0), (72, 72)), image((1, 1, 1, 0.95), sprite="crosshair"),
            {"class": "ClipAnimation", "fields": {"clips": ["crosshair", "crosshairout"], "clip": "crosshairout",
                                                  "playAutomatically": False}},
            {"class": "CrosssHairTransform"}]},
        {"name": "HitMarker", "active": False, "components": [at(C, (0, 0), (120, 120)),
                                                              image((1, 0.15, 0.1, 0.9), sprite="ring")]},
        {"name": "HealthBack", "components": [at(TL, (300, -60), (440, 44)), image((0, 0, 0, 0.55), sprite="rounded")]},
        {"name": "HealthFill", "components": [at(TL, (300, -60), (420, 30)), image((0.85, 0.15, 0.12, 1))]},
        label("HealthText", TL, (300, -60), (420, 44), "100", 34),
        label("HealthCaption", TL, (300, -108), (420, 40), "HEALTH", 26, (1, 1, 1, 0.8)),
        {"name": "DamageGauge", "components": [at(TL, (300, -140), (420, 10)), image((1, 0.6, 0.1, 0.9)),
                                               {"class": "healthFind"}]},
        label("WaveLeft", TC, (0, -30), (800, 50), "", 38, (1, 0.85, 0.3, 1)),
        label("LevelText", TC, (0, -85), (600, 60), "Level: 1", 44),
        label("KillsText", TC, (0, -140), (600, 44), "AnimalKilled : 0", 30, (1, 0.9, 0.6, 1)),
        label("WaveCountdown", C, (0, 190), (900, 60), "", 40, (1, 0.95, 0.7, 1),
              extra=[{"class": "WaveCountdownText", "fields": {"spawner": "WaveSpawner"}}]),
        # A strike reddens the whole view for a moment; unseen at rest.
        {"name": "Blood", "components": [full(), image((0.75, 0.02, 0.02, 0.45)),
            {"class": "ClipAnimation", "fields": {"clips": ["blood"], "clip": "blood", "playAutomatically": False,
                                                  "clipLength": 0.6}},
            {"class": "ClipFlash", "fields": {"restAlpha": 0, "hold": 0.2}},
            {"class": "bloodFind"}]},
        label("ZoneLabel", C, (0, 120), (500, 50), "", 36, (1, 0.3, 0.3, 1),
              extra=[{"class": "ClipAnimation", "fields": {"clips": ["pop"], "clip": "pop", "playAutomatically": False,
                                                           "clipLength": 1.5}},
                     {"class": "ClipFlash", "fields": {"restAlpha": 0, "peakScale": 1.4}}]),
        {"name": "CoinIcon", "components": [at(TR, (-430, -60), (56, 56)), image((1, 0.8, 0.2, 1), sprite="disc"),
            {"class": "ClipAnimation", "fields": {"clips": ["reward"], "clip": "reward", "playAutomatically": False,
                                                  "clipLength": 0.5}},
            {"class": "ClipFlash", "fields": {"restAlpha": 1, "peakScale": 1.6, "hold": 0.3}},
            {"class": "AudioSource", "fields": {"clip": "sound:click"}}]},
        label("CoinsText", TR, (-300, -60), (200, 60), "0", 44, (1, 0.85, 0.3, 1), "left"),
        button("Pause", TR, (-90, -70), (120, 100), "II", gmb("PausedHere"), (0.1, 0.1, 0.1, 0.7), 48),
        # The controls sit in the bottom corners, below the band where animals walk at eye level
        # and above the banner the hunt shows across the bottom 120 pixels.
        label("AmmoText", BR, (-820, 195), (220, 60), "5 / 40", 44),
        button("Fire", BR, (-190, 250), (220, 220), "FIRE", inv("Fire"), (0.75, 0.15, 0.12, 0.9), 44, "disc",
               on_press=True),
        button("Reload", BR, (-420, 195), (170, 90), "RELOAD", inv("Reload"), (0.2, 0.2, 0.25, 0.85), 32),
        button("Jump", BR, (-420, 305), (170, 90), "JUMP", [bind("Player", "FpsPlayer", "Jump")], (0.2, 0.35, 0.6, 0.85), 32),
        button("Grenade", BR, (-610, 305), (170, 90), "GRENADE", inv("ThrowGrenade"), (0.35, 0.4, 0.15, 0.85), 28),
        # The grenades left, as a badge on the button's corner (drawn after it, so on top).
        {"name": "GrenadeBadge", "components": [at(BR, (-535, 340), (46, 46)), image((0.1, 0.1, 0.1, 0.85), sprite="disc")]},
        label("GrenadeCount", BR, (-535, 340), (46, 46), "3", 28, (1, 0.95, 0.6, 1), extra=[
            {"class": "GrenadeText", "fields": {"grenade": "Canvas/GamePlayPanel/GrenadeCount",
                                                "grenadeText": "Player/CameraPivot/MainCamera/Grenade"}}]),
        button("SwitchWeapon", BR, (-610, 195), (170, 90), "WEAPON", inv("NextWeapon"), (0.3, 0.3, 0.3, 0.85), 28),
        {"name": "Stick", "components": [at(BL, (220, 265), (250, 250)), image((1, 1, 1, 0.25), sprite="ring"),
            {"class": "Button"},
            {"class": "OnScreenStick", "fields": {"knob": "Canvas/GamePlayPanel/Stick/Knob"}}],
         "children": [{"name": "Knob", "components": [at(C, (0, 0), (110, 110)), image((1, 1, 1, 0.6), sprite="disc")]}]},
        # The edge markers towards living animals out of view, copied from the hidden one.
        {"name": "Markers", "components": [full()], "children": [
            {"name": "QuarryMarker", "active": False, "components": [at(BL, (0, 0), (34, 34)),
                                                                   image((1, 0.55, 0.1, 0.9), sprite="disc")],
             "children": [label("Label", C, (0, -34), (140, 34), "", 26, (1, 0.9, 0.7, 1))]}]},
        label("Hint", TC, (0, -195), (1100, 40), "W A S D walk  ·  drag to look  ·  Space fire  ·  R reload  ·  G grenade  ·  J jump", 24, (1, 1, 1, 0.75)),
    ]}
    def end_panel(name, title, color, buttons):
        return panel(name, [{"name": "Frame", "components": [at(C, (0, 10), (900, 680)), image((0.05, 0.08, 0.06, 0.88), sprite="panel")]},
                            label("Title", C, (0, 230), (860, 110), title, 76, color)] + buttons)
    pause = end_panel("PausePanel", "Paused", (1, 1, 1, 1), [
        button("Resume", C, (0, 80), (420, 110), "Resume", gmb("Resume")),
        button("Restart", C, (0, -50), (420, 110), "Restart", gmb("Restart"), (0.45, 0.35, 0.15, 0.95)),
        button("Menu", C, (0, -180), (420, 110), "Main Menu", gmb("MenuBack"), (0.3, 0.3, 0.3, 0.95))])
    over = end_panel("GameOverPanel", "Game Over", (1, 0.3, 0.25, 1), [
        label("Subtitle", C, (0, 150), (860, 60), "The hunt got you", 38),
        button("Restart", C, (0, 40), (420, 110), "Try Again", gmb("Restart")),
        button("Weapons", C, (0, -90), (420, 110), "Weapons", gmb("OnGun"), (0.45, 0.35, 0.15, 0.95)),
        button("Menu", C, (0, -220), (420, 110), "Main Menu", gmb("MenuBack"), (0.3, 0.3, 0.3, 0.95))])
    done = end_panel("LevelCompletPanel", "Wave Cleared!", (1, 0.85, 0.3, 1), [
        label("Subtitle", C, (0, 150), (860, 60), "Every animal of this wave is down", 38),
        button("Next", C, (0, 40), (420, 110), "Next Wave", gmb("Next")),
        button("Weapons", C, (0, -90), (420, 110), "Weapons", gmb("OnGun"), (0.45, 0.35, 0.15, 0.95)),
        button("Menu", C, (0, -220), (420, 110), "Main Menu", gmb("MenuBack"), (0.3, 0.3, 0.3, 0.95))])
    offers = []
    for (obj, title, sub) in [("GunPowerUp", "Free Weapon", "Watch a video to take this weapon"),
                              ("DeathPowerUp", "Instant Kill", "Watch a video to take an instant-kill charge"),
                              ("HealthPowerUp", "Full Health", "Watch a video to heal completely")]:
        target = "PowerUps/" + obj
        offers.append({"name": obj.replace("PowerUp", "Offer"), "active": False, "components": [at(C, (0, -240), (640, 290)),
                       image((0.05, 0.08, 0.06, 0.9), sprite="panel")], "children": [
            label("Title", C, (0, 90), (600, 70), title, 50, (1, 0.85, 0.3, 1)),
            label("Subtitle", C, (0, 25), (600, 50), sub, 28),
            button("Yes", C, (-145, -80), (250, 90), "Watch", [bind(target, "PowerUpScript", "yes")]),
            button("No", C, (145, -80), (250, 90), "No thanks", [bind(target, "PowerUpScript", "no")], (0.3, 0.3, 0.3, 0.95))]})
    # The way out holds the next scene back for a 4 s wait: the bar fills over it.
    fill = "Canvas/LoadingSplash/Bar/Fill#Image"
    splash = {"name": "LoadingSplash", "components": [full(), image((0.03, 0.05, 0.03, 1), raycastTarget=True),
                                                      {"class": "LoadingBar", "fields": {"image": fill, "seconds": 4}}],
              # Above the rectangle's slot at the bottom left, which the cover shows with it.
              "children": [label("Title", C, (0, 210), (1200, 120), env["title"], 80, (1, 0.85, 0.3, 1)),
                           label("Label", C, (0, 110), (900, 80), "Loading...", 50),
                           {"name": "Bar", "components": [at(C, (0, 20), (1000, 44)), image((0.15, 0.15, 0.15, 1), sprite="rounded")],
                            "children": [{"name": "Fill", "components": [rect((0, 0), (1, 1)),
                                                                          image((0.9, 0.47, 0.1, 1), sprite="rounded", fillAmount=0)]}]},
                           label("Percent", C, (0, -50), (300, 60), "0%", 44,
                                 extra=[{"class": "LoadinPercentage", "fields": {"image": fill}}])]}
    return {"name": "Canvas", "components": [{"class": "Canvas"}, full()],
            "children": [play, pause, over, done] + offers + [splash]}

def power_ups(height, spots):
    kinds = [("GunPowerUp", "Pickable", POWER_UP_WEAPON, (0.2, 0.5, 0.9, 1)), ("DeathPowerUp", "InstantDeath", 0, (0.6, 0.1, 0.7, 1)),
             ("HealthPowerUp", "Health", 0, (0.9, 0.15, 0.15, 1))]
    out = []
    for (name, state, weapon, color), (x, z) in zip(kinds, spots):
        out.append(place(name, x, z, height, [
            {"class": "SphereCollider", "fields": {"isTrigger": True, "radius": 1.6, "center": [0, 0.8, 0]}},
            {"class": "PowerUpScript", "fields": {"state": state, "WeaponeNumber": weapon,
                                                  "ShowPanel": "Canvas/" + name.replace("PowerUp", "Offer")}},
            {"class": "Model", "fields": {"shape": "Box", "size": [0.7, 0.7, 0.7], "offset": [0, 0.6, 0], "color": list(color),
                                          "parts": [{"shape": "Box", "size": [0.74, 0.16, 0.74], "offset": [0, 0.6, 0], "color": [1, 1, 1, 1]},
                                                    {"shape": "Cylinder", "size": [1.6, 0.04, 1.6], "offset": [0, 0.02, 0], "color": [1, 0.9, 0.4, 0.6]}]}}]))
    return {"name": "PowerUps", "children": out}

def scene(env):
    rng = random.Random(env["seed"])
    height = make_height(env["hills"])
    objects = []
    objects.append({"name": "Environment", "children": ground(height, env["hills"]) + [
        {"name": "NavMesh", "components": [{"class": "NavMeshSurface", "fields": {
            "agentRadius": 0.5, "agentHeight": 2.0, "cellSize": 0.6, "maxSlope": 40,
            "boundsMin": [-95, -2, -95], "boundsMax": [95, 30, 95]}}]}, bounds()] + scenery(env, height, rng)})
    objects.append({"name": "Waypoints", "children":
        ring("Waypoint", 20, 20, 70, height, rng) + ring("", 10, 18, 55, height, rng)})
    objects.append({"name": "SpawnPoints", "children": ring("Spawn", 6, 32, 42, height, rng)})
    objects.append({"name": "EscapePoints", "children": ring("Escape", 3, 80, 86, height, rng, tag="Points", flat=True, comps=[
        {"class": "SphereCollider", "fields": {"isTrigger": True, "radius": 3, "center": [0, 1, 0]}}])})
    objects.append(power_ups(height, env["powerUps"]))
    objects.append(player(height, env["sky"]))
    waves = [{"name": n, "enemy": "template:" + t, "count": c, "rate": r} for (n, t, c, r) in env["waves"]]
    objects.append({"name": "GameManager", "components": [
        {"class": "GameMaster", "fields": {
            "GamePlayPanel": "Canvas/GamePlayPanel", "PausePanel": "Canvas/PausePanel",
            "GameOverPanel": "Canvas/GameOverPanel", "LevelCompletPanel": "Canvas/LevelCompletPanel",
            "LoadingSplash": "Canvas/LoadingSplash", "enemyLeft": "Canvas/GamePlayPanel/KillsText",
            "scoreanim": "Canvas/GamePlayPanel/CoinIcon", "HealthText_": "Canvas/GamePlayPanel/HealthText",
            "healthimage": "Canvas/GamePlayPanel/HealthFill", "PlayerHealth": "Player"}},
        {"class": "ScoreManager", "fields": {"scoreText": "Canvas/GamePlayPanel/CoinsText"}},
        {"class": "GunLockManagemnt", "fields": {"weaponObje": [
            "Player/CameraPivot/MainCamera/" + w[0] for w in SHOP_WEAPONS]}},
        {"class": "AudioSource", "fields": {"clip": "sound:music", "loop": True, "volume": 0.5}}]})
    objects.append({"name": "GameMaster", "components": [{"class": "ScoreManager"}]})
    objects.append({"name": "WaveSpawner", "components": [{"class": "WaveSpawner", "fields": {
        "waves": waves, "levelno": "Canvas/GamePlayPanel/LevelText",
        "spawnPoints": ["SpawnPoints/Spawn%d" % (i + 1) for i in range(6)]}}]})
    play = "Canvas/GamePlayPanel/"
    objects.append({"name": "HuntHud", "components": [
        {"class": "WaveLeftReadout", "fields": {"spawner": "WaveSpawner", "label": play + "WaveLeft"}},
        {"class": "QuarryMarkers", "fields": {
            "CameraMain": "Player/CameraPivot/MainCamera", "Marker": play + "Markers/QuarryMarker", "Margin": 90,
            "KeepClear": [play + n for n in HUD_WIDGETS]}}]})
    objects.append({"name": "Ambience", "components": [{"class": "AudioSource", "fields": {
        "clip": "sound:ambience", "loop": True, "playOnAwake": True, "volume": 0.4}}]})
    objects.extend(env.get("extra", lambda h: [])(height))
    objects.append(hud(env))
    return {"objects": objects}

def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
