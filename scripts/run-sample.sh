#!/usr/bin/env bash
# Installs what is missing, builds, starts the simulated handset on the sample handset and
# starts corvane pointed at it. The handset's files live in a scratch copy, so the sample
# itself stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
work=$(mktemp -d)
trap 'kill "$sim_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r sim/sample "$work/handset"
./build/bin/corvane-handset --root "$work/handset" --link "$work/tty" --control "$work/control" &
sim_pid=$!
for _ in $(seq 50); do [ -e "$work/tty" ] && break; sleep 0.1; done
RAVHELM_PORTS="$work/tty" ./build/bin/corvane
