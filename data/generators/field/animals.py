# Templates of the field hunt's animals, weapons' projectiles and effects.
POSES = ["Idle", "Walk", "Run", "Attack", "Die"]

def anim_state_animator():
    # "animState" 0..3 -> Idle, Walk, Run, Die
    names = ["Idle", "Walk", "Run", "Die"]
    return {"class": "Animator", "fields": {"states": names, "transitions": [
        {"to": n, "parameter": "animState", "condition": "Equals", "threshold": i} for i, n in enumerate(names)]}}

def pose_animator():
    return {"class": "Animator", "fields": {"states": POSES}}

def model_child(model, tint=None, scale=1.0):
    f = {"model": "model:" + model, "scale": scale}
    if tint: f["tint"] = list(tint)
    return {"name": "Model", "components": [{"class": "SkinnedModel", "fields": f}]}

def marker(height):
    # The wave counts an animal as alive while this is in the scene.
    return {"name": "EnemyMarker", "tag": "Enemy", "transform": {"position": [0, height, 0]}}

def box(size, center, trigger=False):
    f = {"size": list(size), "center": list(center)}
    if trigger: f["isTrigger"] = True
    return {"class": "BoxCollider", "fields": f}

def body(mass=80, listens=True):
    # An animal whose collisions nobody hears keeps its rigid body switched off: its colliders
    # then follow it as scenery does and cost no contact tests with its neighbours.
    b = {"class": "RigidBody", "fields": {"mass": mass, "isKinematic": True}}
    if not listens: b["enabled"] = False
    return b

def agent(speed, radius=None):
    f = {"speed": speed}
    return {"class": "NavAgent", "fields": f}

def deer():
    return {"name": "FieldDeer", "tag": "Flesh", "layer": 0, "components": [
        {"class": "DeerAi", "fields": {"walkSpeed": 2, "runSpeed": 5}},
        agent(2), anim_state_animator(), body(60, listens=False),
        box([0.5, 1.3, 1.7], [0, 1.15, 0.1]),
        {"class": "AudioSource"}],
        "children": [model_child("Deer"), marker(1.15)]}

def stag():
    zones = []
    for name, size, center, pts in [("Head", [0.4, 0.5, 0.55], [0, 2.1, 1.05], 100),
                                   ("Body", [0.6, 0.85, 1.75], [0, 1.35, 0], 150)]:
        zones.append({"name": name + "Zone", "tag": "Flesh", "layer": 8, "components": [
            box(size, center, trigger=True),
            {"class": "OnDeath", "fields": {"hitPoints": pts, "hitOn": name, "Ai": "FieldStag"}},
            {"class": "HitRelay", "fields": {"onHit": [
                {"target": "FieldStag/" + name + "Zone", "component": "OnDeath", "method": "ApplyDamage"}]}}]})
    return {"name": "FieldStag", "tag": "Flesh", "layer": 8, "components": [
        {"class": "StagAi", "fields": {"anim": "FieldStag", "canPatrol": True, "paysKill": True,
                                       "patrolTracker": "FieldStag/PatrolTracker"}},
        agent(2), anim_state_animator(), body(90),
        box([0.7, 1.6, 2.0], [0, 1.4, 0.1], trigger=True),
        {"class": "AudioSource"}],
        "children": [model_child("Stag"), marker(1.35), {"name": "PatrolTracker"}] + zones}

def boar():
    # A boar runs on the stag's patrol and flight but takes the kit's character damage.
    return {"name": "FieldBoar", "tag": "Flesh", "layer": 8, "components": [
        {"class": "StagAi", "fields": {"anim": "FieldBoar", "canPatrol": True,
                                       "patrolTracker": "FieldBoar/PatrolTracker", "idleWait": 4}},
        agent(2), anim_state_animator(), body(70),
        box([0.6, 0.8, 1.3], [0, 0.55, 0]),
        {"class": "CharacterDamage", "fields": {"hitPoints": 100, "removeAfter": 4,
                                                "reportClass": "GameMaster", "reportMethod": "AddScoreFor"}},
        {"class": "lookAtdino"},
        {"class": "AudioSource"}],
        "children": [model_child("Boar"), marker(0.55), {"name": "PatrolTracker"}]}

def body_zone(owner, ai, radius, length, height, forward=0.0):
    # The body's hit zone, a box along the animal.
    return {"name": "Body", "tag": "Flesh", "layer": 8,
            "transform": {"position": [0, height, forward]},
            "components": [box([2 * radius, 2 * radius, length], [0, 0, 0]),
                           {"class": "HitRelay", "fields": {"onHit": [
                               {"target": owner, "component": ai, "method": "ApplyDamage"}]}}]}

def dino(name, model, speed, run, attack_dist, radius, length, height, forward, mass):
    return {"name": name, "tag": "Flesh", "layer": 8, "components": [
        {"class": "DinoAi", "fields": {"Speed": speed, "runSpeed": run, "attackDist": attack_dist,
                                       "Attacksound": "sound:click"}},
        agent(speed), pose_animator(),
        {"class": "ClipAnimation", "fields": {"clips": ["Idle", "Walk", "Run", "Attack", "Death"],
                                              "clip": "Idle", "loop": True}},
        body(mass, listens=False), {"class": "AudioSource"}],
        "children": [model_child(model), marker(height), body_zone(name, "DinoAi", radius, length, height, forward)]}

def predator(name, model, radius, length, height, mass):
    return {"name": name, "tag": "Flesh", "layer": 8, "components": [
        {"class": "EnemyAi", "fields": {"Attacksound": "sound:click"}},
        agent(2), pose_animator(),
        {"class": "ClipAnimation", "fields": {"clips": ["idle", "walk", "run", "shoot", "die"],
                                              "clip": "idle", "loop": True}},
        body(mass, listens=False), {"class": "AudioSource"}],
        "children": [model_child(model), marker(height), body_zone(name, "EnemyAi", radius, length, height)]}

def grenade():
    return {"name": "FieldGrenade", "layer": 9, "components": [
        # Wider than the grenade: a fast small ball would pass through the ground between steps.
        {"class": "SphereCollider", "fields": {"radius": 0.15}},
        {"class": "RigidBody", "fields": {"mass": 0.4}},
        {"class": "ThrownGrenade", "fields": {"fuse": 2.0, "radius": 7, "damage": 250,
                                              "explosion": "template:FieldExplosion", "explosionSeconds": 0.9}}],
        "children": [model_child("Grenade")]}

def explosion():
    # A bright core under a burst of fire and a slower cloud of smoke that outlive the blast.
    fire = {"class": "ParticleEmitter", "fields": {
        "burst": 70, "lifetime": 0.7, "speed": 7, "speedJitter": 0.5, "spread": 180, "drag": 2.5, "radius": 0.5,
        "startColor": [1, 0.75, 0.25, 1], "endColor": [0.8, 0.2, 0.05, 0], "startSize": 1.0, "endSize": 2.6}}
    smoke = {"class": "ParticleEmitter", "fields": {
        "burst": 40, "lifetime": 2.2, "speed": 2.5, "speedJitter": 0.6, "spread": 70, "drag": 1.0, "radius": 1.0,
        "gravity": -0.6, "startColor": [0.35, 0.32, 0.3, 0.8], "endColor": [0.5, 0.48, 0.46, 0],
        "startSize": 1.5, "endSize": 5}}
    return {"name": "FieldExplosion", "components": [
        {"class": "Model", "fields": {"shape": "Sphere", "size": [2.4, 2.4, 2.4], "offset": [0, 1, 0],
                                      "color": [1, 0.85, 0.4, 0.75]}},
        fire, {"class": "AudioSource", "fields": {"clip": "sound:shot", "playOnAwake": True, "spatial": True,
                                                 "minDistance": 30}}],
        "children": [{"name": "Smoke", "transform": {"position": [0, 1, 0]}, "components": [smoke]}]}

def impact():
    return {"name": "FieldImpact", "components": [
        {"class": "Model", "fields": {"shape": "Sphere", "size": [0.22, 0.22, 0.22], "color": [0.25, 0.2, 0.15, 1]}}]}

def all_templates():
    return {
        "FieldDeer": deer(),
        "FieldStag": stag(),
        "FieldBoar": boar(),
        "FieldRaptor": dino("FieldRaptor", "Raptor", 2.5, 7, 2.6, 0.5, 2.8, 1.2, 0.1, 150),
        "FieldTRex": dino("FieldTRex", "TRex", 2.0, 6, 5.5, 1.5, 7.5, 3.0, 0.3, 6000),
        "FieldWolf": predator("FieldWolf", "Wolf", 0.32, 1.35, 0.6, 40),
        "FieldBear": predator("FieldBear", "Bear", 0.55, 2.0, 0.75, 300),
        "FieldGrenade": grenade(),
        "FieldExplosion": explosion(),
        "FieldImpact": impact(),
    }
