#!/bin/sh
# The sandbox over a real roomserver on loopback (about a minute; the CTest SandboxProcess makes the
# same check):
# Ann makes a sandbox room on the empty map and places six items of three categories by script,
# throws one and saves once it has stopped sliding; Bob joins, stays until it rests and must list
# the same six within 0.5 m; Ann then loads her save into a new room and must list the six again.
# Usage: tools/sandbox-acceptance.sh [BUILD_DIR]
set -e
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
port=${SANDBOX_PORT:-5391}
"$build/bin/roomserver" --port "$port" --workers 1 >"$work/server.log" 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null' EXIT
sleep 1
game="$build/bin/game --headless --server 127.0.0.1:$port"
$game --profile "$work/ann" --name Ann --autoplay create --mode Sandbox --map Empty --room-title Yard \
  --script "${SANDBOX_SCRIPT:-$root/tools/sandbox/place-six.txt}" --seconds 30 --report "$work/ann.json" >"$work/ann.log" 2>&1 &
ann=$!
sleep 6
$game --profile "$work/bob" --name Bob --autoplay join --room Yard --seconds ${BOB_SECONDS:-20} --report "$work/bob.json" >"$work/bob.log" 2>&1
wait $ann
title=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['sandbox']['savedGames'][-1])" "$work/ann.json")
$game --profile "$work/ann" --name Ann --load-game "$title" --seconds 14 --report "$work/again.json" >"$work/again.log" 2>&1
python3 - "$work" "$title" <<'PY'
import json, math, sys
work, title = sys.argv[1], sys.argv[2]
def items(name):
    return sorted(((i["template"], i["category"], i["position"]) for i in json.load(open(f"{work}/{name}.json"))["sandbox"]["items"]),
                  key=lambda i: (i[0], i[2][0]))
ann, bob, again = items("ann"), items("bob"), items("again")
print("Ann:", [(t, c) for t, c, _ in ann])
assert len(ann) == 6 and len({c for _, c, _ in ann}) == 3, ann
assert [(t, c) for t, c, _ in bob] == [(t, c) for t, c, _ in ann], bob
for (t, _, p), (_, _, q) in zip(ann, bob):
    assert math.dist(p, q) < 0.5, (t, p, q)
assert [(t, c) for t, c, _ in again] == [(t, c) for t, c, _ in ann], again
for (t, _, p), (_, _, q) in zip(ann, again):
    assert math.dist(p, q) < 0.5, (t, p, q)
print("Bob sees the six within 0.5 m; the save", repr(title), "loads them again")
PY
echo "logs and reports in $work"
