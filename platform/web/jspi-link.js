// Makes the program emscripten linked without Asyncify wait by the browser's
// own suspension (JavaScript Promise Integration), which this emscripten
// cannot emit: the one wait, galdrix_wait, is imported as Suspending, so the
// promise it returns puts the program's stack aside until it settles; main,
// the one export through which the wait is reached (the program takes the
// page's events itself, so no other export runs a handler), is called
// through promising; and the call of main takes the promise it now returns
// instead of its status. Each piece of emscripten's output it edits must be
// found exactly once, or the program is left unmade: a newer emscripten's
// shape is a failed build, never a page that breaks at its first wait.
//   node jspi-link.js PROGRAM.js
'use strict';
const fs = require('fs');

// Each edit: what it is for, the pattern of emscripten's code, and its
// replacement (a string with $1... or a function of the match).
const edits = [
  {
    what: 'the import of galdrix_wait',
    find: /("[\w$]+":)_galdrix_wait([,}])/g,
    put: '$1new WebAssembly.Suspending(_galdrix_wait)$2'
  },
  {
    what: 'the export of main',
    find: /(var _main=Module\["_main"\]=function\(\)\{return\(_main=Module\["_main"\]=)(Module\["asm"\]\["[\w$]+"\])(\)\.apply\(null,arguments\)\})/g,
    put: '$1WebAssembly.promising($2)$3'
  },
  {
    // main's status comes when its promise settles. Its end by exit is
    // no fault; anything else that stops it (a trap, once it has been
    // suspended) aborts the program, as Asyncify's resumption does, so
    // that the page says the game has stopped.
    what: 'the call of main',
    find: /var ret=entryFunction\(argc,argv\);exit\(ret,true\);return ret\}/g,
    put: 'var ret=entryFunction(argc,argv);ret.then(function(status){exit(status,true)})' +
         '.catch(function(e){if(!(e instanceof ExitStatus)&&e!=="unwind")abort(e)});return ret}'
  }
];

function link(code) {
  for (const edit of edits) {
    const found = code.match(edit.find) || [];
    if (found.length !== 1)
      throw new Error(`jspi-link: ${edit.what} is found ${found.length} times, not once, in emscripten's output ` +
                      `(${edit.find}): its shape has changed, and the edit must follow it`);
    code = code.replace(edit.find, edit.put);
  }
  if (/\bAsyncify\b/.test(code)) throw new Error('jspi-link: the program was linked with Asyncify, which this build replaces');
  return code;
}

module.exports = {link};

if (require.main === module) {
  const [file] = process.argv.slice(2);
  if (!file) {
    console.error('usage: node jspi-link.js PROGRAM.js');
    process.exit(2);
  }
  try {
    fs.writeFileSync(file, link(fs.readFileSync(file, 'utf8')));
  } catch (e) {
    // Left behind, the unmade program would pass for made on the next build.
    fs.rmSync(file, {force: true});
    console.error(e.message);
    process.exit(1);
  }
}
