/*
 * Builds an animator graph from JSON text, checking it on the way and turning every name into an
 * index, so that playback need not look up states or parameters by name. Parse reads the text and
 * hands it to a Reader, which goes through parameters first, then layers, and within a layer
 * through states before transitions, because each step looks up names the earlier one stored. The
 * first problem ends the work with a message that names the file and the place. Clips come in
 * through the caller's loader.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace engine {

using json = nlohmann::json;

// Linear search for an exact name, giving the index or -1. The index is what transitions and the
// running layers store, so the order of states must not change once transitions have been read.
int AnimatorLayer::FindState(const std::string& n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(const std::string& n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

// Animator uses the result as an index into its own layer list, which has the same order.
int AnimatorController::FindLayer(const std::string& n) const {
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// Walks the parsed document and fills the controller. It works outside Parse's try block, so each
// value is tested for presence and type before it is read; a bare get on the wrong type would
// throw past Parse. Every step returns false once error_ is set, and callers must pass that on
// without going further.
class Reader {
public:
    Reader(const std::string& file, const AnimatorController::ClipLoader& load, AnimatorController& c, std::string& error)
        : file_(file), load_(load), c_(c), error_(error) {}

    // Returns false so that a check can report and leave in one statement. The message reads like
    // "door.json: layers[0].states[1].name: state names cannot hold '.'".
    bool Fail(const std::string& where, const std::string& what) {
        error_ = file_ + ": " + where + ": " + what;
        return false;
    }

    bool Parameters(const json& list) {
        if (!list.is_array()) return Fail("parameters", "expected a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = "parameters[" + std::to_string(i) + "]";
            const json& p = list[i];
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("type") || !p["type"].is_string())
                return Fail(at, "a parameter needs a \"name\" and a \"type\"");
            AnimatorParameter ap;
            ap.name = p["name"].get<std::string>();
            // Lookup returns the first match, so a second parameter of the same name could never
            // be reached.
            if (c_.FindParameter(ap.name) >= 0) return Fail(at, "parameter \"" + ap.name + "\" twice");
            const std::string type = p["type"].get<std::string>();
            const json* d = p.contains("default") ? &p["default"] : nullptr;
            if (type == "float") {
                ap.type = AnimatorParameterType::Float;
                if (d && !d->is_number()) return Fail(at + ".default", "expected a number");
                if (d) ap.defaultFloat = d->get<float>();
            } else if (type == "int") {
                ap.type = AnimatorParameterType::Int;
                // The JSON library stores 1.0 as a floating-point number, so an int default must
                // be written as 1. A float default may be written either way.
                if (d && !d->is_number_integer()) return Fail(at + ".default", "expected a whole number");
                if (d) ap.defaultInt = d->get<int>();
            } else if (type == "bool" || type == "trigger") {
                // Bool and trigger share defaultBool, so a trigger with default true starts out
                // set and can fire its transition at once.
                ap.type = type == "bool" ? AnimatorParameterType::Bool : AnimatorParameterType::Trigger;
                if (d && !d->is_boolean()) return Fail(at + ".default", "expected true or false");
                if (d) ap.defaultBool = d->get<bool>();
            } else {
                return Fail(at + ".type", "unknown type \"" + type + "\" (float, int, bool, trigger)");
            }
            c_.parameters.push_back(ap);
        }
        return true;
    }

    bool Hooks(const json& list, const std::string& at, std::vector<AnimationEvent>& out) {
        if (!list.is_array()) return Fail(at, "expected a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& h = list[i];
            if (!h.is_object() || !h.contains("function") || !h["function"].is_string())
                return Fail(at + "[" + std::to_string(i) + "]", "a hook needs a \"function\"");
            AnimationEvent e;
            e.function = h["function"].get<std::string>();
            // The first key with a fitting type wins, in the order int, float, string: with both
            // "int": 3 and "float": 0.5 the argument is 3. Keys of another type are passed over
            // without an error, and with none that fits the argument keeps its initial value.
            if (h.contains("int") && h["int"].is_number_integer()) e.argument = h["int"].get<int>();
            else if (h.contains("float") && h["float"].is_number()) e.argument = h["float"].get<float>();
            else if (h.contains("string") && h["string"].is_string()) e.argument = h["string"].get<std::string>();
            out.push_back(std::move(e));
        }
        return true;
    }

    bool Clip(const json& v, const std::string& at, std::shared_ptr<const AnimationClip>& out) {
        if (!v.is_string()) return Fail(at, "expected the clip's asset path");
        std::string err;
        // The loader writes into a local string, so that Fail can put the file and the place in
        // front of its message.
        out = load_(v.get<std::string>(), err);
        if (!out) return Fail(at, err);
        return true;
    }

    bool State(const json& s, const std::string& at, AnimatorState& st) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return Fail(at, "a state needs a \"name\"");
        st.name = s["name"].get<std::string>();
        // Animator splits "Layer.State" at a dot, so a dot within a state name would make such
        // names ambiguous.
        if (st.name.find('.') != std::string::npos) return Fail(at + ".name", "state names cannot hold '.'");
        if (s.contains("speed")) {
            if (!s["speed"].is_number()) return Fail(at + ".speed", "expected a number");
            st.speed = s["speed"].get<float>();
        }
        // A clip is optional: a state without one has a length of 1 and adds nothing to the pose.
        // One that is named must load, though.
        if (s.contains("clip") && !Clip(s["clip"], at + ".clip", st.clip)) return false;
        if (s.contains("blendTree")) {
            const json& bt = s["blendTree"];
            // An empty list of motions is refused because the weighting reads the first and the
            // last motion without asking whether there are any.
            if (!bt.is_object() || !bt.contains("parameter") || !bt["parameter"].is_string() || !bt.contains("motions") ||
                !bt["motions"].is_array() || bt["motions"].empty())
                return Fail(at + ".blendTree", "a blend tree needs a \"parameter\" and \"motions\"");
            st.blendParameter = c_.FindParameter(bt["parameter"].get<std::string>());
            // The blend reads only the float slot of the parameter, so any other type is turned
            // down here. This works because all parameters are stored before the first state is
            // read.
            if (st.blendParameter < 0 || c_.parameters[st.blendParameter].type != AnimatorParameterType::Float)
                return Fail(at + ".blendTree.parameter", "no float parameter \"" + bt["parameter"].get<std::string>() + "\"");
            for (std::size_t i = 0; i < bt["motions"].size(); ++i) {
                const json& m = bt["motions"][i];
                const std::string mat = at + ".blendTree.motions[" + std::to_string(i) + "]";
                if (!m.is_object() || !m.contains("threshold") || !m["threshold"].is_number() || !m.contains("clip"))
                    return Fail(mat, "a motion needs a \"threshold\" and a \"clip\"");
                BlendMotion bm;
                bm.threshold = m["threshold"].get<float>();
                // Motions, unlike plain states, must have a clip: playback dereferences it without
                // a null test.
                if (!Clip(m["clip"], mat + ".clip", bm.clip)) return false;
                st.motions.push_back(bm);
            }
            // The weighting looks for neighbouring thresholds around the value and needs them
            // ascending, while the file may list them in any order: 5, 0, 2 becomes 0, 2, 5. A
            // stable sort keeps motions with equal thresholds in file order.
            std::stable_sort(st.motions.begin(), st.motions.end(),
                             [](const BlendMotion& a, const BlendMotion& b) { return a.threshold < b.threshold; });
        }
        if (s.contains("onEnter") && !Hooks(s["onEnter"], at + ".onEnter", st.onEnter)) return false;
        if (s.contains("onExit") && !Hooks(s["onExit"], at + ".onExit", st.onExit)) return false;
        return true;
    }

    bool Transition(const json& t, const std::string& at, const AnimatorLayer& layer, AnimatorTransition& tr) {
        if (!t.is_object() || !t.contains("from") || !t["from"].is_string() || !t.contains("to") || !t["to"].is_string())
            return Fail(at, "a transition needs \"from\" and \"to\" state names");
        const std::string from = t["from"].get<std::string>(), to = t["to"].get<std::string>();
        // "Any" becomes -1, which CheckTransitions takes as "from every state". FindState also
        // returns -1 for an unknown name, so the next line must tell the two apart, or a misspelt
        // name would turn into an any-state transition.
        tr.from = from == "Any" ? -1 : layer.FindState(from);
        if (from != "Any" && tr.from < 0) return Fail(at + ".from", "no state \"" + from + "\"");
        // Only this layer's states are searched, so a transition cannot lead into another layer.
        tr.to = layer.FindState(to);
        if (tr.to < 0) return Fail(at + ".to", "no state \"" + to + "\"");
        if (t.contains("hasExitTime")) tr.hasExitTime = t["hasExitTime"].is_boolean() && t["hasExitTime"].get<bool>();
        if (t.contains("exitTime") && t["exitTime"].is_number()) tr.exitTime = t["exitTime"].get<float>();
        if (t.contains("duration")) {
            // Zero is allowed and means a switch without a fade.
            if (!t["duration"].is_number() || t["duration"].get<double>() < 0) return Fail(at + ".duration", "expected seconds");
            tr.duration = t["duration"].get<float>();
        }
        if (t.contains("conditions")) {
            const json& cs = t["conditions"];
            if (!cs.is_array()) return Fail(at + ".conditions", "expected a list");
            for (std::size_t i = 0; i < cs.size(); ++i) {
                const std::string cat = at + ".conditions[" + std::to_string(i) + "]";
                const json& c = cs[i];
                if (!c.is_object() || !c.contains("parameter") || !c["parameter"].is_string() || !c.contains("mode") ||
                    !c["mode"].is_string())
                    return Fail(cat, "a condition needs a \"parameter\" and a \"mode\"");
                AnimatorCondition ac;
                ac.parameter = c_.FindParameter(c["parameter"].get<std::string>());
                // ConditionsMet indexes the parameters with this value unchecked, so an unknown
                // name has to stop here.
                if (ac.parameter < 0) return Fail(cat + ".parameter", "no parameter \"" + c["parameter"].get<std::string>() + "\"");
                // Mode names must match exactly, including case. A new mode needs a row here as
                // well as a case in Animator's ConditionsMet.
                static const std::pair<const char*, ConditionMode> modes[] = {
                    {"If", ConditionMode::If},         {"IfNot", ConditionMode::IfNot},   {"Greater", ConditionMode::Greater},
                    {"Less", ConditionMode::Less},     {"Equals", ConditionMode::Equals}, {"NotEqual", ConditionMode::NotEqual}};
                bool found = false;
                for (auto& [n, m] : modes)
                    if (c["mode"].get<std::string>() == n) { ac.mode = m; found = true; }
                if (!found) return Fail(cat + ".mode", "unknown mode \"" + c["mode"].get<std::string>() + "\"");
                if (c.contains("threshold") && c["threshold"].is_number()) ac.threshold = c["threshold"].get<float>();
                tr.conditions.push_back(ac);
            }
        }
        // With neither, nothing would hold the transition back, since an empty list of conditions
        // counts as met: its source state would be left on the very step it is first checked.
        if (!tr.hasExitTime && tr.conditions.empty()) return Fail(at, "a transition needs conditions or an exit time");
        return true;
    }

    bool Layers(const json& list) {
        // At least one layer, and below at least one state per layer, so the graph always has
        // something to play.
        if (!list.is_array() || list.empty()) return Fail("layers", "expected a list of at least one layer");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = "layers[" + std::to_string(i) + "]";
            const json& l = list[i];
            if (!l.is_object() || !l.contains("name") || !l["name"].is_string() || !l.contains("states") ||
                !l["states"].is_array() || l["states"].empty())
                return Fail(at, "a layer needs a \"name\" and \"states\"");
            AnimatorLayer layer;
            layer.name = l["name"].get<std::string>();
            if (l.contains("weight") && l["weight"].is_number()) layer.weight = l["weight"].get<float>();
            // An empty list has the same effect as no mask, because Animator applies a mask only
            // when it has entries.
            if (l.contains("mask")) {
                const json& m = l["mask"];
                if (!m.is_array()) return Fail(at + ".mask", "expected a list of child paths");
                for (std::size_t k = 0; k < m.size(); ++k) {
                    if (!m[k].is_string()) return Fail(at + ".mask[" + std::to_string(k) + "]", "expected a child path");
                    layer.mask.push_back(m[k].get<std::string>());
                }
            }
            for (std::size_t s = 0; s < l["states"].size(); ++s) {
                AnimatorState st;
                if (!State(l["states"][s], at + ".states[" + std::to_string(s) + "]", st)) return false;
                // Checked before the state is added, as otherwise it would find itself.
                if (layer.FindState(st.name) >= 0) return Fail(at, "state \"" + st.name + "\" twice");
                layer.states.push_back(std::move(st));
            }
            if (l.contains("defaultState")) {
                // A value that is not a string is treated like an unknown name, so both give the
                // same error. This has to follow the loop above, which fills the states being
                // searched.
                layer.defaultState = l["defaultState"].is_string() ? layer.FindState(l["defaultState"].get<std::string>()) : -1;
                if (layer.defaultState < 0) return Fail(at + ".defaultState", "no such state");
            }
            // Read after all states of the layer, so a transition may name a state that stands
            // further down in the file.
            if (l.contains("transitions")) {
                if (!l["transitions"].is_array()) return Fail(at + ".transitions", "expected a list");
                for (std::size_t t = 0; t < l["transitions"].size(); ++t) {
                    AnimatorTransition tr;
                    if (!Transition(l["transitions"][t], at + ".transitions[" + std::to_string(t) + "]", layer, tr)) return false;
                    layer.transitions.push_back(std::move(tr));
                }
            }
            c_.layers.push_back(std::move(layer));
        }
        return true;
    }

private:
    // These refer to Parse's own arguments and locals, so a Reader must not outlive the call that
    // made it.
    const std::string& file_;
    const AnimatorController::ClipLoader& load_;
    AnimatorController& c_;
    std::string& error_;
};

}  // namespace

bool AnimatorController::Parse(const std::string& text, const std::string& file, const ClipLoader& loadClip,
                               AnimatorController& out, std::string& error) {
    json doc;
    try {
        doc = json::parse(text, nullptr, true, true);
    } catch (const json::exception& e) {  // also numbers out of range, such as 1e400
        error = file + ": not valid JSON (" + e.what() + ")";
        return false;
    }
    // Filled on the side and moved to out only at the end, so after a failure out is as the caller
    // left it.
    AnimatorController c;
    Reader r(file, loadClip, c, error);
    if (!doc.is_object()) return r.Fail("root", "an animator is a JSON object");
    // Catches slips such as "layer" for "layers". Only the root is checked this way; unknown keys
    // further down are ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "parameters" && it.key() != "layers") return r.Fail("root", "unknown key \"" + it.key() + "\"");
    // Parameters may be left out, but they must be read before the layers, whose blend trees and
    // conditions look them up.
    if (doc.contains("parameters") && !r.Parameters(doc["parameters"])) return false;
    if (!doc.contains("layers")) return r.Fail("root", "no \"layers\"");
    if (!r.Layers(doc["layers"])) return false;
    out = std::move(c);
    return true;
}

}  // namespace engine
