// The tests' one throw-away folder: a profile, an asset tree, a place for files. Made fresh
// and unique (several test programs run at once), removed with everything in it afterwards.
#pragma once
#include <atomic>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <unistd.h>

namespace testsupport {

class TempFolder {
public:
    explicit TempFolder(const std::string& kind = "test") : path(Fresh(kind)) {}
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string root() const { return path.string(); }
    void Write(const std::string& relative, const std::string& content) const {
        const auto p = path / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

    const std::filesystem::path path;

private:
    static std::filesystem::path Fresh(const std::string& kind) {
        static std::atomic<int> counter{0};
        std::random_device rd;
        auto p = std::filesystem::temp_directory_path() /
                 (kind + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + std::to_string(rd()));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        return p;
    }
};

}  // namespace testsupport
