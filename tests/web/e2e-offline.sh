#!/usr/bin/env bash
# The page offline, updated and installable (e2e-offline.js) in ENGINE,
# chromium or firefox (firefox-esr, over WebDriver BiDi).
#   e2e-offline.sh PAGE-DIR OUT-DIR ENGINE CMAKE SERVICE-WORKER-SCRIPT
# Exit 77 (skipped) when the browser or tests/web's npm packages are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$1 out=$2 engine=$3 cmake=$4 generator=$5
case $engine in
  chromium) browser=/usr/bin/chromium ;;
  firefox) browser=/usr/bin/firefox-esr ;;
  *) echo "e2e-offline: no engine '$engine' (chromium or firefox)"; exit 2 ;;
esac
[ -x "$browser" ] || { echo "e2e-offline: no $browser, skipping"; exit 77; }
[ -d "$here/node_modules/puppeteer-core" ] || { echo "e2e-offline: puppeteer-core not installed (scripts/install-deps.sh), skipping"; exit 77; }
mkdir -p "$out"
exec node "$here/e2e-offline.js" "$page" "$out" "$engine" "$cmake" "$generator"
