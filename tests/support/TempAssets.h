// A throw-away asset folder for tests that load scenes, templates and pictures.
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace testsupport {

class TempAssets {
public:
    TempAssets() {
        std::random_device rd;
        // Two random numbers in the name keep test programs that run at the same time apart.
        root_ = std::filesystem::temp_directory_path() / ("test-assets-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_);
    }
    ~TempAssets() {
        std::error_code ec;
        // With an error code, a failed removal is ignored instead of throwing from the destructor.
        std::filesystem::remove_all(root_, ec);
    }
    // A copy would remove the folder while the other object still used it.
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    std::string root() const { return root_.string(); }
    void Write(const std::string& relative, const std::string& content) const {
        const auto p = root_ / relative;
        // A stream doesn't create folders, so "a/b.txt" needs "a" made first.
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
    }

private:
    std::filesystem::path root_;
};

}  // namespace testsupport
