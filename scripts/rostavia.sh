#!/usr/bin/env bash
# Installs, builds and opens Rostavia.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec build/bin/Rostavia "$@"
