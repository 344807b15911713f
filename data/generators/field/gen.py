# Writes the wave-hunt scenes (Jungle, Tropical and the hunting grounds Desert, Ancient, ModernDay,
# ModernNight) and their templates from the settings below:
#   python3 data/generators/field/gen.py data
import sys, os, json, copy
sys.path.insert(0, os.path.dirname(__file__))
import scene, animals, jeep, grounds, progress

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

def tropical_groups(height, count=6, root="EnemyLevels"):
    # The modern-day level groups: group k holds k boars.
    groups = []
    for level in range(count):
        members = []
        for k in range(level):
            boar = copy.deepcopy(animals.boar())
            name = "Boar%d_%d" % (level, k)
            path = "%s/Group%d/%s" % (root, level, name)
            boar = json.loads(json.dumps(boar).replace('"FieldBoar', '"' + path))
            boar["name"] = name
            boar["children"] = [c for c in boar["children"] if c["name"] != "EnemyMarker"]
            x, z = -30.0 + 8 * k, 20.0 + 5 * level
            boar["transform"] = {"position": [x, height(x, z), z], "rotation": [0, 45 * k, 0]}
            members.append(boar)
        groups.append({"name": "Group%d" % level, "children": members})
    return groups

def tropical_extra(height, count=6):
    # Only the group of the chosen modern-day level is out in the field.
    return [{"name": "EnemyLevels", "components": [{"class": "EnemyManager", "fields": {
        "enemyLevels": ["EnemyLevels/Group%d" % i for i in range(count)]}}],
        "children": tropical_groups(height, count)}]

JUNGLE = {
    "title": "Jungle", "seed": 3, "sky": [0.32, 0.42, 0.55, 1],
    "hills": [(60, 55, 9, 14), (-65, 40, 12, 16), (-50, -70, 8, 12), (70, -55, 10, 15), (0, 85, 7, 12),
              (-85, -5, 6, 10), (85, 10, 8, 10), (25, -80, 6, 10)],
    "grass": [0.3, 0.5, 0.2], "treeKinds": ["Oak", "Palm", "Oak", "Palm"], "treeTint": [0.85, 1, 0.8, 1],
    "bushTint": [0.7, 1, 0.7, 1], "trees": 55, "rocks": 20, "bushes": 40,
    "powerUps": [(-8, 14), (10, -12), (-14, -6)],
    "waves": [("Deer herd", "FieldDeer", 2, 1), ("Stags", "FieldStag", 3, 0.5), ("Raptors", "FieldRaptor", 2, 0.5),
              ("Wolf pack", "FieldWolf", 4, 1), ("Boars", "FieldBoar", 5, 1), ("Deer stampede", "FieldDeer", 6, 1.5),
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

# The hunting grounds. Each has its own wave table, whose first wave a newcomer clears with the
# pistol; its list's level (GroundLevel) sets the hour and the animals beside the waves.
DAWN_AND_DUSK = [10, 8.5, 15, 7.2, 17.2, 11, 6.8, 17.7, 9, 16.6]

def jungle_ground(height):
    group, paths = grounds.beside("BesideWaves", height, grounds.grazers)
    return [grounds.sun(DAWN_AND_DUSK[0]), group, grounds.level_object("JL", paths, DAWN_AND_DUSK),
            # A rain forest's undergrowth: ferns and bushes everywhere, palms over them, thinned
            # around the start so the first wave is seen coming.
            grounds.plants(31, [("Fern", 40, (1.1, 2.2)), ("Palm", 3, (0.8, 1.3))],
                           [(0, 0, 30, 0.75)])]

def desert_ground(height):
    group, paths = grounds.beside("BesideWaves", height, grounds.grazers)
    hours = [13, 16.8, 9, 17.8, 7, 12, 17.5, 6.6, 15, 17.9]
    return [grounds.sun(hours[0]), group, grounds.level_object("L", paths, hours),
            grounds.palette({"grass": [0.84, 0.72, 0.5, 1], "dryGrass": [0.78, 0.64, 0.42, 1],
                             "dirt": [0.68, 0.52, 0.34, 1], "rock": [0.64, 0.44, 0.31, 1]}),
            grounds.plants(32, [("Scrub", 24, (0.6, 1.4)), ("Cactus", 5, (0.7, 1.3)), ("Rock", 12, (0.5, 2.4))],
                           [(0, 0, 10, 0.8)])]

def ancient_ground(height):
    def kinds(level):  # deer among the ferns, and from level 3 raptors that hunt beside the waves
        return grounds.grazers(level)[: level] + [lambda n, p, k: grounds.raptor(n, p)] * ((level - 1) // 2)
    group, paths = grounds.beside("BesideWaves", height, kinds)
    hours = [11, 8, 16, 7, 17.4, 12, 6.8, 17.8, 9.5, 15.5]
    return [grounds.sun(hours[0]), group, grounds.level_object("AL", paths, hours),
            grounds.palette({"grass": [0.24, 0.38, 0.15, 1], "dryGrass": [0.4, 0.42, 0.2, 1],
                             "dirt": [0.36, 0.27, 0.17, 1], "rock": [0.4, 0.37, 0.33, 1]}),
            # Giant ferns, as the dinosaurs knew them.
            grounds.plants(33, [("Fern", 40, (1.4, 3.0)), ("Palm", 2, (0.9, 1.5))], [(0, 0, 14, 0.8)])]

def modern_day_ground(height):
    hours = [11, 14, 9, 16, 8.5, 12, 16.8, 10, 15, 13]
    # Ten levels: group k of the EnemyManager (LevelNumberMMD) holds k boars.
    return tropical_extra(height, 11) + [grounds.sun(hours[0]), grounds.level_object("MMLD", [], hours)]

def modern_night_ground(height):
    hours = [22, 23, 21.5, 0.5, 2, 3, 4, 22.5, 1, 20.5]
    groups = {"name": "NightLevels", "children": tropical_groups(height, 11, "NightLevels")[1:]}
    return [grounds.sun(hours[0]), grounds.moon(), groups,
            grounds.level_object("MMLN", ["NightLevels/Group%d" % k for k in range(1, 11)], hours)]

DESERT = {
    "title": "Desert", "seed": 21, "sky": [0.5, 0.66, 0.9, 1],
    "hills": [(55, 60, 6, 22), (-60, 45, 5, 20), (-45, -65, 7, 18), (70, -50, 12, 9), (0, 85, 4, 24),
              (-85, -10, 14, 8), (80, 15, 5, 16), (20, -82, 10, 8)],
    "treeKinds": ["Cactus"], "treeTint": [1, 1, 1, 1], "rockTint": [1, 0.78, 0.6, 1],
    "bushModel": "Scrub", "bushTint": [1, 1, 1, 1], "trees": 26, "rocks": 46, "bushes": 26,
    "powerUps": [(9, 12), (-12, -9), (14, -10)],
    "waves": [("Desert deer", "FieldDeer", 3, 1), ("Boars at the wash", "FieldBoar", 3, 1),
              ("Wolves", "FieldWolf", 3, 1), ("Stags by the rocks", "FieldStag", 3, 0.5),
              ("Raptors", "FieldRaptor", 3, 0.75), ("Bears", "FieldBear", 2, 0.5), ("Tyrannosaurus", "FieldTRex", 1, 1)],
    "extra": desert_ground,
}

ANCIENT = {
    "title": "Ancient", "seed": 23, "sky": [0.42, 0.5, 0.5, 1],
    "hills": [(60, 60, 12, 14), (-65, 45, 14, 13), (-50, -70, 10, 12), (70, -55, 11, 14), (0, 88, 9, 12),
              (-88, -5, 8, 10)],
    "treeKinds": ["Palm", "Palm", "Pine"], "treeTint": [0.8, 1, 0.75, 1], "bushTint": [0.6, 0.9, 0.6, 1],
    "trees": 60, "rocks": 18, "bushes": 36, "powerUps": [(-9, 13), (11, -11), (-13, -7)],
    "waves": [("Raptor pair", "FieldRaptor", 2, 0.5), ("Deer in the ferns", "FieldDeer", 4, 1),
              ("Raptor pack", "FieldRaptor", 4, 1), ("Tyrannosaurus", "FieldTRex", 1, 1),
              ("Raptors", "FieldRaptor", 5, 1), ("Two tyrants", "FieldTRex", 2, 0.25)],
    "extra": ancient_ground,
}

MODERN_DAY = dict(TROPICAL, title="Modern Day", seed=25, extra=modern_day_ground,
                  waves=[("Deer in the plantation", "FieldDeer", 3, 1), ("Boars", "FieldBoar", 4, 1),
                         ("Stags", "FieldStag", 3, 0.5), ("Wolves", "FieldWolf", 4, 1), ("Bears", "FieldBear", 2, 0.5),
                         ("Deer herd", "FieldDeer", 8, 2), ("Raptors", "FieldRaptor", 4, 1)])

MODERN_NIGHT = dict(TROPICAL, title="Modern Night", seed=27, sky=[0.03, 0.05, 0.12, 1], extra=modern_night_ground,
                    waves=[("Deer by moonlight", "FieldDeer", 3, 1), ("Night boars", "FieldBoar", 4, 1),
                           ("Wolves in the dark", "FieldWolf", 3, 1), ("Stags", "FieldStag", 3, 0.5),
                           ("Bear", "FieldBear", 2, 0.5), ("Raptors", "FieldRaptor", 3, 1)])

JUNGLE["extra"] = lambda height: jungle_extra(height) + jungle_ground(height)

for name, t in animals.all_templates().items():
    scene.write(os.path.join(ROOT, "templates", name + ".json"), t)
jungle = scene.scene(JUNGLE)
jungle["objects"] += jeep.objects(scene.make_height(JUNGLE["hills"]), JUNGLE["sky"])
scene.write(os.path.join(ROOT, "scenes", "Jungle.json"), progress.add(jungle, "JL"))
scene.write(os.path.join(ROOT, "scenes", "Tropical.json"), progress.add(scene.scene(TROPICAL), "MMLD"))
for name, env, level_list in [("Desert", DESERT, "L"), ("Ancient", ANCIENT, "AL"), ("ModernDay", MODERN_DAY, "MMLD")]:
    scene.write(os.path.join(ROOT, "scenes", name + ".json"), progress.add(scene.scene(env), level_list))
night = scene.scene(MODERN_NIGHT)
grounds.rifle_light(night)
scene.write(os.path.join(ROOT, "scenes", "ModernNight.json"), progress.add(night, "MMLN"))
print("written")
