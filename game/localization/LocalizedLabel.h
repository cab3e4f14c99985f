// A text on the canvas that carries a key and fetches its text from the current table (again
// whenever the language changes). An empty key keeps the scene's text.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace engine {
class Text;
}

namespace game {

class LocalizedLabel : public engine::Behaviour {
    ENGINE_COMPONENT(LocalizedLabel, engine::Behaviour)

    std::string localizationKey;
    bool saveMyFont = false;

    // Also keeps the key, so the text follows a later change of language.
    void SetTextByKey(const std::string& key);
    // Code that switches a label's text: through the label beside `text` (one is added if missing).
    static void SetKeyOn(engine::Text* text, const std::string& key);

    // Before the first frame: the text of the key, the language's font.
    void Start() override;
    void OnDestroy() override;

private:
    void Apply();
    bool subscribed_ = false;
};

}  // namespace game
