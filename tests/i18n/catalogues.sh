#!/usr/bin/env bash
# The page's language catalogues: every message in every language with English's placeholders
# (web/i18n/check.mjs), the tests of the check and of the module that chooses the language, and
# the wording of a refused start's reasons in each language.
# Skips (77) where node is missing.
#
#   catalogues.sh SOURCE_DIR
set -euo pipefail
source_dir=${1:?usage: catalogues.sh SOURCE_DIR}
if ! command -v node >/dev/null; then
  echo "node is missing: the catalogues are not checked"
  exit 77
fi
node "$source_dir/web/i18n/check.mjs"
node --test "$source_dir/web/i18n/" "$source_dir/web/explore/reasons.test.mjs"
