/*
 * Sets up a world with a root canvas ready before a test's first line, and copies a compact Layout
 * into the RectTransform of each element it creates. button() goes through element(), so both
 * place objects under a given parent in creation order.
 */
#pragma once
// A canvas to build small UI trees on, and a probe component whose operations buttons bind to.
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include "tests/support/TestWorld.h"

#include <string>

namespace engine::uitest {

// Has one operation per kind of argument. add() sums and ping() counts, so repeated calls show;
// the others keep the last value.
class UiProbe : public Component {
public:
    int total = 0;
    float scale = 0;
    std::string label;
    SceneObject* picked = nullptr;
    int pings = 0;

    void add(int n) { total += n; }
    void setScale(float s) { scale = s; }
    void setLabel(std::string s) { label = std::move(s); }
    void pick(SceneObject* o) { picked = o; }
    void ping() { ++pings; }
};

struct Layout {
    Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0}, size{100};
};

class UiWorld {
public:
    // Must stay declared before canvas, whose initialiser calls makeCanvas() and already uses w.
    testing_support::TestWorld w;
    SceneObject& canvas = makeCanvas("Canvas", 0);

    SceneObject& makeCanvas(std::string name, int sortOrder) {
        SceneObject& c = w->create(std::move(name));
        c.add<Canvas>().sortOrder = sortOrder;
        c.add<RectTransform>();
        return c;
    }
    SceneObject& element(std::string name, SceneObject& parent, const Layout& l) {
        SceneObject& o = w->create(std::move(name), &parent);
        auto& rt = o.add<RectTransform>();
        rt.anchorMin = l.anchorMin;
        rt.anchorMax = l.anchorMax;
        rt.pivot = l.pivot;
        rt.anchoredPosition = l.position;
        rt.sizeDelta = l.size;
        return o;
    }
    // A centred button of the given size.
    Button& button(std::string name, SceneObject& parent, Vec2 size) {
        return element(std::move(name), parent, {.size = size}).add<Button>();
    }
};

} // namespace engine::uitest
