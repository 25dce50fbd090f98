// The page's desktop, where the windows lie: the visible viewport less what
// the touch controls take, showing the game's window whole. A viewport too
// small for it scales the desktop down as a whole (never up), so the windows
// keep their layout; the program draws at the density the scaled picture
// needs and keeps its windows on the desktop (Fit.cpp). A resize, a zoom, a
// turn of the device or a new density fits it again, mid-game (Page.js says
// what the libraries share).
mergeInto(LibraryManager.library, {
  $PageFit__deps: ['$Page', '$PageTouch'],
  $PageFit__postset: 'PageFit.start();',
  $PageFit: {
    // The game's window, which the desktop must show whole; the desktop's
    // size in its logical pixels and the ratio last told to the program.
    need: [0, 0],
    size: [1024, 768],
    told: '',
    start: function() {
      if (!Page.hasDocument()) return;
      const again = function() { PageFit.fit(); };
      window.addEventListener('resize', again);
      if (window.visualViewport) window.visualViewport.addEventListener('resize', again);
      // A new density without a new size: a window taken to another screen.
      const watch = function() {
        const query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
        query.addEventListener('change', function() { watch(); again(); }, {once: true});
      };
      watch();
      PageFit.fit();
    },
    fit: function() {
      if (!Page.desktop) return;
      const root = document.documentElement;
      const inset = PageTouch.inset(root.clientWidth, root.clientHeight);
      const width = Math.max(1, root.clientWidth - inset[0] - inset[2]);
      const height = Math.max(1, root.clientHeight - inset[1] - inset[3]);
      const need = PageFit.need;
      const scale = Math.min(1, need[0] ? width / need[0] : 1, need[1] ? height / need[1] : 1);
      Page.scale = scale;
      Page.origin = [inset[0], inset[1]];
      PageFit.size = [Math.floor(width / scale), Math.floor(height / scale)];
      const s = Page.desktop.style;
      s.left = inset[0] + 'px';
      s.top = inset[1] + 'px';
      s.width = PageFit.size[0] + 'px';
      s.height = PageFit.size[1] + 'px';
      s.transform = scale === 1 ? '' : 'scale(' + scale + ')';
      const told = PageFit.size.join('x') + '@' + PageFit.ratio();
      if (told === PageFit.told) return;
      PageFit.told = told;
      Page.push([PageEvent.Refit, 0, 0, 0, 0, 0, 0, 0]);
    },
    ratio: function() {
      return (typeof window !== 'undefined' && window.devicePixelRatio ? window.devicePixelRatio : 1) * Page.scale;
    }
  },

  galdrix_device_ratio__deps: ['$PageFit'],
  galdrix_device_ratio: function() { return PageFit.ratio(); },

  galdrix_viewport__deps: ['$PageFit'],
  galdrix_viewport: function(w, h) {
    HEAP32[w >> 2] = PageFit.size[0];
    HEAP32[h >> 2] = PageFit.size[1];
  },

  galdrix_desktop_fit__deps: ['$PageFit'],
  galdrix_desktop_fit: function(width, height) {
    PageFit.need = [width, height];
    PageFit.fit();
  }
});
