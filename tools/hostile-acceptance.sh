#!/bin/sh
# The hostile acceptance runs against a real roomserver --workers 2 on loopback (minutes long:
# never part of make test). Usage: tools/hostile-acceptance.sh [BUILD_DIR] [bench_hostile args]
set -e
build=${1:-build}
[ $# -gt 0 ] && shift
cmake --build "$build" --target bench_hostile
exec "$build/bin/bench_hostile" "$@"
