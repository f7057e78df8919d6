#!/usr/bin/env bash
# Installs, builds, lays out the demo network when it is missing, starts the test directory
# for it unless it runs already, and opens Rostavia.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
demo="$HOME/.local/share/Ardentel/Talvo"
build/bin/TalvoDemoNetwork "$demo/DemoNetwork" --if-missing
build/bin/TalvoTestDirectory "$demo/DemoDirectory" --if-stopped
exec build/bin/Rostavia "$@"
