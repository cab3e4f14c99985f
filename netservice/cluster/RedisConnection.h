// One blocking connection to Redis (hiredis) with timeouts, for the directory's own thread only:
// commands go out as pipelines and come back as plain values, and what went over the wire is
// counted for the benchmark.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct redisContext;

namespace netservice {

struct RedisReply {
    enum class Kind : uint8_t { Nil, Integer, Text, Array, Error };
    Kind kind = Kind::Nil;
    long long integer = 0;
    std::string text;  // a string, a status or an error
    std::vector<RedisReply> items;
    bool IsNil() const { return kind == Kind::Nil; }
    bool IsError() const { return kind == Kind::Error; }
};

using RedisCommand = std::vector<std::string>;

class RedisConnection {
public:
    RedisConnection() = default;
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    // Connects and, with a password, authenticates (as `user` if given); false with `error`.
    bool Connect(const std::string& host, uint16_t port, const std::string& user, const std::string& password,
                 int timeoutMs, std::string& error);
    void Close();
    bool Connected() const { return context != nullptr; }

    // Sends the commands in one go and reads every reply; false with `error` when the
    // connection broke or timed out (it is closed then). Errors Redis answers with are replies.
    bool Run(const std::vector<RedisCommand>& commands, std::vector<RedisReply>& replies, std::string& error);
    bool RunOne(const RedisCommand& command, RedisReply& reply, std::string& error);

    uint64_t commands = 0, bytesOut = 0, bytesIn = 0;

private:
    redisContext* context = nullptr;
};

}  // namespace netservice
