// The page's side of the program, run before it starts: what a desktop gives
// a program and a browser does not, one subject a file (platform/os/web/page/),
// in this order: this file's shared helpers and state, the settings kept in
// the browser's storage, the replays out and in, the picture fitted to the
// page, the touch screen's controls, the page's own keys, the program's start
// and end, offline play, other tabs, and the set-up that joins them. Each
// file is a function of the one object they share, kururiraPage.
var kururiraPage = {
  ended: false,  // the game has ended (or could not start): the page offers another
  touch: false,  // played by touch: the pad's buttons, taps said for clicks
};
(function (page) {
  'use strict';
  page.$ = function (id) { return document.getElementById(id); };

  page.say = function (text) {
    var status = page.$('status');
    if (status) status.textContent = text;
  };

  // Storage: localStorage may be refused (private windows, a full quota);
  // the game then plays with its settings unkept, as with no home folder.
  function stored(store, key) {
    try { return window[store].getItem(key); } catch (e) { return null; }
  }
  function store(where, key, value) {
    try {
      if (value === null) window[where].removeItem(key); else window[where].setItem(key, value);
      return true;
    } catch (e) {
      return false;
    }
  }

  page.stored = stored;
  page.store = store;
})(kururiraPage);
