# What a player sees of his progress in a wave hunt: the coin floats beside the counter, the
# pay over a fallen animal, the instant-kill timer, and the run's record on the end panels.
from ui import at, label

STAR_RULES = [{"measure": "accuracy", "atLeast": 0.5}, {"measure": "bestShot", "atLeast": 30}]

def timer_label():
    # Shown by InstantKill while a charge runs.
    return label("InstantKillTimer", (0.5, 1), (0, -200), (700, 56), "", 40, (0.85, 0.5, 1, 1), active=False)

def objects(level_list):
    play = "Canvas/GamePlayPanel"
    return [{"name": "Progress", "components": [
        {"class": "CoinFloats", "fields": {"counter": play + "/CoinsText"}},
        {"class": "KillFloats", "fields": {"layer": play}},
        {"class": "InstantKill", "fields": {"timer": play + "/InstantKillTimer"}},
        {"class": "HuntRun", "fields": {"list": level_list, "starRules": STAR_RULES,
                                        "wonPanel": "Canvas/LevelCompletPanel", "lostPanel": "Canvas/GameOverPanel",
                                        "summaryAt": [700, 10], "summarySize": [460, 560]}}]}]

def add(scene, level_list):
    # The timer goes on the play panel of the scene's canvas; the rest is one object.
    canvas = next(o for o in scene["objects"] if o["name"] == "Canvas")
    play = next(c for c in canvas["children"] if c["name"] == "GamePlayPanel")
    play["children"].append(timer_label())
    scene["objects"].extend(objects(level_list))
    return scene
