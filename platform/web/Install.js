// Registers the page's service worker (sw.js, beside the page), which keeps
// the page's files for a load without the network. Only over http(s), after
// the page has loaded so it never holds back the first frame; the game never
// needs it, so a refusal is a line on the console and nothing more.
'use strict';
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sw.js').catch(error => {
      console.warn(`Galdrix: the page will not be kept for offline play (${error})`);
    });
  });
}
