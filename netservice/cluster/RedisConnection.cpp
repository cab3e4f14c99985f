/*
 * Runs Redis commands over one hiredis context and hands the answers back as plain values that own
 * their memory. Connect replaces the context and authenticates through the same path as other
 * commands; Run queues a whole list, then reads one reply per command in order. When a read fails
 * the context is closed, so the caller has to Connect again before the next Run. The counters
 * carry on across reconnects, and nothing here locks.
 */
#include "netservice/cluster/RedisConnection.h"

#include <hiredis/hiredis.h>

namespace netservice {

namespace {

// The reply as a value of ours, and its size in the wire format (near enough for counting).
RedisReply Convert(const redisReply* r, uint64_t& bytes) {
    RedisReply out;
    if (!r) return out;
    // A text of 5 bytes counts 3 + 5 + 8 = 16; the items of an array add theirs to the same
    // counter.
    bytes += 3;
    switch (r->type) {
    case REDIS_REPLY_INTEGER:
        out.kind = RedisReply::Kind::Integer;
        out.integer = r->integer;
        bytes += 20;
        break;
    case REDIS_REPLY_STRING:
    case REDIS_REPLY_STATUS:
        out.kind = RedisReply::Kind::Text;
        out.text.assign(r->str, r->len);
        bytes += r->len + 8;
        break;
    case REDIS_REPLY_ERROR:
        out.kind = RedisReply::Kind::Error;
        out.text.assign(r->str, r->len);
        bytes += r->len;
        break;
    case REDIS_REPLY_ARRAY:
        out.kind = RedisReply::Kind::Array;
        for (size_t i = 0; i < r->elements; ++i) out.items.push_back(Convert(r->element[i], bytes));
        break;
    default: break;
    }
    return out;
}

}  // namespace

RedisConnection::~RedisConnection() { Close(); }

void RedisConnection::Close() {
    if (context) redisFree(context);
    context = nullptr;
}

bool RedisConnection::Connect(const std::string& host, uint16_t port, const std::string& user,
                              const std::string& password, int timeoutMs, std::string& error) {
    Close();
    timeval tv{timeoutMs / 1000, (timeoutMs % 1000) * 1000};
    context = redisConnectWithTimeout(host.c_str(), port, tv);
    if (!context || context->err) {
        // errstr lives inside the context, so it is copied before Close frees it.
        error = context ? context->errstr : "cannot allocate a connection";
        Close();
        return false;
    }
    if (redisSetTimeout(context, tv) != REDIS_OK) {
        error = "cannot set the timeout";
        Close();
        return false;
    }
    if (!password.empty()) {
        RedisCommand auth = user.empty() ? RedisCommand{"AUTH", password} : RedisCommand{"AUTH", user, password};
        RedisReply r;
        // A failed RunOne has closed the connection already; a refusal comes as a reply, so that
        // branch closes it itself.
        if (!RunOne(auth, r, error)) return false;
        if (r.IsError()) {
            error = "authentication refused: " + r.text;
            Close();
            return false;
        }
    }
    return true;
}

bool RedisConnection::Run(const std::vector<RedisCommand>& list, std::vector<RedisReply>& replies, std::string& error) {
    replies.clear();
    if (!context) {
        error = "not connected";
        return false;
    }
    std::vector<const char*> argv;
    std::vector<size_t> lengths;
    for (const auto& command : list) {
        argv.clear();
        lengths.clear();
        bytesOut += 16;
        for (const auto& a : command) {
            argv.push_back(a.data());
            lengths.push_back(a.size());
            bytesOut += a.size() + 8;
        }
        // hiredis formats the command into its own output buffer, so argv and lengths can be
        // refilled for the next one. The first redisGetReply sends the lot.
        redisAppendCommandArgv(context, int(argv.size()), argv.data(), lengths.data());
        ++commands;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        void* raw = nullptr;
        if (redisGetReply(context, &raw) != REDIS_OK || !raw) {
            error = context->err ? context->errstr : "no reply";
            if (error.empty()) error = "connection lost";
            // Replies are matched to commands by order alone, so after a failed read a later
            // command could receive an older answer.
            Close();
            return false;
        }
        auto* reply = static_cast<redisReply*>(raw);
        replies.push_back(Convert(reply, bytesIn));
        freeReplyObject(reply);
    }
    return true;
}

bool RedisConnection::RunOne(const RedisCommand& command, RedisReply& reply, std::string& error) {
    std::vector<RedisReply> replies;
    if (!Run({command}, replies, error)) return false;
    reply = std::move(replies.front());
    return true;
}

}  // namespace netservice
