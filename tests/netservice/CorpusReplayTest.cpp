// Every committed fuzz input (seeds and inputs that once broke something) still goes through
// the decoders and the server without tripping an invariant.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "FuzzTargets.h"

namespace fs = std::filesystem;

namespace {

size_t Replay(const std::string& target, void (*body)(const uint8_t*, size_t)) {
    size_t n = 0;
    for (const char* base : {"corpus", "regressions"}) {
        fs::path dir = fs::path(FUZZ_DIR) / base / target;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            body(bytes.data(), bytes.size());
            // Every cut of an input is an input too: truncation must be refused, never crash.
            for (size_t cut = 0; cut < bytes.size() && cut < 64; ++cut) body(bytes.data(), cut);
            ++n;
        }
    }
    return n;
}

}  // namespace

TEST(FuzzCorpus, ServerPackets) { EXPECT_GE(Replay("server_packet", netfuzz::ServerPacket), 17u); }
TEST(FuzzCorpus, ClientPackets) { EXPECT_GE(Replay("client_packet", netfuzz::ClientPacket), 20u); }
TEST(FuzzCorpus, Values) { EXPECT_GE(Replay("value", netfuzz::Value), 15u); }
TEST(FuzzCorpus, RoomServerInput) { EXPECT_GE(Replay("room_server", netfuzz::RoomServerInput), 1u); }
