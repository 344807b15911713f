# Canvas pieces of the wave-hunt scenes: rectangles, images, texts, buttons and panels.
def rect(amin, amax, pos=(0, 0), size=(0, 0)):
    return {"class": "RectTransform", "fields": {"anchorMin": list(amin), "anchorMax": list(amax),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}}

def at(anchor, pos, size):
    return rect(anchor, anchor, pos, size)

def full():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))

def image(color, **extra):
    f = {"color": list(color)}
    f.update(extra)
    return {"class": "Image", "fields": f}

def text(t, size=40, color=(1, 1, 1, 1), align="center"):
    return {"class": "Text", "fields": {"text": t, "fontSize": size, "alignment": align, "color": list(color)}}

def label(name, anchor, pos, size, t, fs=40, color=(1, 1, 1, 1), align="center", extra=None, active=True):
    o = {"name": name, "components": [at(anchor, pos, size), text(t, fs, color, align)] + (extra or [])}
    if not active: o["active"] = False
    return o

def button(name, anchor, pos, size, caption, bindings, color=(0.2, 0.45, 0.25, 0.92), fs=40, sprite=None,
           on_press=False):
    img = image(color, **({"sprite": sprite} if sprite else {}))
    fields = {"onClick": bindings}
    if on_press: fields["clickOnPress"] = True  # a trigger: fires as the finger lands, held until lifted
    return {"name": name, "components": [at(anchor, pos, size), img,
            {"class": "Button", "fields": fields}],
            "children": [{"name": "Label", "components": [at((0.5, 0.5), (0, 0), size), text(caption, fs)]}]}

def bind(target, component, method, arg=None):
    b = {"target": target, "component": component, "method": method}
    if arg is not None: b["arg"] = arg
    return b

def panel(name, children, active=False, dim=0.6):
    o = {"name": name, "components": [full(), image((0, 0, 0, dim), raycastTarget=True)], "children": children}
    if not active: o["active"] = False
    return o
