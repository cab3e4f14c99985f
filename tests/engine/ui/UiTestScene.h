// Small canvases built in code for the interface tests, driven through the real input door.
#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/UiEventSystem.h"

namespace uitest {

using namespace engine;

// A world with a 1280x720 screen and a canvas whose reference resolution matches it.
struct UiWorld {
    World world;
    WorldScope scope{world};
    UiEventSystem& events = UiEventSystem::Of(world);
    ScriptedPointer finger{events, 0};

    UiWorld() { events.SetScreenSize({1280, 720}); }

    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        GameObject* o = GameObject::Create(name);
        o->AddComponent<RectTransform>();
        Canvas* c = o->AddComponent<Canvas>();
        c->referenceResolution = {1280, 720};
        c->sortingOrder = sortingOrder;
        return c;
    }

    // An element anchored at the parent's centre, at `pos` from it, of `size`.
    static RectTransform* Element(const std::string& name, Component* parent, Vector2 pos, Vector2 size) {
        GameObject* o = GameObject::Create(name, parent->transform());
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }

    static Image* MakeImage(const std::string& name, Component* parent, Vector2 pos, Vector2 size) {
        return Element(name, parent, pos, size)->gameObject()->AddComponent<Image>();
    }

    // A button with an image; counts its clicks into `clicks`.
    static Button* MakeButton(const std::string& name, Component* parent, Vector2 pos, Vector2 size, int* clicks) {
        Image* img = MakeImage(name, parent, pos, size);
        auto* b = img->gameObject()->AddComponent<Button>();
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    void Frame() { world.Step(1.0f / 60.0f); }
    void ClickAt(Vector2 p) {
        finger.Click(p);
        Frame();
    }
    // Screen centre of an element after laying out the canvases.
    Vector2 Center(Component* c) {
        events.LayoutAll();
        return ScriptedPointer::CenterOf(c->GetComponent<RectTransform>());
    }
};

}  // namespace uitest
