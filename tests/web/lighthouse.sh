#!/usr/bin/env bash
# Lighthouse's accessibility, best-practices and SEO audits of the page, run
# by hand (not by `make test`): serves PAGE-DIR on 127.0.0.1, runs Debian's
# chromium headless, prints the three scores and every audit that failed;
# exits 1 unless all three are 100.
# Lighthouse itself, pinned, goes into a cache folder of its own the first
# time (LIGHTHOUSE_CACHE, ~/.cache/galdrix-lighthouse by default), never
# into tests/web/node_modules, which the tests need alone.
#   tests/web/lighthouse.sh [PAGE-DIR]      (default: build-web, as `make web` builds it)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
page=$(cd "${1:-$here/../../build-web}" && pwd)
[ -f "$page/index.html" ] || { echo "lighthouse: no page in $page (make web)" >&2; exit 2; }
version=13.8.0
cache=${LIGHTHOUSE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/galdrix-lighthouse}/$version
if [ ! -x "$cache/node_modules/.bin/lighthouse" ]; then
  echo "lighthouse: installing lighthouse@$version into $cache"
  mkdir -p "$cache"
  npm install --prefix "$cache" --no-audit --no-fund --loglevel=error "lighthouse@$version" >/dev/null
fi

port=${PORT:-8765}
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null' EXIT
for _ in $(seq 50); do
  curl -sf "http://127.0.0.1:$port/" >/dev/null && break
  sleep 0.1
done

report=$(mktemp --suffix=.json)
flags=--headless=new
[ "$(id -u)" = 0 ] && flags="$flags --no-sandbox"
CHROME_PATH=${CHROME_PATH:-/usr/bin/chromium} "$cache/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" \
  --only-categories=accessibility,best-practices,seo --chrome-flags="$flags" \
  --output=json --output-path="$report" --quiet
node -e '
  const r = require(process.argv[1]);
  for (const c of Object.values(r.categories)) console.log(`${c.title}: ${Math.round(c.score * 100)}`);
  for (const c of Object.values(r.categories))
    for (const ref of c.auditRefs) {
      const a = r.audits[ref.id];
      if (a.score !== null && a.score < 1 && a.scoreDisplayMode !== "informative" && a.scoreDisplayMode !== "manual")
        console.log(`  failed (${c.title}): ${a.id}: ${a.title}`);
    }
  process.exit(Object.values(r.categories).every(c => c.score === 1) ? 0 : 1);
' "$report" || status=1
rm -f "$report"
exit "${status:-0}"
