// The set-up that joins the subjects: every listener of the page.
(function (page) {
  'use strict';
  var $ = page.$, say = page.say;

  function setUp() {
    Module.canvas = $('canvas');
    if (navigator.maxTouchPoints > 0 || (window.matchMedia && matchMedia('(pointer: coarse)').matches)) page.becomeTouch();
    document.addEventListener('touchstart', page.becomeTouch, { capture: true, passive: true });
    document.addEventListener('touchend', page.startSound, true);
    document.addEventListener('pointerup', page.startSound, true);
    // A touch event the browser will not let be cancelled (a touchcancel, a
    // move while it scrolls) is not cancelled: asked to, Chromium logs an
    // error. First of all listeners, SDL's and ours.
    ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function (type) {
      window.addEventListener(type, function (e) {
        if (!e.cancelable) e.preventDefault = function () {};
      }, { capture: true, passive: true });
    });
    // No long-press menu, no page gesture: the game has the whole page.
    document.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
    document.addEventListener('dblclick', function (e) { e.preventDefault(); });
    $('stage').addEventListener('click', function () { if (page.ended && page.touch) page.playAgain(); });
    page.padButton('raise', function () { page.rightButton('mousedown'); }, function () { page.rightButton('mouseup'); });
    page.padButton('pause', page.pauseKey);
    // The viewer's, by its keys: pause, the speed, from chain to chain.
    [['vpause', ' ', 'Space'], ['vslower', '[', 'BracketLeft'], ['vfaster', ']', 'BracketRight'],
      ['vprev', 'PageUp', 'PageUp'], ['vnext', 'PageDown', 'PageDown']].forEach(function (b) {
      page.padButton(b[0], function () { page.typeKey(b[1], b[2]); });
    });
    // How to play (F1's card), the mute, the game so far, the end of a
    // replay: each a key's, for a finger.
    // The speed choice shows the game's own, and a new one deals the next.
    var speed = $('speed');
    if (page.speedAsked !== null) {
      if (!Array.prototype.some.call(speed.options, function (o) { return o.value === page.speedAsked; }))
        speed.add(new Option('Speed ' + page.speedAsked, page.speedAsked));
      speed.value = page.speedAsked;
    }
    speed.addEventListener('change', function () { page.playAtSpeed(speed.value); });
    [['help', function () { page.typeKey('F1', 'F1'); }], ['mute', function () { page.typeKey('m', 'KeyM'); }],
      ['save', page.downloadRecording], ['endreplay', function () { page.typeKey('Backspace', 'Backspace'); }],
      ['playon', function () { page.typeKey('t', 'KeyT'); }], ['watch', page.watchNewest],
      ['daily', page.playTheDay], ['copy', page.copyResult], ['share', page.shareResult],
      ['send', page.sendDayGame], ['table', page.showTableForm], ['result-table', page.showTableForm],
      ['table-save', page.saveTableForm]
    ].forEach(function (b) {
      $(b[0]).addEventListener('click', function (e) {
        e.preventDefault();
        page.startSound();
        b[1]();
        $('canvas').focus({ preventScroll: true });
      });
    });
    page.keepForOffline();
    page.greetOtherTabs();
    window.addEventListener('keydown', page.onKey, true);
    window.addEventListener('keyup', page.onKey, true);
    window.addEventListener('keypress', page.onKey, true);
    window.addEventListener('mousedown', function () { $('hint').hidden = true; }, true);
    window.addEventListener('resize', page.fit);
    document.addEventListener('fullscreenchange', page.followFullscreen);
    window.addEventListener('pagehide', page.keepSettings);
    document.addEventListener('visibilitychange', page.keepSettings);
    setInterval(page.keepSettings, 1000);
    $('fullscreen').addEventListener('click', function (e) { e.target.blur(); page.toggleFullscreen(); });
    page.showKeptGames();
    $('kept').addEventListener('change', function (e) {
      if (e.target.value !== '') page.playKept(e.target.value);
      e.target.blur();
    });
    $('open').addEventListener('change', function (e) {
      if (e.target.files.length > 0) page.playReplay(e.target.files[0]);
      e.target.blur();
    });
    document.addEventListener('dragover', function (e) { e.preventDefault(); });
    document.addEventListener('drop', function (e) {
      e.preventDefault();
      if (e.dataTransfer.files.length > 0) page.playReplay(e.dataTransfer.files[0]);
    });
    page.fit();
  }

  if (typeof document !== 'undefined') setUp();
})(kururiraPage);
