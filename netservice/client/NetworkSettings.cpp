#include "netservice/client/NetworkSettings.h"

#include <cstdlib>

#include "engine/core/GeneralUtils.h"

namespace netservice {

bool NetworkSettings::Parse(const std::string& text, NetworkSettings& out) {
    if (text.empty() || text.size() > 255) return false;
    NetworkSettings s;
    auto colon = text.rfind(':');
    s.host = text.substr(0, colon);
    if (s.host.empty()) return false;
    if (colon != std::string::npos) {
        std::string port = text.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !engine::GeneralUtils::IsDigitsOnly(port)) return false;
        long p = std::strtol(port.c_str(), nullptr, 10);
        if (p < 1 || p > 65535) return false;
        s.port = uint16_t(p);
    }
    out = s;
    return true;
}

NetworkSettings NetworkSettings::FromEnvironment() {
    NetworkSettings s;
    if (const char* env = std::getenv("GAME_ROOM_SERVER")) Parse(env, s);
    return s;
}

}  // namespace netservice
