#!/usr/bin/env bash
# The page on phones, a tablet and a desktop (e2e-touch.js) in ENGINE,
# chromium, firefox (firefox-esr, over WebDriver BiDi) or webkit (WebKitGTK,
# through WebKitWebDriver, on an X server of its own).
#   e2e-touch.sh PAGE-DIR OUT-DIR ENGINE
# Exit 77 (skipped) when the browser or tests/web's npm packages are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$1 out=$2 engine=$3
case $engine in
  chromium) browser=/usr/bin/chromium ;;
  firefox) browser=/usr/bin/firefox-esr ;;
  webkit) browser=/usr/bin/WebKitWebDriver ;;
  *) echo "e2e-touch: no engine '$engine' (chromium, firefox or webkit)"; exit 2 ;;
esac
[ -x "$browser" ] || { echo "e2e-touch: no $browser, skipping"; exit 77; }
[ -d "$here/node_modules/puppeteer-core" ] || { echo "e2e-touch: puppeteer-core not installed (scripts/install-deps.sh), skipping"; exit 77; }
mkdir -p "$out"
exec node "$here/e2e-touch.js" "$page" "$out" "$engine"
