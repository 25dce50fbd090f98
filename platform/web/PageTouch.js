// The controls a touch screen plays with: the game's five keys as buttons of
// the page, beside the desktop in landscape and below it in portrait, each
// pressing its digit key as a keyboard does, held ones repeating. They
// appear on a coarse pointer or at the first touch, never for a mouse (Page.js
// says what the libraries share).
mergeInto(LibraryManager.library, {
  $PageTouch__deps: ['$Page'],
  $PageTouch__postset: 'PageTouch.start();',
  $PageTouch: {
    on: false,
    element: null,
    // A keyboard's repeat: the first after a pause, then steadily.
    delay: 500,
    every: 50,
    keys: [
      {digit: '4', name: 'Izquierda', label: '\u25c0', group: 'move', area: 'l'},
      {digit: '2', name: 'Bajar', label: '\u25bc', group: 'move', area: 'd'},
      {digit: '6', name: 'Derecha', label: '\u25b6', group: 'move', area: 'r'},
      {digit: '8', name: 'Girar', label: '\u21ba', group: 'act', area: 't'},
      {digit: '5', name: 'Soltar', label: '\u21ca', group: 'act', area: 'x'}
    ],
    start: function() {
      if (!Page.hasDocument()) return;
      const pad = document.createElement('div');
      pad.id = 'pad';
      pad.setAttribute('role', 'group');
      pad.setAttribute('aria-label', 'Controles');
      const groups = {move: document.createElement('div'), act: document.createElement('div')};
      for (const name in groups) {
        groups[name].className = 'group ' + name;
        pad.appendChild(groups[name]);
      }
      PageTouch.keys.forEach(function(key) { groups[key.group].appendChild(PageTouch.button(key)); });
      pad.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      Page.main().appendChild(pad);
      PageTouch.element = pad;
      const coarse = matchMedia('(pointer: coarse)');
      if (coarse.matches) PageTouch.show();
      coarse.addEventListener('change', function() { if (coarse.matches) PageTouch.show(); });
      // Shown once the first touch is over: the tap that revealed them keeps
      // the place it was aimed at.
      const touched = function(e) {
        if (e.pointerType !== 'touch') return;
        document.removeEventListener('pointerup', touched, true);
        setTimeout(PageTouch.show, 0);
      };
      document.addEventListener('pointerup', touched, true);
    },
    button: function(key) {
      const b = document.createElement('button');
      b.type = 'button';
      b.textContent = key.label;
      b.dataset.key = key.digit;
      b.setAttribute('aria-label', key.name);
      b.style.gridArea = key.area;
      let timer = 0;
      const press = function() {
        const code = key.digit.charCodeAt(0);
        if (!Page.box) Page.push([PageEvent.KeyDown, 0, code, code, Number(key.digit), 0, 0, 0]);
      };
      const release = function() {
        clearTimeout(timer);
        clearInterval(timer);
        timer = 0;
        b.classList.remove('held');
      };
      b.addEventListener('pointerdown', function(e) {
        e.preventDefault();
        if (timer) return;
        b.setPointerCapture(e.pointerId);
        b.classList.add('held');
        press();
        timer = setTimeout(function() { timer = setInterval(function() { press(); }, PageTouch.every); },
                           PageTouch.delay);
      });
      b.addEventListener('pointerup', release);
      b.addEventListener('pointercancel', release);
      b.addEventListener('lostpointercapture', release);
      return b;
    },
    show: function() {
      if (PageTouch.on) return;
      PageTouch.on = true;
      document.body.classList.add('touch');
      PageFit.fit();
    },
    // The controls' share of the viewport, [left, top, right, bottom] CSS
    // pixels, as they lie for its orientation.
    inset: function(width, height) {
      const pad = PageTouch.element;
      if (!pad || !PageTouch.on) return [0, 0, 0, 0];
      const landscape = width > height;
      pad.className = landscape ? 'landscape' : 'portrait';
      const move = pad.querySelector('.move').getBoundingClientRect();
      const act = pad.querySelector('.act').getBoundingClientRect();
      const gap = 8;
      return landscape ? [Math.ceil(move.right + gap), 0, Math.ceil(width - act.left + gap), 0] :
                         [0, 0, 0, Math.ceil(height - Math.min(move.top, act.top) + gap)];
    }
  }
});
