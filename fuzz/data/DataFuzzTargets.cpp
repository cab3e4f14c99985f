/*
 * Writes fuzzed bytes as a scene or template file into a private asset folder, loads it into a
 * fresh world and aborts when the loader breaks its promises. The folder is made once per process,
 * on the first input, so the shipped folder has to be set before that.
 */
#include "DataFuzzTargets.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "engine/core/DataLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace datafuzz {

namespace fs = std::filesystem;

namespace {

std::string shipped;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
        std::abort();
    }
}

// A private asset folder: everything shipped linked in (the templates one by one), and room
// for the fuzzed file in scenes/ and templates/.
const fs::path& Root() {
    static const fs::path root = [] {
        // The process id keeps fuzzers running side by side out of each other's folders.
        fs::path r = fs::temp_directory_path() / ("datafuzz-" + std::to_string(::getpid()));
        fs::remove_all(r);
        fs::create_directories(r / "scenes");
        fs::create_directories(r / "templates");
        if (shipped.empty() || !fs::is_directory(shipped)) return r;
        for (const auto& e : fs::directory_iterator(shipped)) {
            const std::string name = e.path().filename().string();
            if (name == "scenes") continue;
            // Linking templates as a whole would send the fuzzed file through the link into the
            // shipped folder.
            if (name != "templates") fs::create_symlink(e.path(), r / name);
            else
                for (const auto& t : fs::directory_iterator(e.path()))
                    fs::create_symlink(t.path(), r / "templates" / t.path().filename());
        }
        return r;
    }();
    return root;
}

}  // namespace

void SetShippedAssets(const std::string& folder) { shipped = folder; }

bool DataFile(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return false;
    // Bit 0 picks the kind: a first byte of 3 writes templates/Fuzzed.json, 2 writes
    // scenes/Fuzzed.json.
    const bool isTemplate = data[0] & 1;
    const fs::path file = Root() / (isTemplate ? "templates" : "scenes") / "Fuzzed.json";
    {
        // The enclosing block closes the stream, so the bytes are on disk before the loader opens
        // the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    engine::World world(engine::WorldOptions{Root().string()});
    engine::WorldScope scope(world);
    engine::BuiltTree tree;
    std::string error;
    const bool ok = isTemplate ? engine::BuildTemplate(world, "Fuzzed", tree, error)
                               : engine::BuildScene(world, "Fuzzed", tree, error);
    if (!ok) {
        Check(tree.objects.empty() && tree.roots.empty(), "a refused file left objects behind");
        Check(!error.empty(), "a refusal without a reason");
        return false;
    }
    for (const auto& o : tree.objects) Check(o && o->transform(), "an object without a transform");
    if (isTemplate) Check(tree.roots.size() == 1, "a template without exactly one root");
    return true;
}

}  // namespace datafuzz
