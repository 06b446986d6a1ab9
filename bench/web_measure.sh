#!/usr/bin/env bash
# The browser edition's figures: download size (each file and all, raw and gzip -9), then
# bench/web_measure.js in headless chromium.
#   bench/web_measure.sh [SITE_DIR] [SECONDS]   (after scripts/web --test, which installs puppeteer-core)
set -euo pipefail
site=${1:-build-web/site}
total=0
total_gzip=0
for file in "$site"/*; do
  raw=$(stat -c %s "$file")
  packed=$(gzip -9c "$file" | wc -c)
  total=$((total + raw))
  total_gzip=$((total_gzip + packed))
  echo "$(basename "$file"): $raw bytes, gzip $packed"
done
echo "all files: $total bytes, gzip $total_gzip"
node "$(dirname "$0")/web_measure.js" "$site" "${2:-20}"
