#!/usr/bin/env bash
# Runs one of the page's end-to-end tests, tests/web/NAME.js, in ENGINE:
# chromium, firefox (firefox-esr, over WebDriver BiDi) or webkit (WebKitGTK,
# through WebKitWebDriver, on an X server of its own), with what follows
# ENGINE passed on to it.
#   e2e-run.sh NAME PAGE-DIR OUT-DIR ENGINE [ARG...]
# Exit 77 (skipped) when the browser or tests/web's npm packages are missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
name=$1 page=$2 out=$3 engine=$4
shift 4
case $engine in
  chromium) browser=/usr/bin/chromium ;;
  firefox) browser=/usr/bin/firefox-esr ;;
  webkit) browser=/usr/bin/WebKitWebDriver ;;
  *) echo "$name: no engine '$engine' (chromium, firefox or webkit)"; exit 2 ;;
esac
[ -x "$browser" ] || { echo "$name: no $browser, skipping"; exit 77; }
for package in puppeteer-core axe-core; do
  [ -d "$here/node_modules/$package" ] || { echo "$name: $package not installed (scripts/install-deps.sh), skipping"; exit 77; }
done
mkdir -p "$out"
exec node "$here/$name.js" "$page" "$out" "$engine" "$@"
