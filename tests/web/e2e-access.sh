#!/usr/bin/env bash
# The page by keyboard and screen reader (e2e-access.js) in ENGINE, chromium
# or firefox (firefox-esr, over WebDriver BiDi).
#   e2e-access.sh PAGE-DIR OUT-DIR ENGINE
# Exit 77 (skipped) when the browser or tests/web's npm packages are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$1 out=$2 engine=$3
case $engine in
  chromium) browser=/usr/bin/chromium ;;
  firefox) browser=/usr/bin/firefox-esr ;;
  *) echo "e2e-access: no engine '$engine' (chromium or firefox)"; exit 2 ;;
esac
[ -x "$browser" ] || { echo "e2e-access: no $browser, skipping"; exit 77; }
for package in puppeteer-core axe-core; do
  [ -d "$here/node_modules/$package" ] || { echo "e2e-access: $package not installed (scripts/install-deps.sh), skipping"; exit 77; }
done
mkdir -p "$out"
exec node "$here/e2e-access.js" "$page" "$out" "$engine"
