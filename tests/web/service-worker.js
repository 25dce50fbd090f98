// The writer of the page's service worker (platform/web/ServiceWorker.cmake)
// on a folder of its own: the worker lists every file beside it but itself
// and no folder, names its cache from their content, so that one changed
// byte or one more file is a new cache and nothing changed is the same
// worker, writes a script that parses, and refuses a folder with no page.
//   node service-worker.js CMAKE SERVICE-WORKER-SCRIPT
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const vm = require('vm');
const {spawnSync} = require('child_process');

const [cmake, generator] = process.argv.slice(2);
if (!generator) {
  console.error('usage: node service-worker.js CMAKE SERVICE-WORKER-SCRIPT');
  process.exit(2);
}
let failures = 0;
const fail = what => { console.log(`service-worker: FAIL: ${what}`); failures++; };

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'galdrix-sw-'));
const write = (name, text) => fs.writeFileSync(path.join(dir, name), text);
write('index.html', '<!DOCTYPE html>');
write('galdrix.js', 'one');
write('galdrix.wasm', 'two');
write('sw.js', 'an old worker');
fs.mkdirSync(path.join(dir, 'icons'));
write('icons/not-served.png', 'x');

const run = () => spawnSync(cmake, [`-DPAGE=${dir}`, '-P', generator], {encoding: 'utf8'});
function generate(what) {
  const r = run();
  if (r.status !== 0) {
    fail(`${what}: the writer failed: ${r.stderr}`);
    return {cache: '', files: [], text: ''};
  }
  const text = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const m = /^const PAGE = (.*);$/m.exec(text);
  if (!m) {
    fail(`${what}: sw.js names no files and cache`);
    return {cache: '', files: [], text};
  }
  try {
    new vm.Script(text, {filename: 'sw.js'});
  } catch (e) {
    fail(`${what}: sw.js does not parse: ${e.message}`);
  }
  return {...JSON.parse(m[1]), text};
}

const first = generate('the first folder');
if (first.files.join() !== 'galdrix.js,galdrix.wasm,index.html')
  fail(`the worker lists ${first.files.join(', ')}, not galdrix.js, galdrix.wasm, index.html`);
if (!/^galdrix-[0-9a-f]{12}$/.test(first.cache)) fail(`the cache is named '${first.cache}'`);

const again = generate('the same folder again');
if (again.text !== first.text) fail('the same folder gives another worker');

// A change of content that keeps every file's size and name.
write('galdrix.js', 'eno');
const changed = generate('one file changed');
if (changed.cache === first.cache) fail(`a changed galdrix.js keeps the cache ${first.cache}`);
if (changed.files.join() !== first.files.join()) fail(`a changed galdrix.js changes the list to ${changed.files}`);

write('page.css', 'body {}');
const added = generate('a file added');
if (!added.files.includes('page.css')) fail(`a file added to the folder is not listed: ${added.files}`);
if (added.cache === changed.cache) fail('a file added keeps the cache');

fs.rmSync(path.join(dir, 'index.html'));
if (run().status === 0) fail('a folder with no index.html gives a worker');

fs.rmSync(dir, {recursive: true, force: true});
console.log(failures ? `service-worker: ${failures} failed` : 'service-worker: all passed');
process.exit(failures ? 1 : 0);
