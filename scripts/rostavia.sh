#!/usr/bin/env bash
# Installs, builds what ships, lays out the demo network when it is missing, starts the
# test directory for it unless it runs already, and opens Rostavia.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "Building Rostavia and its tools into build/ (the first build takes several minutes)"
bash scripts/build.sh deliverables
demo="$HOME/.local/share/Ardentel/Talvo"
build/bin/TalvoDemoNetwork "$demo/DemoNetwork" --if-missing
build/bin/TalvoTestDirectory "$demo/DemoDirectory" --if-stopped
exec build/bin/Rostavia "$@"
