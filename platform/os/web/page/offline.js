// Offline play, by a service worker.
(function (page) {
  'use strict';
  var $ = page.$, say = page.say;

  // Offline play: the page's files kept by a service worker, where the
  // browser has them (not for a page opened as a file: it then plays online
  // as before). A worker that cannot be had, or files that cannot be kept (a
  // file missing on the server, a full store), are said once; a server that
  // already has another build's files is no failure: the copy kept before
  // stays until the new build's worker keeps its own.
  var saidNoOffline = false;
  function sayNoOffline(why) {
    if (saidNoOffline) return;
    saidNoOffline = true;
    console.warn('kururira: not kept for offline play: ' + why);
    say('The game cannot be kept for offline play here (' + why + '): it plays while online.');
  }
  function keepForOffline() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    navigator.serviceWorker.addEventListener('message', function (e) {
      if (e.data && e.data.kind === 'kept' && !e.data.kept && !e.data.otherBuild) sayNoOffline(e.data.why);
    });
    // A new build's worker takes over while the page runs: it keeps its files.
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      var worker = navigator.serviceWorker.controller;
      if (askedToKeep && worker) worker.postMessage('keep');
    });
    navigator.serviceWorker.register('sw.js').catch(function (e) { sayNoOffline(String((e && e.message) || e)); });
  }
  // Asked once the game shows its first frame, so that keeping the files
  // never races the page's own first load; every visit asks, so a copy that
  // was cleared is filled again.
  var askedToKeep = false;
  function askToKeep() {
    if (!('serviceWorker' in navigator) || !/^https?:$/.test(location.protocol)) return;
    askedToKeep = true;
    navigator.serviceWorker.ready.then(function (registration) {
      if (registration.active) registration.active.postMessage('keep');
    });
  }

  page.keepForOffline = keepForOffline;
  page.askToKeep = askToKeep;
})(kururiraPage);
