# Writes the wave-hunt scenes (Jungle, Tropical) and their templates from the settings below:
#   python3 data/generators/field/gen.py data
import sys, os, json, copy
sys.path.insert(0, os.path.dirname(__file__))
import scene, animals, jeep, progress

ROOT = sys.argv[1]

def jungle_extra(height):
    # A stag grazing in the open from the start; its zones name themselves on the HUD.
    stag = copy.deepcopy(animals.stag())
    stag["name"] = "MeadowStag"
    stag["children"] = [c for c in stag["children"] if c["name"] != "EnemyMarker"]
    def fix(o):
        s = json.dumps(o).replace('"FieldStag', '"MeadowStag')
        return json.loads(s)
    stag = fix(stag)
    for c in stag["components"]:
        if c["class"] == "StagAi":
            c["fields"]["currentPoint"] = "EscapePoints/Escape1"
    for z in stag["children"]:
        for c in z.get("components", []):
            if c["class"] == "OnDeath":
                c["fields"]["loc"] = "Canvas/GamePlayPanel/ZoneLabel"
    x, zz = 14.0, 30.0
    stag["transform"] = {"position": [x, height(x, zz), zz], "rotation": [0, 200, 0]}
    return [stag]

def tropical_extra(height):
    # The modern-day level groups: only the group of the chosen level is out in the field.
    groups = []
    for level in range(6):
        members = []
        for k in range(level):
            boar = copy.deepcopy(animals.boar())
            name = "Boar%d_%d" % (level, k)
            path = "EnemyLevels/Group%d/%s" % (level, name)
            boar = json.loads(json.dumps(boar).replace('"FieldBoar', '"' + path))
            boar["name"] = name
            boar["children"] = [c for c in boar["children"] if c["name"] != "EnemyMarker"]
            x, z = -30.0 + 8 * k, 20.0 + 5 * level
            boar["transform"] = {"position": [x, height(x, z), z], "rotation": [0, 45 * k, 0]}
            members.append(boar)
        groups.append({"name": "Group%d" % level, "children": members})
    return [{"name": "EnemyLevels", "components": [{"class": "EnemyManager", "fields": {
        "enemyLevels": ["EnemyLevels/Group%d" % i for i in range(6)]}}], "children": groups}]

JUNGLE = {
    "title": "Jungle", "seed": 3, "sky": [0.32, 0.42, 0.55, 1],
    "hills": [(60, 55, 9, 14), (-65, 40, 12, 16), (-50, -70, 8, 12), (70, -55, 10, 15), (0, 85, 7, 12),
              (-85, -5, 6, 10), (85, 10, 8, 10), (25, -80, 6, 10)],
    "grass": [0.3, 0.5, 0.2], "treeKinds": ["Oak", "Pine", "Oak", "Palm"], "treeTint": [0.85, 1, 0.8, 1],
    "bushTint": [0.7, 1, 0.7, 1], "trees": 55, "rocks": 20, "bushes": 40,
    "powerUps": [(-8, 14), (10, -12), (-14, -6)],
    "waves": [("Deer herd", "FieldDeer", 2, 1), ("Stags", "FieldStag", 3, 0.5), ("Raptors", "FieldRaptor", 2, 0.5),
              ("Wolf pack", "FieldWolf", 4, 1), ("Boars", "FieldBoar", 5, 1), ("Deer and raptors", "FieldDeer", 6, 1.5),
              ("Tyrannosaurus", "FieldTRex", 1, 1)],
    "extra": jungle_extra,
}

TROPICAL = {
    "title": "Tropical", "seed": 11, "sky": [0.35, 0.68, 0.95, 1],
    "hills": [(50, 70, 14, 18), (-70, 60, 10, 14), (-60, -60, 16, 20), (65, -45, 9, 12), (-10, -90, 10, 14),
              (90, 30, 8, 12), (-90, -10, 7, 10)],
    "grass": [0.55, 0.6, 0.3], "treeKinds": ["Palm", "Palm", "Oak"], "treeTint": [1, 1, 0.85, 1],
    "bushTint": [0.85, 1, 0.6, 1], "trees": 45, "rocks": 28, "bushes": 30,
    "powerUps": [(12, 10), (-10, -14), (16, -8)],
    "waves": [("Deer at the shore", "FieldDeer", 3, 1), ("Boars", "FieldBoar", 3, 1), ("Stags", "FieldStag", 4, 1),
              ("Bear", "FieldBear", 2, 0.5), ("Raptors", "FieldRaptor", 4, 1), ("Deer stampede", "FieldDeer", 8, 2),
              ("Tyrannosaurus", "FieldTRex", 2, 0.25)],
    "extra": tropical_extra,
}

for name, t in animals.all_templates().items():
    scene.write(os.path.join(ROOT, "templates", name + ".json"), t)
jungle = scene.scene(JUNGLE)
jungle["objects"] += jeep.objects(scene.make_height(JUNGLE["hills"]), JUNGLE["sky"])
scene.write(os.path.join(ROOT, "scenes", "Jungle.json"), progress.add(jungle, "JL"))
scene.write(os.path.join(ROOT, "scenes", "Tropical.json"), progress.add(scene.scene(TROPICAL), "MMLD"))
print("written")
