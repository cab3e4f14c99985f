#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer and runs each for a bounded time on a
# copy of the committed corpus. Inputs that break something land in build-fuzz/artifacts;
# copy them to fuzz/regressions/<target>/ so that `make test` replays them for good.
# FUZZ_SECONDS (default 30) is the time per target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
cxx=${FUZZ_CXX:-clang++}

if ! command -v "$cxx" >/dev/null; then
  echo "run-fuzzers: $cxx not found; the corpus replay in 'make test' still covers the decoders" >&2
  exit 0
fi

mkdir -p "$out/obj" "$out/artifacts"
flags=(-std=c++20 -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -I"$root")

# The room service: protocol, server and the in-process transport are all a fuzz target needs.
sources=("$root"/netservice/protocol/*.cpp "$root"/netservice/server/*.cpp
         "$root"/netservice/transport/Loopback*.cpp "$root"/fuzz/netservice/FuzzTargets.cpp)
# Any changed source or header rebuilds everything: a handful of files, a few seconds.
stamp="$out/obj/.stamp"
if [ ! -f "$stamp" ] || [ -n "$(find "$root/netservice" "$root/fuzz" -newer "$stamp" -name '*.[ch]*' -print -quit)" ]; then
  rm -f "$out"/obj/*.o
fi
objects=()
for src in "${sources[@]}"; do
  obj="$out/obj/$(echo "${src#$root/}" | tr / _).o"
  [ -f "$obj" ] || "$cxx" "${flags[@]}" -c "$src" -o "$obj"
  objects+=("$obj")
done
touch "$stamp"

# The game's own readers of outside text (the remote configuration, saved games), on
# nlohmann's headers alone.
game_objects=()
for src in "$root/game/net/RemoteConfig.cpp" "$root/fuzz/game/RemoteConfigTarget.cpp" \
           "$root/game/sandbox/SavedGameText.cpp" "$root/fuzz/game/SavedGameFuzz.cpp"; do
  obj="$out/obj/$(echo "${src#$root/}" | tr / _).o"
  "$cxx" "${flags[@]}" -c "$src" -o "$obj"
  game_objects+=("$obj")
done

status=0
for entry in "$root"/fuzz/netservice/Fuzz*.cpp "$root"/fuzz/game/Fuzz*.cpp; do
  name=$(basename "$entry" .cpp)
  [ "$name" = FuzzTargets ] && continue
  # FuzzServerPacket -> server_packet, the corpus folder of that target.
  corpus=$(echo "${name#Fuzz}" | sed -E 's/([a-z])([A-Z])/\1_\2/g' | tr '[:upper:]' '[:lower:]')
  [ "$corpus" = room_server_input ] && corpus=room_server
  bin="$out/$name"
  case "$entry" in
    */fuzz/game/*) linked=("${game_objects[@]}") ;;
    *) linked=("${objects[@]}") ;;
  esac
  "$cxx" "${flags[@]}" -fsanitize=fuzzer "$entry" "${linked[@]}" -o "$bin"
  work="$out/corpus/$corpus"
  mkdir -p "$work"
  cp -n "$root/fuzz/corpus/$corpus/"* "$work/" 2>/dev/null || true
  [ -d "$root/fuzz/regressions/$corpus" ] && cp -n "$root/fuzz/regressions/$corpus/"* "$work/" 2>/dev/null || true
  echo "== $name for ${seconds}s"
  if ! "$bin" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 \
       -artifact_prefix="$out/artifacts/$corpus-" "$work" 2>"$out/$name.log"; then
    echo "!! $name found a problem; see $out/$name.log and $out/artifacts" >&2
    status=1
  fi
  tail -n 2 "$out/$name.log" | sed 's/^/   /'
done

# The saved-game reader: the text codec alone, with the JSON library it reads through.
name=FuzzSavedGame
bin="$out/$name"
"$cxx" "${flags[@]}" -fsanitize=fuzzer "$root/fuzz/game/$name.cpp" "$root/fuzz/game/SavedGameFuzz.cpp" \
  "$root/game/sandbox/SavedGameText.cpp" -o "$bin"
work="$out/corpus/saved_game"
mkdir -p "$work"
cp -n "$root/fuzz/corpus/saved_game/"* "$work/" 2>/dev/null || true
[ -d "$root/fuzz/regressions/saved_game" ] && cp -n "$root/fuzz/regressions/saved_game/"* "$work/" 2>/dev/null || true
echo "== $name for ${seconds}s"
if ! "$bin" -max_total_time="$seconds" -max_len=4096 -rss_limit_mb=2048 \
     -artifact_prefix="$out/artifacts/saved_game-" "$work" 2>"$out/$name.log"; then
  echo "!! $name found a problem; see $out/$name.log and $out/artifacts" >&2
  status=1
fi
tail -n 2 "$out/$name.log" | sed 's/^/   /'

# The scene and template loader needs the engine and the game: a CMake build of its own with
# the same sanitizers. Its seeds are the shipped scenes and templates (first byte 0: scene,
# 1: template) and the hand-made inputs of fuzz/corpus/data_file. (The function-type check is
# off: clang 14 cannot emit it in the game's coroutines.)
cmake -S "$root" -B "$out/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_C_COMPILER="${FUZZ_CC:-clang}" -DGAME_BUILD_TESTS=OFF -DGAME_BUILD_BENCH=OFF -DGAME_BUILD_FUZZERS=ON \
  -DCMAKE_CXX_FLAGS="-O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=undefined" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >"$out/cmake.log"
cmake --build "$out/cmake" --target FuzzDataFile -j "${FUZZ_JOBS:-4}" >>"$out/cmake.log"
work="$out/corpus/data_file"
mkdir -p "$work"
cp -n "$root/fuzz/corpus/data_file/"* "$work/" 2>/dev/null || true
[ -d "$root/fuzz/regressions/data_file" ] && cp -n "$root/fuzz/regressions/data_file/"* "$work/" 2>/dev/null || true
for f in "$root"/assets/scenes/*.json; do [ -f "$work/scene-$(basename "$f")" ] || { printf '\0'; cat "$f"; } >"$work/scene-$(basename "$f")"; done
while IFS= read -r f; do
  seed="$work/template-$(echo "${f#$root/assets/templates/}" | tr / _)"
  [ -f "$seed" ] || { printf '\1'; cat "$f"; } >"$seed"
done < <(find "$root/assets/templates" -name '*.json')
echo "== FuzzDataFile for ${seconds}s"
if ! PA_ASSETS="$root/assets" "$out/cmake/bin/FuzzDataFile" -max_total_time="$seconds" -max_len=600000 \
     -rss_limit_mb=4096 -artifact_prefix="$out/artifacts/data_file-" "$work" 2>"$out/FuzzDataFile.log"; then
  echo "!! FuzzDataFile found a problem; see $out/FuzzDataFile.log and $out/artifacts" >&2
  status=1
fi
tail -n 2 "$out/FuzzDataFile.log" | sed 's/^/   /'
exit $status
