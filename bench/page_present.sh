#!/usr/bin/env bash
# The page at full speed as a ratio to a plain putImageData page, in headless chromium without a
# graphics processor (bench/page_present.js); sites after SECONDS are measured in the same rounds.
#   bench/page_present.sh [SITE_DIR [ROUNDS [SECONDS [OTHER_SITE_DIR...]]]]
#   (after scripts/web --test, which installs puppeteer-core)
set -euo pipefail
node "$(dirname "$0")/page_present.js" "${1:-build-web/site}" "${2:-5}" "${3:-10}" "${@:4}"
