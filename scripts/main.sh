#!/bin/bash
# The README's main command: installs what is missing, builds every
# deliverable for both bitnesses, assembles dist/, and sends a sculpt of
# about 100k quads from the Ardune stand-in to Photoshop and back, then to
# Modo and back, under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/deps.sh
scripts/build.sh
scripts/dist.sh

scripts/round-trip.sh --faces "${QEV_FACES:-100000}"
scripts/round-trip.sh --app modo --faces "${QEV_FACES:-100000}"
