// How the page starts the program, and what it tells the player when it
// cannot: one line on the page, in Spanish, with what to do. Run in the
// page's head, before anything else is asked for, it chooses the program:
// galdrix-jspi.js and .wasm where the browser suspends a wasm program itself
// (JavaScript Promise Integration: smaller, and quicker to its first frame),
// galdrix.js and .wasm, made resumable by Asyncify, elsewhere. It fetches
// and compiles that one's wasm at once, asks for its script beside it, and
// runs the script once the document is read. It gives the program its
// Module: instantiateWasm takes the compiled program, and onAbort hears what
// fails after; a missing file is told from a damaged one. The line says the
// program is loading until the first frame. Also the end page's "Volver a
// empezar", as a page under a strict policy runs no inline handler, and the
// service worker's registration: one script, one request.
var Module = (function() {
  'use strict';
  const suspends = typeof WebAssembly === 'object' && typeof WebAssembly.Suspending === 'function' &&
                   typeof WebAssembly.promising === 'function';
  const name = suspends ? 'galdrix-jspi' : 'galdrix';
  const program = name + '.wasm';
  const code = name + '.js';
  let line = null;
  let failed = false;

  const ask = function(href, as) {
    const link = document.createElement('link');
    link.rel = 'preload';
    link.href = href;
    link.as = as;
    document.head.appendChild(link);
  };
  if (typeof WebAssembly === 'object') ask(code, 'script');
  // What needs the page's body waits until it has been read.
  const read = function(fn) {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', fn);
    else fn();
  };

  // What came from outside (a file's name, an error's text) is shown as
  // text, its control and direction characters spelled out and its length
  // kept to a line.
  const plain = function(text) {
    const s = String(text).replace(/[\u0000-\u001f\u007f-\u009f\u200e\u200f\u202a-\u202e\u2066-\u2069]/g, function(c) {
      return '\\u' + c.charCodeAt(0).toString(16).padStart(4, '0');
    });
    return s.length > 160 ? s.slice(0, 159) + '…' : s;
  };
  const detail = function(e) {
    if (e && typeof e === 'object' && e.name && e.message) return plain(e.name + ': ' + e.message);
    return plain(e);
  };

  // The line's words; a part in a list is a command, set apart as code.
  const say = function(parts, role) {
    // A failure stays: the loading line, put off until the body is read,
    // must not replace one told meanwhile.
    if (failed && role !== 'alert') return;
    if (!line) line = document.getElementById('status');
    if (!line) {
      read(function() { if (document.getElementById('status')) say(parts, role); });
      return;
    }
    line.replaceChildren();
    for (const part of parts) {
      if (Array.isArray(part)) {
        const code = document.createElement('code');
        code.textContent = part[0];
        line.append(code);
      } else line.append(document.createTextNode(part));
    }
    line.setAttribute('role', role);
    line.hidden = false;
  };
  // The first failure is the one to act on: what follows from it says less.
  const fail = function(...parts) {
    if (failed) return;
    failed = true;
    say(parts, 'alert');
  };

  const told = {
    file: function() {
      fail('Esta página no puede cargar el programa del juego desde un archivo: ábrala con un servidor, por ejemplo ',
           ['make serve-web'], '.');
    },
    missing: function(name, why) {
      fail('No se ha podido cargar el programa del juego (' + plain(name) + ': ' + why + '): copie de nuevo la ' +
           'carpeta completa de la página en el servidor y recárguela.');
    },
    network: function(name, why) {
      fail('No se ha podido descargar el programa del juego (' + plain(name) + ': ' + why + '): compruebe la ' +
           'conexión con el servidor y recargue la página.');
    },
    noWasm: function() {
      fail('Este navegador no ejecuta WebAssembly, que el juego necesita: abra la página en un navegador actual o ' +
           'active WebAssembly en su configuración.');
    },
    memory: function() {
      fail('No hay memoria suficiente para el juego: cierre otras pestañas o aplicaciones y recargue la página.');
    },
    stopped: function(why) {
      fail('El juego se ha detenido por un error' + (why ? ' (' + why + ')' : '') + ': recargue la página.');
    }
  };
  const outOfMemory = function(e) {
    return (e instanceof RangeError) || /out of memory|\bOOM\b|cannot allocate/i.test(String(e && e.message || e));
  };

  // The program is fetched and compiled from here, at once, while its
  // code arrives and runs: it waits for nothing but the network. Each way
  // that can fail is told as it happens.
  const compileFailed = function(e) {
    if (outOfMemory(e)) told.memory();
    else if (e instanceof TypeError) told.network(program, detail(e));
    else told.missing(program, detail(e));
    return null;
  };
  const compiled = typeof WebAssembly !== 'object' ? null : fetch(program, {credentials: 'same-origin'})
    .then(function(response) {
      if (!response.ok) {
        told.missing(program, 'HTTP ' + response.status);
        return null;
      }
      // Compiled as it arrives when the server names its type, from its
      // bytes otherwise.
      const typed = /^application\/wasm\b/.test(response.headers.get('Content-Type') || '');
      const module = typed && typeof WebAssembly.compileStreaming === 'function'
                       ? WebAssembly.compileStreaming(response)
                       : response.arrayBuffer().then(function(bytes) { return WebAssembly.compile(bytes); });
      return module.catch(compileFailed);
    }, function(e) {
      if (location.protocol === 'file:') told.file();
      else told.network(program, detail(e));
      return null;
    });

  if (typeof WebAssembly !== 'object') told.noWasm();
  else say(['Cargando Galdrix…'], 'status');

  // The line goes with the first frame the program draws.
  const drawn = new MutationObserver(function() {
    if (!document.querySelector('canvas[data-frames]')) return;
    drawn.disconnect();
    if (!failed && line) line.hidden = true;
  });
  read(function() {
    drawn.observe(document.body, {subtree: true, attributes: true, attributeFilter: ['data-frames']});
  });

  // The program's script itself, not found or not a script this browser
  // runs: once it has loaded, it has asked for its wasm if it ran.
  let ran = false;
  const missing = function() {
    if (ran || failed) return;
    fetch(code, {method: 'HEAD', cache: 'no-store'}).then(function(response) {
      told.missing(code, response.ok ? 'no se ha podido ejecutar' : 'HTTP ' + response.status);
    }, function(e) {
      if (location.protocol === 'file:') told.file();
      else told.network(code, detail(e));
    });
  };
  // What it throws before its first frame stops it.
  window.addEventListener('error', function(e) {
    if ((e.filename || '').split(/[?#]/)[0].split('/').pop() === code && !document.querySelector('canvas[data-frames]'))
      told.stopped(detail(e.error || e.message));
  });

  // The program runs once the page is read: it puts its windows in the body.
  read(function() {
    if (typeof WebAssembly === 'object') {
      const script = document.createElement('script');
      script.src = code;
      script.addEventListener('load', missing);
      script.addEventListener('error', missing);
      document.head.appendChild(script);
    }
    const restart = document.querySelector('#ended button');
    if (restart) restart.addEventListener('click', function() { location.reload(); });
  });

  // The service worker (sw.js, beside the page) keeps the page's files for a
  // load without the network. Only over http(s), once the page has loaded,
  // so that it never holds back the first frame; the game never needs it,
  // so a refusal is a line on the console and nothing more.
  if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
    window.addEventListener('load', function() {
      navigator.serviceWorker.register('sw.js').catch(function(e) {
        console.warn('Galdrix: the page will not be kept for offline play (' + e + ')');
      });
    });
  }

  return {
    // The program compiled above, made an instance of with the imports its
    // code gives.
    instantiateWasm: function(imports, receive) {
      ran = true;
      compiled.then(function(module) {
        if (!module) return;
        WebAssembly.instantiate(module, imports).catch(compileFailed).then(function(instance) {
          if (instance) receive(instance, module);
        });
      });
      return {};
    },
    onAbort: function(what) {
      if (outOfMemory(what)) told.memory();
      else told.stopped(detail(what));
    }
  };
})();
