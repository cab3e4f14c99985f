/*
 * Writes the key help of the match screen, folded to a short line or unfolded to the list of
 * desktop bindings. Update handles F1 and rebuilds the text and the panel's size every
 * refreshInterval seconds, so a change of mouse capture or of the available actions shows up at
 * the next refresh. Folded and Build only make strings from the current state; Update puts them on
 * the screen.
 */
#include "game/localization/LocalizatioManager.h"
#include "game/ui/match/KeyLegend.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/controls/ControlAction.h"
#include "game/controls/GameInputController.h"
#include "game/controls/MouseCapture.h"
#include "game/ui/match/GameWindow.h"

namespace game {

ENGINE_REGISTER(KeyLegend) {
    t.Field("text", &KeyLegend::text);
    t.Field("panel", &KeyLegend::panel);
    t.Field("foldedSize", &KeyLegend::foldedSize);
    t.Field("hintedSize", &KeyLegend::hintedSize);
    t.Field("expandedSize", &KeyLegend::expandedSize);
    t.Field("expanded", &KeyLegend::expanded);
    t.Method("Toggle", &KeyLegend::Toggle);
    t.Field("refreshInterval", &KeyLegend::refreshInterval).Range(0, 10);
}

namespace {
constexpr const char* KeyColor = "#FFE08A";
constexpr const char* OffColor = "#FFFFFF59";
}  // namespace

void KeyLegend::Awake() {
    if (!text) text = GetComponent<engine::Text>();
}

void KeyLegend::Toggle() {
    expanded = !expanded;
    // Makes the next Update redraw at once instead of waiting out the interval.
    nextRefresh_ = 0;
}

void KeyLegend::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::F1)) Toggle();
    // Unscaled time keeps the legend refreshing while the game's time scale is zero.
    const float now = engine::Time::unscaledTime();
    if (now < nextRefresh_) return;
    nextRefresh_ = now + refreshInterval;
    const std::string folded = Folded();
    const std::string foldedText = LocalizatioManager::GetStringByKey(FoldedText);
    // Any difference from the bare folded text means a mouse hint was put before it, which takes
    // hintedSize.
    if (panel) panel->sizeDelta = expanded ? expandedSize : folded == foldedText ? foldedSize : hintedSize;
    if (text)
        text->text = expanded ? Build(GameInputController::instance) + "\n<color=" + KeyColor + ">F1</color>  " +
                                    LocalizatioManager::GetStringByKey("fold_keys")
                              : folded;
}

std::string KeyLegend::Folded() {
    const GameWindow* window = GameWindow::instance;
    auto text = [](const char* key) { return LocalizatioManager::GetStringByKey(key); };
    if (MouseCapture::captured.get()) return text(CapturedHint) + "   " + text(FoldedText);
    // While a panel wants the pointer, clicks are meant for it, so the free-mouse hint is left
    // out.
    if (MouseCapture::available.get() && !(window && window->isPointerPanelShown()))
        return text(FreeHint) + "   " + text(FoldedText);
    return text(FoldedText);
}

std::string KeyLegend::Build(const GameInputController* controller) {
    std::string out;
    if (MouseCapture::captured.get()) out += "<b>Mouse look on</b> - Esc frees the mouse\n";
    else if (MouseCapture::available.get()) out += "<b>Click the view</b> to look with the mouse\n";
    for (const KeyBinding& b : DesktopKeyBindings()) {
        if (b.action == ControlAction::ReleaseMouse) continue;  // said on the first line
        // Without a controller every row is drawn in the off colour.
        const bool on = controller && controller->IsActionAvailable(b.action);
        if (on) out += std::string("<color=") + KeyColor + ">" + b.keyName + "</color>  " + b.label + "\n";
        else out += std::string("<color=") + OffColor + ">" + b.keyName + "  " + b.label + "</color>\n";
    }
    // Drops the line break after the last row.
    if (!out.empty()) out.pop_back();
    return out;
}

}  // namespace game
