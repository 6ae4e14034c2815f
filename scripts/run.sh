#!/usr/bin/env bash
# Installs what is missing, builds Sunwarden and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec "${SUNWARDEN_BUILD_DIR:-build}/bin/sunwarden" "$@"
