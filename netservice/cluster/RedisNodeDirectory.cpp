/*
 * Shares this node's rooms with other nodes through Redis and keeps a local mirror of theirs.
 * Workers touch only the queues, the mirrored addresses and the counters, under one lock; a single
 * thread does the Redis traffic and takes that lock briefly, not across a round trip. Each pass of
 * that thread serves claims first, then publishes changed rooms, then on the heartbeat renews the
 * registration and reads what changed elsewhere. A failed step leads to GoOffline, and the next
 * successful connect goes through Register, which queues this node's rooms again from its own
 * records.
 */
#include "netservice/cluster/RedisNodeDirectory.h"

#include <chrono>
#include <random>

#include "netservice/cluster/RedisScripts.h"
#include "netservice/protocol/ReadStream.h"
#include "netservice/protocol/Serialize.h"
#include "netservice/protocol/WriteStream.h"

namespace netservice {

namespace {

using Clock = std::chrono::steady_clock;

// Steady time, so a change of the wall clock neither stalls nor hurries the intervals in Run. The
// values mean nothing outside this machine and are not sent to Redis as times.
uint64_t NowMs() {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

// Room names and app versions have no control characters (NameRules): a line break separates them.
std::string FieldOf(const std::string& app, const std::string& name) { return app + "\n" + name; }
// The cut is at the first line break, and an empty half is refused, so a malformed field found in
// Redis is dropped by the callers instead of becoming a room with no name.
bool SplitField(const std::string& field, std::string& app, std::string& name) {
    auto cut = field.find('\n');
    if (cut == std::string::npos) return false;
    app = field.substr(0, cut);
    name = field.substr(cut + 1);
    return !app.empty() && !name.empty();
}

// A card in the protocol's own encoding, read back with its bounded decoders: what another node
// wrote is checked as a client's message would be.
std::string EncodeCard(const std::string& name, RoomDirectory::Card card) {
    // Bit 1 of the flags is listed and bit 2 is randomJoinable, so a card with both starts with 3.
    // An empty result can only mean failure, since a good card has at least its flag byte; Publish
    // relies on this and removes the field when nothing comes back.
    std::vector<uint8_t> out;
    WriteStream w(out);
    uint8_t flags = uint8_t((card.listed ? 1 : 0) | (card.randomJoinable ? 2 : 0));
    card.listing.name = name;
    if (!w.U8(flags) || !w.U8(card.maxPlayers) || !card.listing.Serialize(w) || !SerializeTable(w, card.properties))
        return {};
    return std::string(out.begin(), out.end());
}
bool DecodeCard(const std::string& bytes, RoomDirectory::Card& card) {
    ReadStream r(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    uint8_t flags = 0;
    if (!r.U8(flags) || !r.U8(card.maxPlayers) || !card.listing.Serialize(r) || !SerializeTable(r, card.properties))
        return false;
    card.listed = flags & 1;
    card.randomJoinable = flags & 2;
    // Bytes left over after the last table mean the card was not written by EncodeCard in this
    // form, so it is refused as a whole.
    return r.Remaining() == 0;
}

// Readers compare epochs for equality only. A new one tells them that revision numbers have
// started over, even if the new number happens to match the one they remember.
std::string NewEpoch() {
    std::random_device device;
    std::mt19937_64 mix(device() ^ (uint64_t(NowMs()) << 20));
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(mix()));
    return text;
}

// Hash fields come back as text, so both forms are accepted. The whole text must be a number: "12"
// gives 12, while "12a", an empty text or a nil gives `otherwise`.
long long ToNumber(const RedisReply& r, long long otherwise = 0) {
    if (r.kind == RedisReply::Kind::Integer) return r.integer;
    if (r.kind != RedisReply::Kind::Text) return otherwise;
    char* end = nullptr;
    long long v = std::strtoll(r.text.c_str(), &end, 10);
    return end && *end == 0 && !r.text.empty() ? v : otherwise;
}

}  // namespace

RedisNodeDirectory::RedisNodeDirectory(RedisNodeOptions o, const RoomDirectory& local, LogSink log)
    : options(std::move(o)), local(local), log(std::move(log)) {}

RedisNodeDirectory::~RedisNodeDirectory() { Stop(); }

// Node names become part of Redis keys and are also read back from Redis, so they are held to 1 to
// 64 plain characters. A colon is not among them, which keeps a name from running into the key's
// other parts.
bool RedisNodeDirectory::IsNodeName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-'))
            return false;
    return true;
}

void RedisNodeDirectory::Log(LogLevel level, const std::string& line) const {
    if (log) log(level, "nodes: " + line);
}

void RedisNodeDirectory::Start() {
    // A second call while the thread exists does nothing. `stopping` is not reset, so a thread
    // started after Stop leaves on its first pass.
    if (thread.joinable()) return;
    thread = std::thread([this] { Run(); });
}

void RedisNodeDirectory::Stop() {
    {
        std::lock_guard<std::mutex> hold(lock);
        if (stopping) return;
        // Set under the lock that Run holds while it tests its wait condition, so the notify
        // cannot fall between the test and the sleep. The join must come after the lock is
        // released, as the thread needs it to finish.
        stopping = true;
    }
    wake.notify_all();
    if (thread.joinable()) thread.join();
}

// ---- what the workers call: the mirror and the queues, never Redis ----

bool RedisNodeDirectory::AddressOf(int remoteNode, Address& out) const {
    // False, with `out` untouched, for an index not seen before and for a node that has been
    // dropped. Dropped nodes keep their entry, so the pointer in byIndex stays usable.
    std::lock_guard<std::mutex> hold(lock);
    auto it = byIndex.find(remoteNode);
    if (it == byIndex.end() || !it->second->live) return false;
    out.host = it->second->host;
    out.port = it->second->port;
    return true;
}

bool RedisNodeDirectory::Ask(Claim claim) {
    {
        std::lock_guard<std::mutex> hold(lock);
        // Tested in the same hold of the lock as the push. GoOffline answers the queue and clears
        // `online` in one hold too, so a claim is either answered there or refused here, and
        // cannot be left behind in the queue.
        if (!stats.online || stopping) return false;
        claims.push_back(std::move(claim));
    }
    wake.notify_all();
    return true;
}

void RedisNodeDirectory::TakeAnswers(int worker, std::vector<Answer>& out) {
    std::lock_guard<std::mutex> hold(lock);
    auto it = answers.find(worker);
    if (it == answers.end() || it->second.empty()) return;
    for (auto& a : it->second) out.push_back(std::move(a));
    it->second.clear();
}

void RedisNodeDirectory::Opened(const std::string& app, const std::string& name, const std::string& creatorAddress) {
    std::lock_guard<std::mutex> hold(lock);
    const std::string field = FieldOf(app, name);
    // Replaces an entry of the same name, which also clears its conflict mark. Nothing is marked
    // dirty for the card here; Describe does that when it brings one.
    own[field] = OwnRoom{};
    pending.emplace_back(Pending::Adopt, field);
    ++addressRooms[creatorAddress];
    dirtyAddresses.insert(creatorAddress);
}

void RedisNodeDirectory::Describe(const std::string& app, const std::string& name, const RoomDirectory::Card& card) {
    std::lock_guard<std::mutex> hold(lock);
    const std::string field = FieldOf(app, name);
    auto it = own.find(field);
    // A description of a room that was not opened here, or has closed since, is ignored, so a late
    // call cannot bring its card back.
    if (it == own.end()) return;
    it->second.card = card;
    dirty.insert(field);
}

void RedisNodeDirectory::Closed(const std::string& app, const std::string& name, const std::string& creatorAddress) {
    std::lock_guard<std::mutex> hold(lock);
    const std::string field = FieldOf(app, name);
    auto it = own.find(field);
    if (it == own.end()) return;
    // A conflicted name is held by another node, so this node has no claim of its own to give
    // back.
    if (!it->second.conflicted) pending.emplace_back(Pending::Release, field);
    own.erase(it);
    // The field stays dirty although its entry is gone: Publish finds no room for it and turns it
    // into a removal.
    dirty.insert(field);
    auto count = addressRooms.find(creatorAddress);
    // `creatorAddress` has to be the one given to Opened, or the counts drift apart. At zero the
    // entry goes, and Publish then deletes the address from Redis instead of writing 0.
    if (count != addressRooms.end() && --count->second <= 0) addressRooms.erase(count);
    dirtyAddresses.insert(creatorAddress);
}

bool RedisNodeDirectory::PasswordTriesLeft(const std::string& address) const {
    std::lock_guard<std::mutex> hold(lock);
    auto it = passwordCounts.find(address);
    // With a budget of 10, nine wrong guesses still leave a try and ten do not. An address with no
    // count has its whole budget.
    return it == passwordCounts.end() || double(it->second) < options.passwordTriesPerMinute;
}

void RedisNodeDirectory::WrongPassword(const std::string& address) {
    {
        std::lock_guard<std::mutex> hold(lock);
        if (!stats.online) return;  // this node's gatekeeper still counts it
        // Raised here at once so that quick guesses on this node are held to the budget without
        // waiting for a heartbeat to bring the shared count.
        ++passwordCounts[address];  // until Redis's count comes back
        wrongPasswords.push_back(address);
    }
    wake.notify_all();
}

RedisNodeStats RedisNodeDirectory::Stats() const {
    std::lock_guard<std::mutex> hold(lock);
    return stats;
}

std::string RedisNodeDirectory::StatsLine() const {
    RedisNodeStats s = Stats();
    return "nodes: redis " + std::string(s.online ? "online" : "OFFLINE (serving this node's rooms alone)") +
           "; other nodes " + std::to_string(s.nodes) + " with " + std::to_string(s.remoteRooms) +
           " rooms; connects " + std::to_string(s.connects) + ", lost " + std::to_string(s.losses) + "; claims " +
           std::to_string(s.claims) + ", names claimed twice " + std::to_string(s.conflicts) + "; lookups " +
           std::to_string(s.lookups) + ", full resyncs " + std::to_string(s.fullResyncs) + "; commands " +
           std::to_string(s.commands) + ", bytes out " + std::to_string(s.bytesOut) + ", in " + std::to_string(s.bytesIn);
}

// ---- the thread ----

void RedisNodeDirectory::Run() {
    uint64_t nextConnect = 0, nextBeat = 0, nextPublish = 0;
    std::string error;
    for (;;) {
        {
            std::unique_lock<std::mutex> hold(lock);
            // Claims and stopping cut the wait short; other work is looked at on the next pass, at
            // most about 20 ms later. Wrong guesses wait for the heartbeat.
            wake.wait_for(hold, std::chrono::milliseconds(20), [&] { return stopping || !claims.empty(); });
            if (stopping) break;
        }
        const uint64_t now = NowMs();
        if (!redis.Connected()) {
            if (now < nextConnect) continue;
            // Set before the attempt, so attempts begin at least heartbeatMs apart even when one
            // fails at once.
            nextConnect = now + options.heartbeatMs;
            if (!redis.Connect(options.redisHost, options.redisPort, options.redisUser, options.redisPassword,
                               options.timeoutMs, error) ||
                !Register(error)) {
                GoOffline(error);
                continue;
            }
            // Makes the first heartbeat due in this same pass, which also refreshes the password
            // counts that Register leaves alone.
            nextBeat = now;
        }
        bool ok = ServeClaims(error);
        if (ok && now >= nextPublish) {
            nextPublish = now + 100;  // a burst of joins goes out as one batch
            ok = Publish(error);
        }
        if (ok && now >= nextBeat) {
            nextBeat = now + options.heartbeatMs;
            ok = Heartbeat(error) && LookAtOthers(error) && RefreshPasswords(error);
        }
        {
            // The connection's counters belong to this thread and are unguarded; Stats reads these
            // copies from other threads.
            std::lock_guard<std::mutex> hold(lock);
            stats.commands = redis.commands;
            stats.bytesOut = redis.bytesOut;
            stats.bytesIn = redis.bytesIn;
        }
        if (!ok) GoOffline(error);
    }
    // Leaving: the other nodes drop this one's rooms at once rather than after the time to live.
    if (redis.Connected()) {
        RedisReply r;
        std::vector<RedisReply> replies;
        // The results are not looked at: the thread ends here either way, and a registration that
        // could not be deleted runs out by itself.
        redis.Run({{"DEL", "ns:node:" + options.node}}, replies, error);
        Script(redis_scripts::kCleanUp, cleanUpSha, {options.node, ""}, r, error);
        redis.Close();
    }
}

bool RedisNodeDirectory::Script(const char* body, const std::string& sha, std::vector<std::string> args,
                                RedisReply& reply, std::string& error) {
    // The "0" is the number of keys, so the script receives everything after it as plain
    // arguments.
    RedisCommand command{"EVALSHA", sha, "0"};
    command.insert(command.end(), args.begin(), args.end());
    if (!redis.RunOne(command, reply, error)) return false;
    // Redis forgets loaded scripts when it restarts. The same command is then sent with the body
    // in place of the hash, and EVAL caches it again, so the next EVALSHA finds it.
    if (reply.IsError() && reply.text.rfind("NOSCRIPT", 0) == 0) {
        command[0] = "EVAL";
        command[1] = body;
        if (!redis.RunOne(command, reply, error)) return false;
    }
    if (reply.IsError()) {
        // The connection is still open at this point. Callers pass the false up to Run, where
        // GoOffline closes it.
        error = "script refused: " + reply.text;
        return false;
    }
    return true;
}

// A fresh registration: a new epoch (the other nodes read all of this node's cards again),
// every room of this node claimed again and its cards and address counts written anew.
bool RedisNodeDirectory::Register(std::string& error) {
    std::vector<RedisReply> loaded;
    if (!redis.Run({{"SCRIPT", "LOAD", redis_scripts::kClaim},
                    {"SCRIPT", "LOAD", redis_scripts::kAdopt},
                    {"SCRIPT", "LOAD", redis_scripts::kRelease},
                    {"SCRIPT", "LOAD", redis_scripts::kCleanUp},
                    {"SCRIPT", "LOAD", redis_scripts::kHeartbeat}},
                   loaded, error))
        return false;
    for (const auto& r : loaded)
        if (r.IsError()) {
            error = "cannot load a script: " + r.text;
            return false;
        }
    // The replies stand in the order of the LOAD commands above, so a script added to one list
    // needs its place in the other.
    claimSha = loaded[0].text;
    adoptSha = loaded[1].text;
    releaseSha = loaded[2].text;
    cleanUpSha = loaded[3].text;
    heartbeatSha = loaded[4].text;
    epoch = NewEpoch();
    rev = 0;
    {
        std::lock_guard<std::mutex> hold(lock);
        // Old entries are replaced by one Adopt per room still open. Conflict marks are cleared as
        // well, so a name lost to another node is tried for again.
        pending.clear();
        for (auto& [field, room] : own) {
            room.conflicted = false;
            pending.emplace_back(Pending::Adopt, field);
            dirty.insert(field);
        }
        for (const auto& [address, n] : addressRooms) dirtyAddresses.insert(address);
        ++stats.connects;
    }
    RedisReply r;
    // The "1" marks a new registration, where Heartbeat sends "0" to renew one and expects 1 back
    // if it still stood. Host and port are not sent yet, so until the Heartbeat at the end other
    // nodes read port 0 and do not treat this one as reachable.
    std::vector<std::string> args{options.node, epoch, std::to_string(options.ttlMs), "1"};
    if (!Script(redis_scripts::kHeartbeat, heartbeatSha, args, r, error)) return false;
    if (!Publish(error)) return false;
    // Runs after Publish, when the open rooms have been adopted under the new epoch that is passed
    // here. The calls for a departed node pass an empty epoch instead.
    if (!Script(redis_scripts::kCleanUp, cleanUpSha, {options.node, epoch}, r, error)) return false;
    {
        std::lock_guard<std::mutex> hold(lock);
        // From here on Ask accepts claims. Setting it earlier would let new claims in before the
        // rooms already running had theirs back.
        stats.online = true;
    }
    Log(LogLevel::Info, "in the directory at " + options.redisHost + ":" + std::to_string(options.redisPort) +
                            " as node " + options.node + " (" + options.publicHost + ":" +
                            std::to_string(options.publicPort) + ")");
    return Heartbeat(error) && LookAtOthers(error);
}

bool RedisNodeDirectory::Heartbeat(std::string& error) {
    const RoomDirectory::Load load = local.TotalLoad();
    std::vector<std::string> args{options.node, epoch, std::to_string(options.ttlMs), "0",
                                  "host", options.publicHost, "port", std::to_string(options.publicPort),
                                  "promised", std::to_string(load.promised), "free", std::to_string(load.largestFree),
                                  "rooms", std::to_string(load.rooms), "rev", std::to_string(rev)};
    RedisReply r;
    if (!Script(redis_scripts::kHeartbeat, heartbeatSha, args, r, error)) return false;
    // An answer other than 1 leads to Register, which ends in another Heartbeat under the new
    // epoch; its result becomes the result of this one.
    if (ToNumber(r) == 1) return true;
    // Dropped (a stall past the time to live, or Redis lost its data): register afresh.
    Log(LogLevel::Warning, "this node's registration had run out; registering again");
    return Register(error);
}

bool RedisNodeDirectory::ServeClaims(std::string& error) {
    for (;;) {
        Claim c;
        {
            std::lock_guard<std::mutex> hold(lock);
            if (claims.empty()) return true;
            c = claims.front();
            // Taken out under the lock, which is then released for the round trip, so workers can
            // queue more claims meanwhile. The loop goes on until it finds the queue empty.
            claims.pop_front();
            ++stats.claims;
        }
        RedisReply r;
        std::vector<std::string> args{c.app, c.name, options.node, epoch, std::to_string(c.seats),
                                      std::to_string(c.maxRooms), c.address, std::to_string(c.maxRoomsPerAddress),
                                      std::to_string(options.placementMs)};
        Answer a;
        a.token = c.token;
        bool ok = Script(redis_scripts::kClaim, claimSha, args, r, error);
        if (ok && r.kind == RedisReply::Kind::Array && !r.items.empty()) {
            const std::string& v = r.items[0].text;
            if (r.items.size() > 1) a.node = r.items[1].text;
            using V = Verdict;
            // Any word not named here, "elsewhere" included, starts as Alone. Elsewhere is set
            // below only once the host and port have passed, so an answer with port 70000 stays
            // Alone.
            a.verdict = v == "here" ? V::Here : v == "taken" ? V::NameTaken : v == "full" ? V::VersionFull
                      : v == "address" ? V::AddressFull : v == "seats" ? V::NoSeats : V::Alone;
            if (v == "elsewhere" && r.items.size() >= 4) {
                long long port = ToNumber(r.items[3]);
                a.where.host = r.items[2].text;
                if (port > 0 && port <= 65535 && IsHostText(a.where.host)) {
                    a.verdict = V::Elsewhere;
                    a.where.port = uint16_t(port);
                }
            }
        }
        std::lock_guard<std::mutex> hold(lock);
        // Pushed before the failure is reported: this claim has left the queue, so AnswerAll would
        // not find it and its worker would wait in vain.
        answers[c.worker].push_back(std::move(a));
        if (!ok) return false;
    }
}

// This node's changes since the last batch: claims adopted or released, cards written or removed
// under one new revision, the address counts.
bool RedisNodeDirectory::Publish(std::string& error) {
    std::deque<std::pair<Pending, std::string>> changes;
    {
        std::lock_guard<std::mutex> hold(lock);
        // Order matters when a name is closed and opened again between two batches: its Release
        // must reach Redis before its Adopt. If the connection breaks midway the rest is not put
        // back, as Register queues the adopts again from `own`.
        changes.swap(pending);
    }
    for (auto& [kind, field] : changes) {
        std::string app, name;
        if (!SplitField(field, app, name)) continue;
        RedisReply r;
        if (kind == Pending::Release) {
            if (!Script(redis_scripts::kRelease, releaseSha, {app, name, options.node, epoch}, r, error)) return false;
            continue;
        }
        if (!Script(redis_scripts::kAdopt, adoptSha, {app, name, options.node, epoch, std::to_string(options.placementMs)},
                    r, error))
            return false;
        if (r.text != "ok") {
            std::lock_guard<std::mutex> hold(lock);
            auto it = own.find(field);
            // The lock was free during the script, so the room may have closed meanwhile and there
            // is nothing left to mark.
            if (it == own.end()) continue;
            it->second.conflicted = true;
            // With the mark set, the loop below encodes no card for this field, so it goes out as
            // a removal.
            dirty.insert(field);
            ++stats.conflicts;
            Log(LogLevel::Warning, "room \"" + name + "\" (" + app + "): the name is node " + r.text +
                                       "'s too (both made while Redis was out of reach); this node keeps its room "
                                       "and lists it to its own lobby only");
        }
    }

    std::vector<RedisCommand> batch;
    RedisCommand write{"HSET", "ns:cards:" + options.node}, remove{"HDEL", "ns:cards:" + options.node};
    RedisCommand changed{"ZADD", "ns:changed:" + options.node};
    RedisCommand counts{"HSET", "ns:addr:" + options.node}, uncounted{"HDEL", "ns:addr:" + options.node};
    {
        std::lock_guard<std::mutex> hold(lock);
        if (dirty.empty() && dirtyAddresses.empty()) return true;
        // Not stored in `rev` until the batch is built. With rev at 7, changed fields are scored
        // 8, and a reader that stands at 7 asks for scores above 7.
        const std::string next = std::to_string(rev + 1);
        for (const auto& field : dirty) {
            auto it = own.find(field);
            std::string app, name;
            std::string bytes;
            if (it != own.end() && !it->second.conflicted && SplitField(field, app, name))
                bytes = EncodeCard(name, it->second.card);
            if (bytes.empty()) {
                remove.push_back(field);
            } else {
                write.push_back(field);
                write.push_back(std::move(bytes));
            }
            // Removals are entered as well as writes; without that a reader following the
            // revisions would keep a closed room in its mirror.
            changed.push_back(next);
            changed.push_back(field);
        }
        for (const auto& address : dirtyAddresses) {
            auto it = addressRooms.find(address);
            if (it == addressRooms.end()) {
                uncounted.push_back(address);
            } else {
                counts.push_back(address);
                counts.push_back(std::to_string(it->second));
            }
        }
        // Cleared before the batch is sent. If sending fails, Register marks the open rooms and
        // counted addresses again.
        dirty.clear();
        dirtyAddresses.clear();
    }
    // Each command starts with two words, its name and key, so a size above 2 means it has
    // something to carry. Redis refuses these commands without fields.
    bool cards = write.size() > 2 || remove.size() > 2;
    if (write.size() > 2) batch.push_back(std::move(write));
    if (remove.size() > 2) batch.push_back(std::move(remove));
    if (changed.size() > 2) batch.push_back(std::move(changed));
    if (counts.size() > 2) batch.push_back(std::move(counts));
    if (uncounted.size() > 2) batch.push_back(std::move(uncounted));
    if (cards) {
        // The revision last: a node that reads it finds every card of that revision written.
        ++rev;
        batch.push_back({"HSET", "ns:node:" + options.node, "rev", std::to_string(rev)});
    }
    // Keys made by this batch get their time to live from the next heartbeat (within a second); a
    // node that dies before it is cleaned up after by the others all the same.
    std::vector<RedisReply> replies;
    return redis.Run(batch, replies, error);
}

// The other nodes: who is registered, and what changed in their cards since the last look (all
// of them when a node is new to us, registered afresh, or we lost track).
bool RedisNodeDirectory::LookAtOthers(std::string& error) {
    RedisReply members;
    if (!redis.RunOne({"SMEMBERS", "ns:nodes"}, members, error)) return false;
    std::vector<std::string> names;
    // Names come from a set other nodes write to, so they are checked before keys are built from
    // them.
    for (const auto& m : members.items)
        if (m.text != options.node && IsNodeName(m.text)) names.push_back(m.text);
    std::vector<RedisCommand> heads;
    // The order epoch, host, port, rev is what ReadNode reads as items 0 to 3.
    for (const auto& n : names) heads.push_back({"HMGET", "ns:node:" + n, "epoch", "host", "port", "rev"});
    std::vector<RedisReply> replies;
    if (!redis.Run(heads, replies, error)) return false;
    std::set<std::string> seen;
    for (size_t i = 0; i < names.size(); ++i) {
        const RedisReply& head = replies[i];
        // HMGET on a key that has expired answers an array of nils, so a missing epoch is the sign
        // that the node is gone.
        if (head.kind != RedisReply::Kind::Array || head.items.size() < 4 || head.items[0].IsNil()) {
            // Gone past its time to live: its rooms leave the lobbies, its claims are let go.
            auto it = nodes.find(names[i]);
            if (it != nodes.end()) DropNode(it->second);
            RedisReply r;
            if (!Script(redis_scripts::kCleanUp, cleanUpSha, {names[i], ""}, r, error)) return false;
            Log(LogLevel::Info, "node " + names[i] + " is gone; its rooms are dropped");
            continue;
        }
        seen.insert(names[i]);
        auto [it, fresh] = nodes.try_emplace(names[i]);
        RemoteNode& node = it->second;
        if (fresh || node.index < 0) {
            // Each remote node stands in the mirror as one worker, and its index is what AddressOf
            // is later asked for. A node that returns keeps its index.
            node.index = remote.AddWorker(0, SIZE_MAX);
            std::lock_guard<std::mutex> hold(lock);
            byIndex[node.index] = &node;
        }
        if (!ReadNode(names[i], node, head.items, error)) return false;
    }
    // Catches nodes that have left the set altogether. Repeating it for one already dropped
    // changes nothing.
    for (auto& [name, node] : nodes)
        if (!seen.count(name)) DropNode(node);
    std::lock_guard<std::mutex> hold(lock);
    ++stats.lookups;
    stats.nodes = seen.size();
    size_t rooms = 0;
    for (auto& [name, node] : nodes) rooms += node.fields.size();
    stats.remoteRooms = rooms;
    return true;
}

bool RedisNodeDirectory::ReadNode(const std::string& name, RemoteNode& node, const std::vector<RedisReply>& head,
                                  std::string& error) {
    const std::string nodeEpoch = head[0].text;
    const long long nodeRev = ToNumber(head[3], 0);
    const long long port = ToNumber(head[2], 0);
    {
        // Host, port and live are read by workers through AddressOf, hence the lock; epoch, rev
        // and fields are used by this thread alone. A port outside 1 to 65535 becomes 0, which
        // makes the node not live.
        std::lock_guard<std::mutex> hold(lock);
        node.host = IsHostText(head[1].text) ? head[1].text : std::string();
        node.port = port > 0 && port <= 65535 ? uint16_t(port) : 0;
        node.live = node.port != 0;
    }
    // DropNode leaves rev at -1, so a node that comes back is read in full. A revision lower than
    // the remembered one also means its changes can no longer be followed step by step.
    const bool full = nodeEpoch != node.epoch || node.rev < 0 || nodeRev < node.rev;
    if (!full && nodeRev == node.rev) return true;
    if (full) {
        RedisReply all;
        if (!redis.RunOne({"HGETALL", "ns:cards:" + name}, all, error)) return false;
        std::map<std::string, std::string> cards;
        // HGETALL lists field and value in turn, so items 0 and 1 make the first card, 2 and 3 the
        // second.
        for (size_t i = 0; i + 1 < all.items.size(); i += 2) cards[all.items[i].text] = all.items[i + 1].text;
        for (auto f = node.fields.begin(); f != node.fields.end();) {
            // Taken first because UnmirrorCard erases the element `f` points to.
            auto next = std::next(f);
            if (!cards.count(*f)) UnmirrorCard(node, *f);
            f = next;
        }
        for (const auto& [field, bytes] : cards) MirrorCard(node, field, bytes);
        std::lock_guard<std::mutex> hold(lock);
        ++stats.fullResyncs;
    } else {
        RedisReply fields;
        // The "(" leaves out the bound itself, so the revision already read is not fetched again.
        if (!redis.RunOne({"ZRANGEBYSCORE", "ns:changed:" + name, "(" + std::to_string(node.rev), "+inf"}, fields, error))
            return false;
        if (!fields.items.empty()) {
            RedisCommand get{"HMGET", "ns:cards:" + name};
            for (const auto& f : fields.items) get.push_back(f.text);
            RedisReply cards;
            if (!redis.RunOne(get, cards, error)) return false;
            for (size_t i = 0; i < fields.items.size() && i < cards.items.size(); ++i) {
                // HMGET answers in the order asked, with nil for a card deleted since, so index i
                // stands for the same field in both lists.
                if (cards.items[i].IsNil()) UnmirrorCard(node, fields.items[i].text);
                else MirrorCard(node, fields.items[i].text, cards.items[i].text);
            }
        }
    }
    node.epoch = nodeEpoch;
    // This is the revision read before the cards. Changes written in between may be fetched twice,
    // on this look and the next, but are not skipped.
    node.rev = nodeRev;
    return true;
}

void RedisNodeDirectory::MirrorCard(RemoteNode& node, const std::string& field, const std::string& bytes) {
    std::string app, name;
    RoomDirectory::Card card;
    if (!SplitField(field, app, name) || !DecodeCard(bytes, card) || card.listing.name != name) {
        Log(LogLevel::Warning, "a card of node that does not read; skipped");
        return;
    }
    // A name another node lists as well (both made while Redis was away): the first one seen stays.
    int holder = remote.Find(app, name, 0);
    if (holder >= 0 && holder != node.index) return;
    // When this node already holds the name, the room stays open in the mirror and only its
    // description is replaced.
    if (holder < 0) remote.Opened(app, name, node.index, RoomDirectory::SeatsOf(card.maxPlayers), 0);
    remote.Describe(app, name, std::move(card));
    node.fields.insert(field);
}

void RedisNodeDirectory::UnmirrorCard(RemoteNode& node, const std::string& which) {
    const std::string field = which;  // `which` may be the set's own element, erased here
    std::string app, name;
    // The mirror's entry is closed only while it belongs to this node, so a room another node
    // holds under the same name stays listed.
    if (node.fields.erase(field) && SplitField(field, app, name) && remote.Find(app, name, 0) == node.index)
        remote.Closed(app, name);
}

void RedisNodeDirectory::DropNode(RemoteNode& node) {
    while (!node.fields.empty()) UnmirrorCard(node, *node.fields.begin());
    // Taken after the loop and by DropNode itself, so callers must not hold the lock.
    std::lock_guard<std::mutex> hold(lock);
    node.live = false;
    node.epoch.clear();
    node.rev = -1;
}

bool RedisNodeDirectory::RefreshPasswords(std::string& error) {
    std::vector<std::string> guesses;
    std::vector<std::string> known;
    {
        std::lock_guard<std::mutex> hold(lock);
        // Guesses go out once, while the addresses looked up are those that guessed wrong on this
        // node; the count Redis returns for them includes other nodes' guesses.
        guesses.assign(wrongPasswords.begin(), wrongPasswords.end());
        wrongPasswords.clear();
        for (const auto& [address, n] : passwordCounts) known.push_back(address);
    }
    std::vector<RedisCommand> batch;
    for (const auto& a : guesses) {
        batch.push_back({"INCR", "ns:pw:" + a});
        // NX sets the expiry only if the key has none, so the minute runs from the first guess and
        // later ones do not prolong it.
        batch.push_back({"PEXPIRE", "ns:pw:" + a, "60000", "NX"});
    }
    for (const auto& a : known) batch.push_back({"GET", "ns:pw:" + a});
    if (batch.empty()) return true;
    std::vector<RedisReply> replies;
    if (!redis.Run(batch, replies, error)) return false;
    std::lock_guard<std::mutex> hold(lock);
    for (size_t i = 0; i < known.size(); ++i) {
        // Each guess took two replies, INCR and PEXPIRE: with 3 guesses and 2 known addresses, the
        // counts are replies 6 and 7.
        const RedisReply& r = replies[guesses.size() * 2 + i];
        // Counted over every node; the budget comes back when the minute is over.
        if (r.IsNil()) passwordCounts.erase(known[i]);
        else passwordCounts[known[i]] = std::max(passwordCounts[known[i]], ToNumber(r));
    }
    return true;
}

// Expects the caller to hold the lock, as it empties `claims` and fills `answers` without taking
// it.
void RedisNodeDirectory::AnswerAll(Verdict verdict) {
    for (auto& c : claims) {
        Answer a;
        a.token = c.token;
        a.verdict = verdict;
        answers[c.worker].push_back(std::move(a));
    }
    claims.clear();
}

// Redis out of reach: the node goes on with its own rooms and lists only those.
void RedisNodeDirectory::GoOffline(const std::string& why) {
    redis.Close();
    // Done before the lock below is taken, since DropNode locks for itself and the mutex cannot be
    // taken twice by one thread.
    for (auto& [name, node] : nodes) DropNode(node);
    std::lock_guard<std::mutex> hold(lock);
    AnswerAll(Verdict::Alone);
    wrongPasswords.clear();
    if (stats.online) {
        ++stats.losses;
        Log(LogLevel::Warning, "Redis at " + options.redisHost + ":" + std::to_string(options.redisPort) +
                                   " is out of reach (" + why + "); serving this node's rooms alone, trying again");
    } else if (stats.connects == 0 && stats.losses == 0) {
        // Counting this as a loss makes the condition false next time, so a Redis that is down
        // from the start is logged once and not on each attempt.
        ++stats.losses;
        Log(LogLevel::Warning, "cannot reach Redis at " + options.redisHost + ":" + std::to_string(options.redisPort) +
                                   " (" + why + "); serving this node's rooms alone, trying again");
    }
    stats.online = false;
    stats.nodes = 0;
    stats.remoteRooms = 0;
}

}  // namespace netservice
