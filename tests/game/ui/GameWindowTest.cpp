// The game window of the real match screen in a local match: chat slots, the respawn flash,
// grenade counts and dimmed buttons, the folding key legend, the pause panel.
#include <gtest/gtest.h>

#include "../controls/MatchControlsWorld.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScriptedPointer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/character/CharacterEvents.h"
#include "game/character/CharacterMotor.h"
#include "game/controls/MouseCapture.h"
#include "game/match/GameController.h"
#include "game/ui/match/ActionControl.h"
#include "game/ui/match/GameWindow.h"
#include "game/ui/match/KeyLegend.h"
#include "game/ui/match/PauseWindow.h"
#include "game/ui/match/RespawnFadePanel.h"
#include "game/ui/match/TeamSelectionPanel.h"
#include "game/weapons/PlayerWeaponManager.h"

using namespace game;
using gametest::MatchControlsWorld;

namespace {

// Paths are given below MatchScreen, so "PausePanel" is looked up as "MatchScreen/PausePanel". The
// result may be null, so it goes through Shown or is used only where the element is known to be
// up.
engine::GameObject* Find(const std::string& path) { return engine::GameObject::Find("MatchScreen/" + path); }
// Null counts as not shown, so a check that a panel is closed holds whether the lookup yields
// nothing or an inactive object.
bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
// The window hides a chat slot or a count badge through the object around its text, so visibility
// is asked one level above the text. The text must have a parent, because none of the steps checks
// for null.
engine::GameObject* ParentOf(engine::Text* t) { return t->transform()->parent()->gameObject(); }
// A finger on the centre of the element, as a player's.
void Tap(MatchControlsWorld& w, engine::GameObject* o) {
    // The centre is computed from the element's rectangle, so the layout has to be current before
    // it is read; a panel that has just opened may not have been laid out yet.
    engine::UiEventSystem::Of(*w.world).LayoutAll();
    const engine::Vector2 at = engine::ScriptedPointer::CenterOf(o->GetComponent<engine::RectTransform>());
    // Press and lift share the same first argument and the same point, so they form one tap. The
    // frame after them lets the game react before the caller checks anything.
    w.Press(5, at);
    w.Lift(5, at);
    w.Frames(1);
}

struct ChatCase {
    std::vector<std::string> messages;
    // One flag for each of the five slots. The test indexes it from 0 to 4 without a bounds check,
    // so a new case must give all five.
    std::vector<bool> shown;
    // GoogleTest finds this friend by argument lookup and uses it to print the parameter, which
    // would otherwise appear as raw bytes.
    friend void PrintTo(const ChatCase& c, std::ostream* os) { *os << c.messages.size() << " messages"; }
};

class ChatSlots : public ::testing::TestWithParam<ChatCase> {};

TEST_P(ChatSlots, MessagesFillTheFirstSlotsAndTheRestAreClearedAndHidden) {
    MatchControlsWorld w;
    GameWindow* gw = GameWindow::instance;
    ASSERT_EQ(gw->chatLines.size(), 5u);
    // Stale text goes into every slot first, so a slot that SetChatText left untouched would still
    // read "old" and fail below.
    for (auto& slot : gw->chatLines) slot->text = "old";
    std::vector<ChatMessage> lines;
    for (const std::string& m : GetParam().messages) lines.push_back({m});
    gw->SetChatText(lines);
    for (std::size_t i = 0; i < 5; ++i) {
        engine::Text* slot = gw->chatLines[i].get();
        // activeSelf reads the parent's own flag, so the result does not depend on whether the
        // panels above it are showing.
        EXPECT_EQ(ParentOf(slot)->activeSelf(), GetParam().shown[i]) << i;
        // Slots past the end of the list must be emptied as well as hidden. With two messages,
        // slots 0 and 1 carry them and slots 2 to 4 must read as empty strings.
        EXPECT_EQ(slot->text, i < lines.size() ? lines[i].text : "") << i;
    }
}

// The second case has an empty message inside the list: it takes slot 1 but leaves it hidden, so
// visibility follows the text and not just the number of messages. The last case clears all the
// slots.
INSTANTIATE_TEST_SUITE_P(Cases, ChatSlots,
                         ::testing::Values(ChatCase{{"Ann: hi", "Bob: go"}, {true, true, false, false, false}},
                                           ChatCase{{"Ann: hi", ""}, {true, false, false, false, false}},
                                           ChatCase{{}, {false, false, false, false, false}}));

TEST(RespawnFlash, ASecondFlashCompletesTheFirstFadeAndRunsItsOwnCourse) {
    MatchControlsWorld w;
    RespawnFadePanel* panel = GameWindow::instance->respawnPanel.get();
    ASSERT_TRUE(panel);
    engine::Image* img = panel->fadeImg.get();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    GameWindow::instance->ShowRespawnWhiteScreen(true);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    w.Seconds(0.3f);
    // The peak is 0.75, so 0.375 after 0.3 s means a linear rise that takes 0.6 s. The tolerance
    // covers frame steps that do not land exactly on 0.3 s.
    EXPECT_NEAR(img->color.a, 0.375f, 0.03f) << "half way up";
    GameWindow::instance->ShowRespawnWhiteScreen(true);
    w.Frames(1);
    // One frame of ordinary fading would leave the alpha near 0.4, so a value of at least 0.74
    // shows that the second call jumped the first fade to its end.
    EXPECT_GE(img->color.a, 0.74f) << "the first fade is completed at once";
    // 0.9 s after the first flash the second one still holds.
    w.Seconds(0.65f);
    // This is about 0.3 + 0.65 = 0.95 s after the first flash. A hide still pending from that
    // flash would have closed the panel by now, so the second call must have replaced it.
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_NEAR(img->color.a, 0.75f, 0.01f);
    // 0.9 s after the second: hidden, and faded out of sight.
    w.Seconds(0.3f);
    // About 0.65 + 0.3 = 0.95 s have passed since the second flash, just beyond its own 0.9 s.
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // The panel is already inactive here, yet its image must still end up transparent, so the fade
    // may not depend on the panel being active.
    w.Seconds(0.35f);
    EXPECT_NEAR(img->color.a, 0.0f, 0.01f);
}

TEST(RespawnFlash, OurCharacterComingBackFlashesAndAnotherOneDoesNot) {
    MatchControlsWorld w;
    RespawnFadePanel* panel = GameWindow::instance->respawnPanel.get();
    CharacterMotor* other = w.Spawn({4, 0.1f, 0}, TeamID::None);
    // The other character has to come first: once the panel is up for our own, a wrong flash could
    // no longer be told apart. Both raises use the same event, so only the character passed in
    // differs.
    CharacterEvents::PlayerRespawned->Raise(other);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    CharacterEvents::PlayerRespawned->Raise(w.player);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
}

TEST(GrenadeButtons, CountsShowOnTheButtonsAndAnEmptyOneIsDimmedAndDoesNothing) {
    MatchControlsWorld w;
    PlayerWeaponManager* weapons = w.player->playerWeaponManager();
    ASSERT_TRUE(weapons);
    engine::GameObject* grenade = Find("MainUI/PlayerControls/GrenadeButton");
    GameWindow* gw = GameWindow::instance;
    // The window takes the count over while frames run, so each change of grenadesCount is
    // followed by two frames before the labels and buttons are checked.
    w.Frames(2);
    // The expected text comes from the weapon manager and not from a literal, so the starting
    // count can change. It must stay above zero, though, or the badge and button checks below
    // fail.
    EXPECT_EQ(gw->grenadesCount->text, std::to_string(weapons->grenadesCount));
    EXPECT_TRUE(Shown(ParentOf(gw->grenadesCount.get())));
    EXPECT_TRUE(grenade->GetComponent<ActionControl>()->available());
    EXPECT_EQ(grenade->GetComponent<engine::CanvasGroup>()->alpha, 1.0f);

    // The count is set directly, without a throw, so the badge and the button have to follow the
    // value itself and not a throw event.
    weapons->grenadesCount = 0;
    w.Frames(2);
    EXPECT_FALSE(Shown(ParentOf(gw->grenadesCount.get()))) << "no count badge at zero";
    EXPECT_FALSE(grenade->GetComponent<ActionControl>()->available());
    EXPECT_LT(grenade->GetComponent<engine::CanvasGroup>()->alpha, 0.5f);
    // A tap on the dimmed button throws nothing; once there is a grenade again, a tap throws it.
    Tap(w, grenade);
    // Staying at exactly 0 also rules out a count that drops to -1.
    EXPECT_EQ(weapons->grenadesCount, 0);
    weapons->grenadesCount = 2;
    w.Frames(2);
    Tap(w, grenade);
    w.Frames(2);
    // From 2 to 1: a tap costs one grenade, even though press and lift are separate events.
    EXPECT_EQ(weapons->grenadesCount, 1);
    // The reload button says so too until reloading exists.
    EXPECT_FALSE(Find("MainUI/PlayerControls/ReloadButton")->GetComponent<ActionControl>()->available());
}

TEST(KeyLegend, OnADesktopTheLegendIsOneLineUntilF1OpensIt) {
    MatchControlsWorld w({.phone = false});
    engine::GameObject* legend = Find("MainUI/KeyLegend");
    ASSERT_TRUE(Shown(legend));
    auto* text = legend->GetComponentInChildren<engine::Text>();
    auto* rect = legend->GetComponent<engine::RectTransform>();
    EXPECT_EQ(text->text, "F1 keys");
    // The folded height is measured and not assumed, so the check below compares two states of the
    // same legend and survives a change of font or padding.
    const float foldedHeight = rect->sizeDelta.y;
    // Key down and key up each get a frame, so F1 counts as one full press and the later key down
    // is a new one.
    w.Key(engine::KeyCode::F1, true);
    w.Frames(1);
    w.Key(engine::KeyCode::F1, false);
    w.Frames(1);
    EXPECT_NE(text->text.find("grenade"), std::string::npos);
    EXPECT_NE(text->text.find("fold this list"), std::string::npos);
    EXPECT_GT(rect->sizeDelta.y, foldedHeight * 4);
    w.Key(engine::KeyCode::F1, true);
    w.Frames(1);
    // The key is still held at this point, so the legend folds on the press itself and does not
    // wait for the release.
    EXPECT_EQ(text->text, "F1 keys");
}

TEST(MouseOnADesktop, TheTeamPanelAndThePauseGetAFreePointerAndPlayTakesTheMouseBack) {
    MatchControlsWorld w({.phone = false});
    GameWindow* gw = GameWindow::instance;
    ASSERT_TRUE(MouseCapture::wanted.get()) << "a desktop match looks with the captured mouse";
    // Opening the panel changes only what the game wants. This test reads that wish and never
    // simulates the window's capture, which DesktopMouse does further down.
    gw->ShowTeamJoiningPanel();
    w.Frames(1);
    EXPECT_FALSE(MouseCapture::wanted.get()) << "the join buttons need the pointer";
    gw->teamSelectionPanel->JoinToTeam_A();
    w.Frames(1);
    EXPECT_TRUE(MouseCapture::wanted.get());
    gw->OnPause();
    w.Frames(1);
    EXPECT_FALSE(MouseCapture::wanted.get());
    gw->OnPauseExit();
    w.Frames(1);
    EXPECT_TRUE(MouseCapture::wanted.get());
    // Freed by Esc, it stays free when a panel closes.
    MouseCapture::wanted = false;
    // Closing a panel restores the wish that held before it opened. Earlier it went true, false,
    // true; here it starts at false, so it must still be false after the pause.
    gw->OnPause();
    w.Frames(1);
    gw->OnPauseExit();
    w.Frames(1);
    EXPECT_FALSE(MouseCapture::wanted.get());
}

// The desktop mouse as the window's capture hands it over: held for looking while the match
// wants it (its buttons are then keys, Mouse0 shoots), otherwise a pointer on the screen.
struct DesktopMouse {
    // Only a reference is held, so the world must be declared before this helper and outlive it.
    MatchControlsWorld& w;
    // It latches: once set it stays true until a test resets it, so a short burst between two
    // checks is not missed.
    bool shot = false;  // our character started shooting at some frame

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            MouseCapture::available = true;
            // The capture is copied from the wish before the frame runs, so a change made during
            // one frame reaches captured in the next. That is why Click and Esc each run two
            // frames.
            MouseCapture::captured = MouseCapture::wanted.get();
            w.Frames(1);
            shot = shot || w.player->isNowShooting;
        }
    }
    void Click(engine::Vector2 at) {
        // A held mouse has no position on the screen, so the click becomes the key Mouse0 and the
        // point is ignored. A free one moves to the point first and then presses and releases
        // there.
        if (MouseCapture::captured.get()) {
            w.Key(engine::KeyCode::Mouse0, true);
            Frames(1);
            w.Key(engine::KeyCode::Mouse0, false);
        } else {
            w.Mouse(engine::InputEvent::MouseMove(at));
            w.Mouse(engine::InputEvent::MouseButton(0, true, at));
            Frames(1);
            w.Mouse(engine::InputEvent::MouseButton(0, false, at));
        }
        Frames(1);
    }
    void Click(const std::string& path) {
        engine::GameObject* o = Find(path);
        // A failed ASSERT in a helper leaves only this function, so the test itself goes on
        // without the click.
        ASSERT_TRUE(Shown(o)) << path;
        engine::UiEventSystem::Of(*w.world).LayoutAll();
        Click(engine::ScriptedPointer::CenterOf(o->GetComponent<engine::RectTransform>()));
    }
    void Esc() {
        w.Key(engine::KeyCode::Escape, true);
        Frames(1);
        w.Key(engine::KeyCode::Escape, false);
        Frames(1);
    }
    std::string Legend() { return Find("MainUI/KeyLegend")->GetComponentInChildren<engine::Text>()->text; }
};

TEST(MouseOnADesktop, EveryPanelFreesThePointerAndAClickOnAControlNeverShoots) {
    MatchControlsWorld w({.phone = false});
    DesktopMouse m{w};
    // Capture needs at least one frame to follow the wish; the rest give the legend time to settle
    // on its text.
    m.Frames(20);
    ASSERT_TRUE(MouseCapture::captured.get());
    EXPECT_EQ(m.Legend(), std::string("Esc frees the mouse   F1 keys"));
    // Held, a click shoots.
    m.Click(engine::Vector2{640, 360});
    EXPECT_TRUE(m.shot);
    // The shooting set off by the click has to run out before shot is cleared, or it would be
    // counted against the clicks that follow.
    m.Frames(5);

    // Esc frees it; PAUSE and Resume are clicked; it stays free; a click on the view takes it back.
    m.Esc();
    EXPECT_FALSE(MouseCapture::captured.get());
    m.Frames(20);
    EXPECT_EQ(m.Legend(), std::string("Click the view to aim   F1 keys"));
    // Cleared once and never again, so both later checks cover all the clicks from here on: on
    // controls, on the free view and on the final table.
    m.shot = false;
    m.Click("MainUI/PauseButton");
    EXPECT_TRUE(Shown(Find("PausePanel")));
    m.Frames(20);
    EXPECT_EQ(m.Legend(), "F1 keys") << "no hint to aim while a panel has the pointer";
    m.Click("PausePanel/Card/ResumeButton");
    EXPECT_FALSE(Shown(Find("PausePanel")));
    EXPECT_FALSE(MouseCapture::captured.get());
    m.Click("MainUI/PlayersButton");
    EXPECT_TRUE(Shown(Find("PlayersList")));
    m.Click("PlayersList/Card/CloseButton");
    EXPECT_FALSE(Shown(Find("PlayersList")));
    // The point must lie clear of every control, since only a click on the view itself takes the
    // mouse back. Move it if the layout changes.
    m.Click(engine::Vector2{900, 420});  // the free view
    m.Frames(2);
    EXPECT_TRUE(MouseCapture::captured.get());
    EXPECT_FALSE(m.shot) << "no click on a control, nor the one taking the mouse back, shot";

    // The match's end opens the final table: the pointer is free for its buttons; play again
    // takes the mouse back for looking.
    w.controller->gameStartTime = 0;
    w.controller->CheckMatchEndTimeAt(1);
    // With the start at 0 the argument equals the time played, so this call is one unit past the
    // end of the match, while the call before it was still inside.
    w.controller->CheckMatchEndTimeAt(GameController::gameConfigData->levelDuration + 1);
    m.Frames(2);
    ASSERT_TRUE(Shown(Find("FinalTable")));
    EXPECT_FALSE(MouseCapture::captured.get());
    m.Frames(30);  // the table is built and unlocked
    m.Click("FinalTable/PlayAgain");
    EXPECT_FALSE(Shown(Find("FinalTable")));
    m.Frames(2);
    EXPECT_TRUE(MouseCapture::captured.get());
    // Still unset since before the pause, so neither the button on the table nor the return to
    // aiming fired a shot.
    EXPECT_FALSE(m.shot);
}

TEST(KeyLegend, APhoneShowsNoLegend) {
    MatchControlsWorld w({.phone = true});
    EXPECT_FALSE(Shown(Find("MainUI/KeyLegend")));
}

TEST(PanelRoutines, AMoveAndAFadeRunLinearlyOnTheGameClockAndEndExactly) {
    MatchControlsWorld w;
    GameWindow* gw = GameWindow::instance;
    auto* rect = Find("MainUI/PauseButton")->GetComponent<engine::RectTransform>();
    auto* group = Find("MainUI/PlayerControls/GrenadeButton")->GetComponent<engine::CanvasGroup>();
    Find("MainUI/PlayerControls/GrenadeButton")->GetComponent<ActionControl>()->SetEnabled(false);  // it would set the alpha itself
    // A start other than 1 proves that -1 means the group's own alpha: half way from 0.8 to 0 is
    // 0.4, while a fade from 1 would stand at 0.5 and miss the tolerance.
    group->alpha = 0.8f;
    gw->AnimatePanel(rect, {0, 0, 0}, {100, -50, 0}, 1.0f);
    gw->ShowPanel(group, 1.0f, -1, 0.0f);  // from the group's own alpha
    w.Seconds(0.5f);
    EXPECT_NEAR(rect->anchoredPosition.x, 50, 3);
    EXPECT_NEAR(rect->anchoredPosition.y, -25, 1.5f);
    EXPECT_NEAR(group->alpha, 0.4f, 0.03f);
    // That makes 1.1 s in all, past the 1 s length, so the checks can ask for exact equality: the
    // end values must be set, not merely approached.
    w.Seconds(0.6f);
    EXPECT_EQ(rect->anchoredPosition.x, 100);
    EXPECT_EQ(rect->anchoredPosition.y, -50);
    EXPECT_EQ(group->alpha, 0.0f);
}

TEST(PauseWindow, PauseOpensThePanelAndResumeClosesIt) {
    MatchControlsWorld w;
    engine::GameObject* pause = GameWindow::instance->PausePanel.get();
    // The path is resolved at each press and not up front, because the Resume button can be found
    // only after the panel has opened.
    auto press = [&](const std::string& path) { Tap(w, Find(path)); };
    press("MainUI/PauseButton");
    EXPECT_TRUE(Shown(pause));
    // The window's own flag and the visible panel are checked together, since they must not drift
    // apart.
    EXPECT_TRUE(PauseWindow::instance->isOpened);
    press("PausePanel/Card/ResumeButton");  // found now that it is shown
    EXPECT_FALSE(Shown(pause));
    EXPECT_FALSE(PauseWindow::instance->isOpened);
}

}  // namespace
