// The step after the JSPI build's link (platform/web/jspi-link.js) on a
// fixture in the shape of emscripten 3.1.6's minified output: the program
// made runs its wait suspended and its main promising, and each shape it
// edits, missing, doubled, or beside Asyncify, fails the build with its
// name, leaving no program behind.
//   node jspi-link.js
'use strict';
const assert = require('assert');
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const script = path.join(__dirname, '../../platform/web/jspi-link.js');
const {link} = require(script);

const imports = 'var asmLibraryArg={"M":_galdrix_box_shown,"N":_galdrix_wait,"P":_galdrix_window_frame};';
const main = 'var _main=Module["_main"]=function(){return(_main=Module["_main"]=Module["asm"]["qa"]).apply(null,arguments)};';
const call = 'function callMain(args){try{var ret=entryFunction(argc,argv);exit(ret,true);return ret}' +
             'catch(e){return handleException(e)}finally{calledMain=true}}';
const fixture = imports + main + call;

let failures = 0;
const check = (what, fn) => {
  try {
    fn();
  } catch (e) {
    console.log(`jspi-link: FAIL: ${what}: ${e.message}`);
    failures++;
  }
};

// The made program, run against a stand-in of the browser and the glue: the
// wait is what the program imports, main is called through promising, and
// main's status reaches exit only once its promise settles; what stops it
// then aborts the program, but its end by exit does not.
check('the program made', () => {
  const made = link(fixture);
  const seen = [];
  const WebAssembly = {
    Suspending: function(fn) { this.suspends = fn; },
    promising: fn => (...args) => { seen.push('promising'); return fn(...args); }
  };
  const run = (settle) => {
    const Module = {asm: {qa: () => settle(ExitStatus)}};
    const _galdrix_box_shown = 'box', _galdrix_window_frame = 'frame', _galdrix_wait = 'wait';
    const exit = status => seen.push(`exit ${status}`);
    const handleException = e => seen.push(`threw ${e}`);
    const abort = e => seen.push(`aborted ${e}`);
    function ExitStatus(status) { this.status = status; }
    let calledMain;
    const argc = 1, argv = 0;
    // eslint-disable-next-line no-new-func
    return new Function('WebAssembly', 'Module', '_galdrix_box_shown', '_galdrix_window_frame', '_galdrix_wait', 'exit',
                        'handleException', 'abort', 'ExitStatus', 'calledMain', 'argc', 'argv',
                        `${made.replace('var _main', 'var entryFunction; var _main')}
                         entryFunction = _main; const r = callMain([]); return [asmLibraryArg, r];`)(
      WebAssembly, Module, _galdrix_box_shown, _galdrix_window_frame, _galdrix_wait, exit, handleException, abort,
      ExitStatus, calledMain, argc, argv);
  };
  const [lib, returned] = run(() => Promise.resolve(3));
  assert.strictEqual(lib.N.suspends, 'wait', 'galdrix_wait is not imported as Suspending');
  assert.strictEqual(lib.M, 'box', 'an import beside the wait was changed');
  assert.strictEqual(lib.P, 'frame', 'an import beside the wait was changed');
  assert.deepStrictEqual(seen, ['promising'], 'main was not called through promising, or exit came before its promise');
  return returned.then(() => new Promise(r => setImmediate(r))).then(() => {
    check('main\'s status after its promise', () => assert.deepStrictEqual(seen, ['promising', 'exit 3']));
    seen.length = 0;
    run(() => Promise.reject(new Error('trap')));
    return new Promise(r => setImmediate(r));
  }).then(() => {
    check('a trap after a suspension', () => assert.deepStrictEqual(seen, ['promising', 'aborted Error: trap']));
    seen.length = 0;
    run(Exit => Promise.reject(new Exit(0)));
    return new Promise(r => setImmediate(r));
  }).then(() => {
    check('an end by exit', () => assert.deepStrictEqual(seen, ['promising']));
    finish();
  });
});

// Each shape that is not there once, named in the failure.
const broken = [
  ['no import of the wait', fixture.replace('"N":_galdrix_wait,', ''), 'the import of galdrix_wait is found 0 times'],
  ['the wait imported twice', fixture.replace('"M":', '"X":_galdrix_wait,"M":'), 'the import of galdrix_wait is found 2 times'],
  ['main exported otherwise', fixture.replace('Module["asm"]["qa"]', 'wasmExports["qa"]'), 'the export of main is found 0 times'],
  ['main called otherwise', fixture.replace('exit(ret,true)', 'exitJS(ret,true)'), 'the call of main is found 0 times'],
  ['Asyncify left in', fixture + 'var Asyncify={};', 'linked with Asyncify']
];
for (const [what, code, says] of broken)
  check(what, () => assert.throws(() => link(code), e => e.message.includes(says), `not refused with "${says}"`));

// From the build: a refused program is removed, so the next build links it anew.
check('the program refused by the build', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'jspi-link-'));
  const file = path.join(dir, 'galdrix-jspi.js');
  fs.writeFileSync(file, main + call);
  let status = 0, said = '';
  try {
    execFileSync(process.execPath, [script, file], {stdio: 'pipe'});
  } catch (e) {
    status = e.status;
    said = String(e.stderr);
  }
  assert.strictEqual(status, 1, 'the step did not fail');
  assert.match(said, /the import of galdrix_wait is found 0 times/);
  assert.ok(!fs.existsSync(file), 'the refused program was left behind');
  fs.rmSync(dir, {recursive: true});
});

// The check of the program made finishes the run; one that never gets there
// fails it.
process.exitCode = 1;
process.on('beforeExit', () => {
  if (!finished) console.log('jspi-link: FAIL: the check of the program made did not finish');
});
let finished = false;
function finish() {
  if (finished) return;
  finished = true;
  console.log(failures ? `jspi-link: ${failures} failed` : 'jspi-link: all passed');
  process.exit(failures ? 1 : 0);
}
