#!/usr/bin/env bash
# Rebuilds the sample handset's stores, SIM card files and games index in sim/sample/ from
# sim/sample-src/handset.txt, with the simulator's own generator. The user files under
# sim/sample/app3/ come from make-sample-media.sh and are kept.
set -euo pipefail
cd "$(dirname "$0")/../.."
[ -x build/bin/corvane-handset ] || bash scripts/build.sh
build/bin/corvane-handset --make-sample sim/sample-src/handset.txt sim/sample
echo "sample handset written to sim/sample"
