#!/usr/bin/env bash
# Installs, builds, lays out the demo network when it is missing, and opens Rostavia.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
build/bin/TalvoDemoNetwork "$HOME/.local/share/Ardentel/Talvo/DemoNetwork" --if-missing
exec build/bin/Rostavia "$@"
