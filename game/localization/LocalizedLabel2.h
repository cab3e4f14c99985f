// A text that carries its own translations for six system languages; with none for the
// device's language it keeps the scene's text.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"

namespace game {

class LocalizedLabel2 : public engine::Behaviour {
    ENGINE_COMPONENT(LocalizedLabel2, engine::Behaviour)

    std::string englishText;
    std::string russianText;
    std::string spanishText;
    std::string portugueseText;
    std::string frenchText;
    std::string germanText;
    bool saveMyFont = false;

    // Before the first frame.
    void Start() override;
};

}  // namespace game
