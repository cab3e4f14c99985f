// The Lua scripts the directory runs in Redis, each one atomic there. A claim on a room name is
// "node|epoch|state|ms" in the hash ns:claims:<app>: it holds while that node is registered
// with that epoch (ns:node:<node> exists) and, while only placed (state p), for the placement's
// time; opened (state o) it holds until released. Redis 7.0 has no expiry per hash field, so
// nothing relies on one: a claim is judged by its owner's liveness each time it is read.
#pragma once

namespace netservice::redis_scripts {

// Shared by the scripts below: the clock and whether a claim still holds.
#define NETSERVICE_CLAIM_PRELUDE                                                                   \
    "local t = redis.call('TIME')\n"                                                               \
    "local now = tonumber(t[1]) * 1000 + math.floor(tonumber(t[2]) / 1000)\n"                      \
    "local epochs = {}\n"                                                                          \
    "local function epochOf(node)\n"                                                               \
    "  if epochs[node] == nil then epochs[node] = redis.call('HGET', 'ns:node:' .. node, 'epoch') or false end\n" \
    "  return epochs[node]\n"                                                                      \
    "end\n"                                                                                        \
    "local function holds(v, placeMs)\n"                                                           \
    "  local node, ep, state, at = string.match(v, '^(.-)|(.-)|(%a)|(%d+)$')\n"                    \
    "  if not node or epochOf(node) ~= ep then return nil end\n"                                   \
    "  if state == 'p' and now - tonumber(at) > placeMs then return nil end\n"                     \
    "  return node, state\n"                                                                       \
    "end\n"

// ARGV: app, name, me, epoch, seats, maxRooms, address, maxRoomsPerAddress, placementMs.
// Returns {verdict, node, host, port}: here, elsewhere, taken, full, address, seats.
inline constexpr const char* kClaim =
    NETSERVICE_CLAIM_PRELUDE
    "local app, name, me = ARGV[1], ARGV[2], ARGV[3]\n"
    "local seats, maxRooms = tonumber(ARGV[5]), tonumber(ARGV[6])\n"
    "local addr, perAddr, placeMs = ARGV[7], tonumber(ARGV[8]), tonumber(ARGV[9])\n"
    "local claims = 'ns:claims:' .. app\n"
    "local cur = redis.call('HGET', claims, name)\n"
    "if cur then\n"
    "  local node, state = holds(cur, placeMs)\n"
    "  if node then\n"
    "    if node == me and state == 'p' then return {'here', me} end\n"
    "    return {'taken', node}\n"
    "  end\n"
    "  redis.call('HDEL', claims, name)\n"
    "end\n"
    "if redis.call('HLEN', claims) >= maxRooms then\n"
    "  local all = redis.call('HGETALL', claims)\n"
    "  for i = 1, #all, 2 do\n"
    "    if not holds(all[i + 1], placeMs) then redis.call('HDEL', claims, all[i]) end\n"
    "  end\n"
    "  if redis.call('HLEN', claims) >= maxRooms then return {'full', ''} end\n"
    "end\n"
    "local total, best, bestEpoch, bestPromised, bestHost, bestPort = 0, nil, nil, 0, '', ''\n"
    "for _, node in ipairs(redis.call('SMEMBERS', 'ns:nodes')) do\n"
    "  local h = redis.call('HMGET', 'ns:node:' .. node, 'epoch', 'promised', 'free', 'host', 'port')\n"
    "  if h[1] then\n"
    "    total = total + tonumber(redis.call('HGET', 'ns:addr:' .. node, addr) or '0')\n"
    "    local promised, free = tonumber(h[2] or '0'), tonumber(h[3] or '0')\n"
    "    if free >= seats and (not best or promised < bestPromised or (promised == bestPromised and node == me)) then\n"
    "      best, bestEpoch, bestPromised, bestHost, bestPort = node, h[1], promised, h[4] or '', h[5] or ''\n"
    "    end\n"
    "  end\n"
    "end\n"
    "if total >= perAddr then return {'address', ''} end\n"
    "if not best then return {'seats', ''} end\n"
    "redis.call('HSET', claims, name, best .. '|' .. bestEpoch .. '|p|' .. now)\n"
    "redis.call('SADD', 'ns:nclaims:' .. best, app .. '\\n' .. name)\n"
    "redis.call('HINCRBY', 'ns:node:' .. best, 'promised', seats)\n"
    "redis.call('HINCRBY', 'ns:node:' .. best, 'free', -seats)\n"
    "if best == me then return {'here', me} end\n"
    "return {'elsewhere', best, bestHost, bestPort}\n";

// A room open on this node: its claim becomes an opened one, or is taken anew when it no longer
// holds (opened while Redis was away, or after Redis lost everything). ARGV: app, name, me, epoch,
// placementMs. Returns 'ok', or the name of the node whose claim holds (a name claimed twice).
inline constexpr const char* kAdopt =
    NETSERVICE_CLAIM_PRELUDE
    "local app, name, me, epoch, placeMs = ARGV[1], ARGV[2], ARGV[3], ARGV[4], tonumber(ARGV[5])\n"
    "local claims = 'ns:claims:' .. app\n"
    "local mine = me .. '|' .. epoch .. '|'\n"
    "local cur = redis.call('HGET', claims, name)\n"
    "if cur and string.sub(cur, 1, #mine) ~= mine then\n"
    "  local node = holds(cur, placeMs)\n"
    "  if node then return node end\n"
    "end\n"
    "redis.call('HSET', claims, name, mine .. 'o|' .. now)\n"
    "redis.call('SADD', 'ns:nclaims:' .. me, app .. '\\n' .. name)\n"
    "return 'ok'\n";

// A room of this node closed. ARGV: app, name, me, epoch.
inline constexpr const char* kRelease =
    "local claims = 'ns:claims:' .. ARGV[1]\n"
    "local mine = ARGV[3] .. '|' .. ARGV[4] .. '|'\n"
    "local cur = redis.call('HGET', claims, ARGV[2])\n"
    "if cur and string.sub(cur, 1, #mine) == mine then redis.call('HDEL', claims, ARGV[2]) end\n"
    "redis.call('SREM', 'ns:nclaims:' .. ARGV[3], ARGV[1] .. '\\n' .. ARGV[2])\n"
    "return 1\n";

// Takes away a node's claims: all of a node that is gone (ARGV[2] empty; nothing is done if it
// is registered again), or those of a node's earlier epochs (ARGV[2]: the epoch to keep).
inline constexpr const char* kCleanUp =
    "local node, keep = ARGV[1], ARGV[2]\n"
    "if keep == '' and redis.call('EXISTS', 'ns:node:' .. node) == 1 then return 0 end\n"
    "local set = 'ns:nclaims:' .. node\n"
    "local owner = node .. '|'\n"
    "local kept = node .. '|' .. keep .. '|'\n"
    "for _, m in ipairs(redis.call('SMEMBERS', set)) do\n"
    "  local app, name = string.match(m, '^(.-)\\n(.*)$')\n"
    "  local cur = app and redis.call('HGET', 'ns:claims:' .. app, name)\n"
    "  local ours = cur and string.sub(cur, 1, #owner) == owner\n"
    "  local current = ours and keep ~= '' and string.sub(cur, 1, #kept) == kept\n"
    "  if ours and not current then redis.call('HDEL', 'ns:claims:' .. app, name) end\n"
    "  if not current then redis.call('SREM', set, m) end\n"
    "end\n"
    "if keep == '' then\n"
    "  redis.call('DEL', set, 'ns:cards:' .. node, 'ns:changed:' .. node, 'ns:addr:' .. node)\n"
    "  redis.call('SREM', 'ns:nodes', node)\n"
    "end\n"
    "return 1\n";

// The node's heartbeat: renews its keys and says how it is loaded. ARGV: me, epoch, ttlMs,
// fresh (1: registering), then field, value pairs. Returns 0 when the node's key expired or
// belongs to another epoch (it was dropped: it registers again), else 1.
inline constexpr const char* kHeartbeat =
    "local me, epoch, ttl = ARGV[1], ARGV[2], tonumber(ARGV[3])\n"
    "local key = 'ns:node:' .. me\n"
    "if ARGV[4] ~= '1' and redis.call('HGET', key, 'epoch') ~= epoch then return 0 end\n"
    "if ARGV[4] == '1' then redis.call('DEL', key, 'ns:cards:' .. me, 'ns:changed:' .. me, 'ns:addr:' .. me) end\n"
    "local fields = {}\n"
    "for i = 5, #ARGV do fields[#fields + 1] = ARGV[i] end\n"
    "redis.call('HSET', key, 'epoch', epoch, unpack(fields))\n"
    "for _, k in ipairs({key, 'ns:cards:' .. me, 'ns:changed:' .. me, 'ns:addr:' .. me}) do\n"
    "  redis.call('PEXPIRE', k, ttl)\n"
    "end\n"
    "redis.call('SADD', 'ns:nodes', me)\n"
    "return 1\n";

#undef NETSERVICE_CLAIM_PRELUDE

}  // namespace netservice::redis_scripts
