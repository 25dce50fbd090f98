#!/usr/bin/env bash
# How the page starts, and why it cannot (e2e-start.js), in ENGINE,
# chromium or firefox (firefox-esr, over WebDriver BiDi).
#   e2e-start.sh PAGE-DIR OUT-DIR ENGINE
# Exit 77 (skipped) when the browser or tests/web's npm packages are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$1 out=$2 engine=$3
case $engine in
  chromium) browser=/usr/bin/chromium ;;
  firefox) browser=/usr/bin/firefox-esr ;;
  *) echo "e2e-start: no engine '$engine' (chromium or firefox)"; exit 2 ;;
esac
[ -x "$browser" ] || { echo "e2e-start: no $browser, skipping"; exit 77; }
[ -d "$here/node_modules/puppeteer-core" ] || { echo "e2e-start: puppeteer-core not installed (scripts/install-deps.sh), skipping"; exit 77; }
mkdir -p "$out"
exec node "$here/e2e-start.js" "$page" "$out" "$engine"
