#!/usr/bin/env bash
# Bakes the navigation meshes of the navigation maps (or of the scenes named) beside their
# scenes in assets/scenes; run it after a map changes. Needs the built tree (make build).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec "$root/build/bin/navbake" "$root/assets" "$@"
