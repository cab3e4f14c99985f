// Scene, template and project files the loader cannot use: each is refused with a message
// naming the file (and the place inside it), and nothing crashes or hangs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CoreTestComponents.h"
#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

class FixedCounter : public Behaviour {
    ENGINE_COMPONENT(FixedCounter, Behaviour)
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
};
ENGINE_REGISTER(FixedCounter) {}

// Builds the text with loops rather than recursion, so a depth of 16000 costs the test no stack.
// Each level is the only child of the one before it: Nested(1) gives {"name": "n", "children":
// [{"name": "leaf"}]}, and a depth of 0 gives the leaf alone.
std::string Nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "n", "children": [)";
    s += R"({"name": "leaf"})";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s;
}

struct BrokenCase {
    const char* name;
    std::string sceneText;  // empty: the scene's path is a directory
    std::string expected;   // a part of the error
};
// GoogleTest prints a parameter through this overload, so a failure shows the case's short name
// and not its raw contents.
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenScenes : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenScenes, AreRefusedWithTheFileAndThePlace) {
    testsupport::TempFolder assets;
    assets.Write("project.json", "{}");
    // A directory under the scene's file name makes the path exist while there is no file to read.
    if (GetParam().sceneText.empty()) std::filesystem::create_directories(assets.root() + "/scenes/Broken.json");
    else assets.Write("scenes/Broken.json", GetParam().sceneText);
    World w(WorldOptions{assets.root()});
    WorldScope scope(w);
    std::string error;
    EXPECT_FALSE(w.LoadSceneNow("Broken", &error));
    EXPECT_NE(error.find("scenes/Broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
    // The nested and number cases name an object "leaf", so finding none shows that no part of
    // those scenes became live.
    EXPECT_EQ(GameObject::Find("leaf"), nullptr);
}

// The two number cases fail at different stages. 1e400 is beyond a double (about 1.8e308), so
// reading the number fails; 1e300 fits a double but not the float speed (about 3.4e38), so the
// error can name the field.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenScenes,
    ::testing::Values(
        // Deep enough to overflow a recursive reader's stack.
        BrokenCase{"JsonNestedSixteenThousandDeep", R"({"objects": [)" + Nested(16000) + "]}", "nests deeper than"},
        // Parses, but nests more objects than a scene may.
        BrokenCase{"ChildrenNestedTooDeep", R"({"objects": [)" + Nested(100) + "]}",
                   "objects[0]" + std::string(".children[0]") + ".children[0]"},
        BrokenCase{"NumberBeyondADouble",
                   R"({"objects": [{"name": "leaf", "components": [{"type": "Holder", "speed": 1e400}]}]})",
                   "number out of range"},
        BrokenCase{"NumberBeyondAFloat",
                   R"({"objects": [{"name": "leaf", "components": [{"type": "Holder", "speed": 1e300}]}]})",
                   "objects[0].components[0].speed: a number too large"},
        BrokenCase{"PathIsADirectory", "", "not a file"},
        BrokenCase{"NotJson", "{\"objects\": [", "not valid JSON"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// A template file holds one root object instead of an "objects" list. Refusal shows as a null
// result plus the error text.
TEST(BrokenData, ADeepTemplateIsRefusedOnInstantiate) {
    testsupport::TempFolder assets;
    assets.Write("project.json", "{}");
    assets.Write("templates/Deep.json", Nested(16000));
    World w(WorldOptions{assets.root()});
    WorldScope scope(w);
    std::string error;
    EXPECT_EQ(Templates::Instantiate("Deep", {}, Quaternion::identity(), nullptr, &error), nullptr);
    EXPECT_NE(error.find("templates/Deep.json: nests deeper than"), std::string::npos) << error;
}

TEST(BrokenData, ATinyFixedStepIsRefusedAndAFrameRunsBoundedSteps) {
    struct StepCase {
        const char* text;
        float expectedStep;
    };
    for (const StepCase& c : {StepCase{"1e-9", 0.02f}, StepCase{"0", 0.02f}, StepCase{"-1", 0.02f},
                              StepCase{"\"fast\"", 0.02f}, StepCase{"0.01", 0.01f}}) {
        SCOPED_TRACE(c.text);
        testsupport::TempFolder assets;
        assets.Write("project.json", std::string(R"({"fixedTimestep": )") + c.text + "}");
        World w(WorldOptions{assets.root()});
        // The tiny, zero, negative and text values all leave the step at 0.02; only 0.01 is taken
        // from the project file.
        EXPECT_FLOAT_EQ(w.clock().fixedDeltaTime, c.expectedStep);
    }
    // A step set at the floor and a long frame: the frame ends, having run a bounded number of steps.
    testsupport::TempFolder assets;
    assets.Write("project.json", "{}");
    World w(WorldOptions{assets.root()});
    WorldScope scope(w);
    Time::SetFixedDeltaTime(1e-9f);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 0.02f);
    // Written straight to the clock, so the smallest step is in force whatever the setter does
    // with a value.
    w.clock().fixedDeltaTime = static_cast<float>(kMinFixedTimestep);
    auto* counter = GameObject::Create("c")->AddComponent<FixedCounter>();
    w.Step(0.3f);
    w.Step(0.3f);
    // Two Step calls allow at most twice the limit for one frame. The check after it rules out
    // passing because no fixed step ran.
    EXPECT_LE(counter->fixedSteps, 2 * kMaxFixedStepsPerFrame);
    EXPECT_GT(counter->fixedSteps, 0);
}

}  // namespace
