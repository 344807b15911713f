#!/usr/bin/env python3
"""Writes the sniper levels' sites into data/scenes/SniperPlay.json: for each level the ground
under the rifle's stand, the hour of the day, the haze and the places its animals walk between.
Change them here and run `python3 data/generators/sniper/sites.py data` again.

The rifle looks along +Z and turns 65 degrees either way; the navigation mesh spans x -420..420,
z 10..450, so every waypoint lies in there, clear of the scene's trees and rocks."""
import json
import math
import sys

# name, vantage (x, z), hour, haze (metres, 0 for the scene's clear air), waypoints (x, z)
SITES = [
    ("Meadow at noon: deer grazing in the open, 45-80 m", (130, -10), 11.5, 0,
     [(110, 32), (132, 30), (152, 36), (100, 52), (125, 55), (150, 58), (115, 68), (140, 68)]),
    ("Morning pasture under the western hills, 95-125 m", (-290, -20), 8.5, 0,
     [(-320, 70), (-290, 75), (-255, 80), (-330, 100), (-280, 105), (-240, 95)]),
    ("Afternoon at the forest edge: among the trees, 50-95 m", (0, 0), 15, 500,
     [(-50, 48), (-30, 62), (-65, 66), (-15, 50), (12, 60), (-45, 80), (15, 76)]),
    ("Dusk on the northern plain, 150-190 m", (0, 0), 17.7, 0,
     [(-30, 150), (10, 160), (45, 165), (-15, 180), (30, 185), (60, 150)]),
    ("A herd on the move across the eastern fields, 80-220 m", (60, -10), 13, 0,
     [(20, 60), (200, 80), (90, 190), (-60, 150), (120, 40), (-20, 110), (170, 180)]),
    ("Dawn mist in the western wood, 85-140 m", (-150, -10), 6.4, 170,
     [(-190, 70), (-140, 75), (-110, 80), (-200, 100), (-150, 110), (-180, 125)]),
    ("Late afternoon in the rocks and pines, 150-200 m", (-20, -10), 16.5, 450,
     [(-120, 122), (-100, 150), (-150, 140), (-80, 125), (-130, 160), (-60, 165)]),
    ("Evening below the eastern ridge, 215-280 m", (230, -10), 17.2, 0,
     [(180, 200), (230, 210), (280, 200), (200, 240), (250, 250), (170, 260)]),
    ("Dawn: moving between the western groves, 110-230 m", (-250, -10), 6.8, 300,
     [(-330, 90), (-200, 140), (-300, 200), (-380, 160), (-230, 220), (-260, 100)]),
    ("Last light: far and moving in the north, 260-360 m", (-80, 0), 17.85, 600,
     [(-110, 260), (60, 230), (-30, 300), (-180, 300), (80, 320), (-60, 360)]),
]


def site(name, vantage, hour, haze, points):
    vx, vz = vantage
    for x, z in points:
        yaw = math.degrees(math.atan2(x - vx, z - vz))
        assert abs(yaw) < 63, (name, x, z, yaw)
        assert -420 < x < 420 and 10 < z < 450, (name, x, z)
    return {"Name": name, "vantage": [vx, 0, vz], "timeOfDay": hour, "fogDistance": haze,
            "waypoints": [[x, 0, z] for x, z in points]}


def setting_object():
    return {"name": "LevelSetting", "components": [{"class": "SniperLevelSetting", "fields": {
        "Levels": [site(*s) for s in SITES],
        "Director": "GameManager",
        "Vantage": "Player",
        "VantageRock": "Environment/Vantage",
        "Sun": "Sun",
        "CameraMain": "Player/RifleBody/CameraAnimParent/MainCamera"}}]}


def dump(value, indent=0):
    """The scene files' layout: one member a line, lists of plain values on one line."""
    pad = " " * indent
    if isinstance(value, dict):
        items = [f'{pad} {json.dumps(k)}: {dump(v, indent + 1).lstrip()}' for k, v in value.items()]
        return pad + "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list) and value and not all(isinstance(v, (int, float, str)) for v in value):
        return pad + "[\n" + ",\n".join(dump(v, indent + 1) for v in value) + "\n" + pad + "]"
    return pad + json.dumps(value)


def main(data):
    """Writes the setting just before the director's object, replacing the one written before,
    and leaves the rest of the file as it is."""
    path = f"{data}/scenes/SniperPlay.json"
    with open(path) as f:
        text = f.read()
    director = text.index('  {\n   "name": "GameManager"')
    written = text.find('  {\n   "name": "LevelSetting"')
    start = written if 0 <= written < director else director
    text = text[:start] + dump(setting_object(), 2) + ",\n" + text[director:]
    json.loads(text)
    with open(path, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
