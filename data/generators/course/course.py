#!/usr/bin/env python3
"""Writes the vehicle hunt's ground and course table into data/scenes/JungleCar.json: a valley
with walls on either side and ridges across it, and one course per mountain level (0, the
warm-up played from the shop, then 1 to 28). Change them here and run
`python3 data/generators/course/course.py data` again.

Every course starts at z = 0 and runs up the valley along +Z, so each one climbs the ridges it
reaches; from level 1 on its bends swing the gates off a straight line, so holding the throttle
alone runs into the trees or past a gate."""
import json
import math
import sys

ORIGIN = (-130.0, -60.0)  # the ground's first sample (x, z)
SIZE = (260.0, 1100.0)    # metres along X and Z
RESOLUTION = 129          # samples along each side

# (z, height, half width) of the ridges across the valley, metres
RIDGES = [(90, 4, 45), (190, 6, 50), (310, 8, 55), (430, 5, 45), (540, 9, 55),
          (660, 7, 50), (780, 10, 60), (900, 8, 55), (1000, 6, 45)]


def height(x, z):
    floor = 1.3 * math.sin(x / 13 + z / 37) * math.cos(z / 53) + 0.8 * math.sin(z / 21 - x / 29)
    wall = max(0.0, abs(x) - 84) ** 2 * (0.013 + 0.005 * math.sin(z / 60))
    ridge = 0.0
    for centre, top, half in RIDGES:
        d = abs(z - centre)
        if d < half:
            ridge += top * math.cos(math.pi / 2 * d / half) ** 2
    return round(floor + wall + ridge, 2)


def heights():
    step_x = SIZE[0] / (RESOLUTION - 1)
    step_z = SIZE[1] / (RESOLUTION - 1)
    return [height(ORIGIN[0] + i * step_x, ORIGIN[1] + j * step_z)
            for j in range(RESOLUTION) for i in range(RESOLUTION)]


def course(level):
    if level == 0:  # the warm-up: one gentle swing, a rock on the road
        return {"length": 240, "timeAllowed": 45, "bend": 6, "turns": 1, "checkpoints": 2,
                "trees": 26, "rocks": 8, "roadRocks": 1, "seed": 29}
    t = (level - 1) / 27  # 0 at level 1, 1 at level 28
    length = round(280 + 700 * t)
    # The pace a driver must hold rises from a relaxed one to near the car's limit.
    pace = 7.5 + 5 * t
    gates = 3 + round(2 * t)
    turns = 2 + round(5 * t)
    if turns % (gates + 1) == 0:  # every gate would stand where the road crosses its centre
        turns += 1
    bend = round(14 + 26 * t)
    assert max(abs(bend * math.sin(math.pi * turns * k / (gates + 1)))
               for k in range(1, gates + 1)) > 10, f"level {level}: no gate off the straight"
    return {"length": length, "timeAllowed": round(length / pace), "bend": bend,
            "turns": turns, "checkpoints": gates,
            "trees": 34 + round(110 * t), "rocks": 12 + round(50 * t),
            "roadRocks": 2 + round(18 * t), "seed": level}


def levels_text(indent):
    pad = " " * indent
    records = []
    for level in range(29):
        members = ",\n".join(f'{pad}  {json.dumps(k)}: {json.dumps(v)}'
                             for k, v in course(level).items())
        records.append(f"{pad} {{\n{members}\n{pad} }}")
    return "[\n" + ",\n".join(records) + "\n" + pad + "]"


def replace_list(text, key, value_text):
    """Replaces the list after `"key": ` (matched by its brackets) with value_text."""
    start = text.index(f'"{key}": [') + len(f'"{key}": ')
    depth = 0
    for end in range(start, len(text)):
        depth += {"[": 1, "]": -1}.get(text[end], 0)
        if depth == 0:
            return text[:start] + value_text + text[end + 1:]
    raise ValueError(f"unbalanced list after {key}")


def main(data):
    path = f"{data}/scenes/JungleCar.json"
    with open(path) as f:
        text = f.read()
    text = replace_list(text, "heights", json.dumps(heights()))
    indent = text.index('"levels": [') - text.rindex("\n", 0, text.index('"levels": [')) - 1
    text = replace_list(text, "levels", levels_text(indent))
    scene = json.loads(text)
    ground = scene["objects"][0]["children"][0]
    assert ground["transform"]["position"] == [ORIGIN[0], 0, ORIGIN[1]], "the ground moved"
    with open(path, "w") as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "data")
