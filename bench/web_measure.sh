#!/usr/bin/env bash
# The browser edition's figures: download size (each file and the page's, raw and gzip -9), then
# bench/web_measure.js in headless chromium.
#   bench/web_measure.sh [SITE_DIR] [SECONDS]   (after scripts/web --test, which installs puppeteer-core)
set -euo pipefail
site=${1:-build-web/site}
total=0
total_gzip=0
# What the served page loads: every file but the edition for offline use, which holds them all.
while IFS= read -r file; do
  raw=$(stat -c %s "$site/$file")
  packed=$(gzip -9c "$site/$file" | wc -c)
  echo "$file: $raw bytes, gzip $packed"
  [ "$file" = ondrevi2.html ] && continue
  total=$((total + raw))
  total_gzip=$((total_gzip + packed))
done < <(cd "$site" && find . -type f -printf '%P\n' | sort)
echo "the served page's files: $total bytes, gzip $total_gzip"
node "$(dirname "$0")/web_measure.js" "$site" "${2:-20}"
