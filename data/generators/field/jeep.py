# The jeep of the Jungle wave hunt and its view switch, laid after the HUD canvas: the jeep and
# its chase camera, the car's controls (pedals, wheel, speed, reset, get out), the on-foot
# controls they take the place of, and the PlayManager that shows one side and moves the other.
from ui import *

GP = "Canvas/GamePlayPanel"
# The shooter's controls that make no sense in the car.
FOOT_CONTROLS = ["CrossHair", "AmmoText", "GrenadeCount", "Fire", "Reload", "Jump", "Grenade",
                 "SwitchWeapon", "Stick", "Hint"]
# DRIVE and GET OUT share the place: below the health bar, above the band where animals walk.
SWITCH_AT = ((0, 1), (140, -225), (220, 90))

def switch(jk):
    return [bind("ViewSwitch", "PlayManager", "FPSOn", jk)]

def rounded(name, anchor, pos, size, caption, bindings, color, fs=34, sprite="rounded", extra=()):
    b = button(name, anchor, pos, size, caption, bindings, color, fs, sprite)
    b["components"] += list(extra)
    return b

def hud_canvas(name, members, children, active=True):
    o = {"name": name, "components": [{"class": "Canvas"}, full(),
         {"class": "HudGroup", "fields": {"panel": GP, "members": members, "covers": ["Canvas/LoadingSplash"]}}],
         "children": [{"name": "Controls", "components": [full()], "children": children}]}
    if not active: o["active"] = False
    return o

def wheel(name):
    return {"name": name, "components": [{"class": "SkinnedModel", "fields": {"model": "model:Wheel"}}]}

def jeep(height):
    return {"name": "Jeep", "active": False, "transform": {"position": [0, height(0, 0), 0]},
            "components": [
                {"class": "RigidBody", "fields": {"mass": 1200}},
                {"class": "BoxCollider", "fields": {"size": [1.8, 1.0, 4.1], "center": [0, 0.95, 0]}},
                {"class": "CarController", "fields": {"topSpeed": 18, "wheels": [
                    "Jeep/WheelFL", "Jeep/WheelFR", "Jeep/WheelRL", "Jeep/WheelRR"]}},
                {"class": "GameOverVehicle"}],
            "children": [{"name": "Body", "components": [{"class": "SkinnedModel", "fields": {
                "model": "model:Jeep", "tint": [0.55, 0.45, 0.25, 1]}}]},
                wheel("WheelFL"), wheel("WheelFR"), wheel("WheelRL"), wheel("WheelRR")]}

def camera(sky):
    return {"name": "JeepCam", "active": False, "components": [
        {"class": "Camera", "fields": {"fieldOfView": 60, "nearClip": 0.2, "farClip": 600, "clearColor": sky}},
        {"class": "AudioListener"},
        {"class": "ChaseCamera", "fields": {"target": "Jeep", "distance": 7.5, "height": 3.0,
                                            "lookHeight": 1.3, "groundLayer": 0}}]}

def car_hud():
    speed = {"name": "Speed", "components": [at((1, 0), (-300, 520), (300, 80)),
             image((0, 0, 0, 0.45), sprite="rounded"),
             {"class": "Speedometer", "fields": {"car": "Jeep", "label": "CarHud/Controls/Speed/Value"}}],
             "children": [label("Value", (0.5, 0.5), (0, 0), (300, 80), "0 km/h", 44)]}
    pedal = lambda value: [{"class": "HudPedal", "fields": {"axis": "Vertical", "value": value}}]
    return hud_canvas("CarHud", ["CarHud/Controls"], [
        speed,
        rounded("SteeringWheel", (0, 0), (260, 330), (400, 400), "< STEER >", [], (1, 1, 1, 0.35),
                sprite="ring", extra=[{"class": "HudSteeringWheel"}]),
        rounded("BrakePedal", (1, 0), (-420, 270), (180, 220), "BRAKE", [], (0.7, 0.2, 0.2, 0.85),
                extra=pedal(-1)),
        rounded("GasPedal", (1, 0), (-180, 300), (200, 300), "GAS", [], (0.2, 0.65, 0.25, 0.85),
                extra=pedal(1)),
        rounded("ResetButton", (1, 0.5), (-110, 0), (180, 90), "RESET",
                [bind("Jeep", "CarController", "ResetCar")], (0.85, 0.5, 0.15, 1)),
        rounded("GetOut", *SWITCH_AT, "GET OUT (E)", switch(0), (0.2, 0.35, 0.6, 0.9), fs=30),
        label("Hint", (0.5, 0), (0, 150), (1600, 40),
              "W/S or pedals: drive and brake  ·  A/D or wheel: steer  ·  R: reset  ·  E: get out  ·  "
              "run a deer down to take it", 26, (1, 1, 1, 0.8)),
    ], active=False)

def foot_hud():
    return hud_canvas("FootHud", ["FootHud/Controls"] + [GP + "/" + c for c in FOOT_CONTROLS], [
        rounded("Drive", *SWITCH_AT, "DRIVE (E)", switch(1), (0.55, 0.45, 0.25, 0.9), fs=30)])

def view_switch():
    return {"name": "ViewSwitch", "components": [
        {"class": "PlayManager", "fields": {
            "players": ["Player/CameraPivot/MainCamera", "Player/CameraPivot", "Player"],
            "vehicle": "Jeep", "vehicleCam": "JeepCam", "vehicleCanvess": "CarHud", "FPSCanves": "FootHud"}},
        {"class": "ViewSwitchKey", "fields": {"view": "ViewSwitch", "panel": GP}}]}

def objects(height, sky):
    return [jeep(height), camera(sky), car_hud(), foot_hud(), view_switch()]
