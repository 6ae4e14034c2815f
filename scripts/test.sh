#!/usr/bin/env bash
# Installs what is missing, builds Sunwarden with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --test
bash scripts/build.sh -DSUNWARDEN_BUILD_TESTS=ON
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${SUNWARDEN_BUILD_DIR:-build}" --output-on-failure --parallel 2
