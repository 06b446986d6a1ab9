#!/usr/bin/env bash
# What the Explore view costs the page at full speed, shown and animating, and opened and closed
# again, as ratios to the page without it, in headless chromium (bench/explore_cost.js).
#   bench/explore_cost.sh [SITE_DIR [ROUNDS [SECONDS]]]
#   (after scripts/web --test, which installs puppeteer-core)
set -euo pipefail
node "$(dirname "$0")/explore_cost.js" "${1:-build-web/site}" "${2:-5}" "${3:-10}"
