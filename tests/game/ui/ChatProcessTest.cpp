// The game client on a desktop, offline: Enter opens the chat's field, the keys type into it
// and move nobody meanwhile, Enter sends; the report's chat shows the line as drawn.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/XvfbRun.h"

namespace {

bool Has(const nlohmann::json& chat, const std::string& line) {
    for (const auto& l : chat)
        if (l == line) return true;
    return false;
}

TEST(ChatOnADesktop, EnterOpensTheFieldTheKeysTypeAndEnterSends) {
    // "w" typed while the field is open walks nobody; the second Enter sends; the third opens it
    // again, and an empty field sends nothing.
    const std::string script =
        "at 1.0 press return 0.05\n"
        "at 1.2 type <b>hello</b> w\n"
        "at 1.25 press w 0.5\n"
        "at 2.0 press return 0.05\n"
        "at 2.5 press return 0.05\n"
        "at 2.7 press return 0.05\n";
    const testsupport::GameRun run = testsupport::RunGame(
        GAME_PATH, "chat-desktop", {"--offline", "--map", "Farm", "--name", "Zed", "--seconds", "3.5"}, script);
    ASSERT_EQ(run.rc, 0) << run.log;
    ASSERT_FALSE(run.report.is_discarded()) << run.log;
    const nlohmann::json& chat = run.report["chat"];
    EXPECT_TRUE(Has(chat, "Zed joined game")) << chat.dump();
    EXPECT_TRUE(Has(chat, "Zed : <b>hello</b> w")) << chat.dump();
    EXPECT_EQ(chat.size(), 2u) << chat.dump();

    // The same "w" with no field open walks: the typed one did not.
    const testsupport::GameRun walk = testsupport::RunGame(
        GAME_PATH, "chat-desktop-walk", {"--offline", "--map", "Farm", "--name", "Zed", "--seconds", "3.5"},
        "at 1.25 press w 0.5\n");
    ASSERT_EQ(walk.rc, 0) << walk.log;
    const auto& typed = run.report["ourPlayer"]["position"];
    const auto& walked = walk.report["ourPlayer"]["position"];
    const double dx = walked[0].get<double>() - typed[0].get<double>(), dz = walked[2].get<double>() - typed[2].get<double>();
    EXPECT_GT(dx * dx + dz * dz, 0.25) << typed.dump() << " " << walked.dump();
}

}  // namespace
