# What makes each hunting ground its own beside the common wave-hunt scene: its terrain colours,
# sun (and moon), plants, the animals that play beside the waves at each level of its list, and
# the GroundLevel that picks them and opens the list's next level on a cleared wave.
import copy, json, math
import animals

def palette(colors):
    return {"name": "GroundPalette", "components": [{"class": "GroundPalette", "fields": colors}]}

def sun(hour):
    return {"name": "Sun", "components": [{"class": "Sun", "fields": {"timeOfDay": hour}}]}

def moon():
    return {"name": "Moon", "components": [{"class": "Moon", "fields": {"heading": 20, "elevation": 24}}]}

def plants(seed, kinds, glades=()):
    # Decorative only: no colliders, so the undergrowth hides animals without stopping bullets.
    return {"name": "Plants", "components": [{"class": "Vegetation", "fields": {
        "seed": seed, "areaMin": [-96, -96], "areaMax": [96, 96],
        "kinds": [dict({"model": "model:" + m, "density": d, "scale": list(s), "hueJitter": 0.15,
                        "maxLean": 8, "maxSlope": 35}) for (m, d, s) in kinds],
        "glades": [{"centre": [x, z], "radius": r, "bare": b} for (x, z, r, b) in glades]}}]}

def renamed(template, name, path):
    # A copy of a field template placed in the scene: its own references follow it, and it has no
    # marker, so the wave does not wait for it.
    t = copy.deepcopy(template)
    old = t["name"]
    t = json.loads(json.dumps(t).replace('"' + old, '"' + path))
    t["name"] = name
    t["children"] = [c for c in t["children"] if c["name"] != "EnemyMarker"]
    return t

def deer(name, path, wariness):
    d = renamed(animals.deer(), name, path)
    for c in d["components"]:
        if c["class"] == "DeerAi":  # a warier deer bolts faster
            c["fields"]["runSpeed"] = round(5 + 0.35 * wariness, 2)
            c["fields"]["walkSpeed"] = round(2 + 0.1 * wariness, 2)
    return d

def raptor(name, path):
    return renamed(animals.all_templates()["FieldRaptor"], name, path)

def beside(root, height, kinds_of_level, levels=10):
    # One group a level: level k's animals stand in a loose ring 25-60 m out, more of them and
    # warier as k grows. kinds_of_level(k) lists the makers of its animals.
    groups = []
    for level in range(1, levels + 1):
        members = []
        for i, make in enumerate(kinds_of_level(level)):
            name = "Animal%d_%d" % (level, i)
            path = "%s/Level%d/%s" % (root, level, name)
            a = make(name, path, level)
            angle = 137.5 * i + 23 * level
            r = 25 + (i * 7 + level * 3) % 35
            x, z = r * math.sin(math.radians(angle)), r * math.cos(math.radians(angle))
            a["transform"] = {"position": [round(x, 2), height(x, z), round(z, 2)], "rotation": [0, round(angle, 1), 0]}
            members.append(a)
        groups.append({"name": "Level%d" % level, "children": members})
    return {"name": root, "children": groups}, ["%s/Level%d" % (root, k) for k in range(1, levels + 1)]

def grazers(level):
    # Level 1 plays the waves alone; each later level two more grazing deer, warier.
    return [lambda n, p, k: deer(n, p, k)] * (2 * (level - 1))

def level_object(lst, groups, hours, sun_path="Sun"):
    f = {"list": lst, "spawner": "WaveSpawner", "groups": groups, "timesOfDay": hours}
    if sun_path: f["sun"] = sun_path
    return {"name": "GroundLevel", "components": [{"class": "GroundLevel", "fields": f}]}

def rifle_light(scene_data):
    # A light fixed under the rifle: its lamp and the beam it throws ahead through the dark.
    lamp = {"name": "RifleLight", "transform": {"position": [0.17, -0.21, 0.5]}, "components": [
        {"class": "Model", "fields": {"shape": "None", "parts": [
            {"shape": "Cylinder", "size": [0.04, 0.08, 0.04], "rotation": [90, 0, 0], "color": [1, 0.97, 0.85, 1]},
            {"shape": "Cone", "size": [3, 26, 3], "rotation": [-90, 0, 0], "offset": [0, 0, 13],
             "color": [1, 0.95, 0.75, 0.1]}]}}]}
    for o in scene_data["objects"]:
        if o["name"] == "Player":
            camera = o["children"][0]["children"][0]
            camera["children"].append(lamp)
