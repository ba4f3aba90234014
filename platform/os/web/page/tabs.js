// Other tabs with the game.
(function (page) {
  'use strict';
  var $ = page.$, say = page.say;

  // Another tab with the game: each plays a game of its own (and keeps the
  // settings it last changed); both say so while both are open.
  var kOtherTab = 'The game is open in another tab too: each tab plays a game of its own.';
  function greetOtherTabs() {
    if (typeof BroadcastChannel === 'undefined') return;
    var channel = new BroadcastChannel('kururira');
    var self = Math.random().toString(36).slice(2) + Date.now().toString(36);
    var others = {};
    channel.onmessage = function (e) {
      var m = e.data || {};
      if (typeof m.tab !== 'string') return;
      if (m.kind === 'opened') channel.postMessage({ kind: 'here', tab: self });
      if (m.kind === 'opened' || m.kind === 'here') {
        others[m.tab] = true;
        say(kOtherTab);
      } else if (m.kind === 'closed') {
        delete others[m.tab];
        if (Object.keys(others).length === 0 && $('status').textContent === kOtherTab) say('');
      }
    };
    channel.postMessage({ kind: 'opened', tab: self });
    window.addEventListener('pagehide', function () { channel.postMessage({ kind: 'closed', tab: self }); });
    window.addEventListener('pageshow', function (e) {
      if (e.persisted) channel.postMessage({ kind: 'opened', tab: self });  // back from the history
    });
  }

  page.greetOtherTabs = greetOtherTabs;
})(kururiraPage);
