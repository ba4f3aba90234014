// The page's side of the program, run before it starts: what a desktop gives
// a program and a browser does not. The settings file is kept in the
// browser's storage; every game is recorded, and R hands the recording so
// far to the player as a download; a replay file dropped on the page (or
// chosen) is played back after a reload; the canvas is scaled to fit (held
// upright, showing the well and the score large); the browser's own keys and
// gestures are kept from scrolling, zooming or leaving; touch screens get a
// raise and a pause button; the page's files are kept for play offline; the
// end of the game offers another.
(function () {
  'use strict';
  var kWidth = kPicture.kScreenWidth, kHeight = kPicture.kScreenHeight;  // the game's picture
  // Left of the well's frame, the picture holds only background.
  var kCropLeft = kPicture.kWellLeft - kPicture.kBorderWidth;
  var kSettingsFolder = '/settings/kururira';
  var kSettingsFile = kSettingsFolder + '/settings';
  var kSettingsKey = 'kururira/settings';
  var kReplayKey = 'kururira/replay';  // a dropped replay, across the reload
  var kReplayNameKey = 'kururira/replay-name';  // its file's name, for messages
  var kUnfinished = '.part-';  // in the name of a recording of a game that did not end
  var kMaxReplayBytes = 4 << 20;       // what the browser's session storage holds
  var kRecording = '/recordings/game.replay';
  var ended = false;
  var keptSettings = null;
  // The program's defaults, as its file says them: what a tab that found
  // nothing stored started from.
  var kDefaultSettings = 'volume=100\nmuted=0\nscale=0\nfullscreen=0\nhelp_seen=\n';
  var lastSaid = '';  // the program's last line on stderr
  var kReplayLine = 'Playing back the replay: Backspace (or End replay) ends it.';

  function $(id) { return document.getElementById(id); }

  function say(text) {
    var status = $('status');
    if (status) status.textContent = text;
  }

  // ------------------------------------------------------------------------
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

  // Settings as "name=value" lines: read into a table, written in the order
  // they came, comments kept, anything else (a damaged store) dropped.
  function settingsTable(text) {
    var table = { lines: [], values: {} };
    (text || '').split('\n').forEach(function (line) {
      line = line.replace(/\r$/, '');
      var eq = line.indexOf('=');
      if (/^# [ -~]*$/.test(line)) {
        table.lines.push(line);
      } else if (/^[a-z_]{1,20}=[a-z0-9,]{0,40}$/.test(line)) {
        var name = line.slice(0, eq);
        if (!(name in table.values)) table.lines.push({ name: name });
        table.values[name] = line.slice(eq + 1);
      }
    });
    return table;
  }
  function settingsText(table) {
    return table.lines.map(function (l) {
      return typeof l === 'string' ? l : l.name + '=' + table.values[l.name];
    }).join('\n') + '\n';
  }

  // Several tabs may change settings at once: each stores only the settings
  // it changed itself since it last stored, over what the others stored
  // meanwhile. The stored text is replaced whole, so it is never torn.
  var settingsRefused = false;
  function keepSettings() {
    var text;
    try { text = FS.readFile(kSettingsFile, { encoding: 'utf8' }); } catch (e) { return; }
    if (text === keptSettings) return;
    var mine = settingsTable(text), before = settingsTable(keptSettings !== null ? keptSettings : kDefaultSettings);
    var others = settingsTable(stored('localStorage', kSettingsKey));
    // The program's own file, with the others' values for what this tab
    // left as it was, and any setting only they know.
    var merged = { lines: mine.lines.slice(), values: {} };
    Object.keys(mine.values).forEach(function (name) {
      var changed = mine.values[name] !== before.values[name];
      merged.values[name] = changed || !(name in others.values) ? mine.values[name] : others.values[name];
    });
    others.lines.forEach(function (l) {
      if (typeof l === 'string' || l.name in merged.values) return;
      merged.lines.push(l);
      merged.values[l.name] = others.values[l.name];
    });
    if (store('localStorage', kSettingsKey, settingsText(merged))) {
      keptSettings = text;
    } else if (!settingsRefused) {
      settingsRefused = true;
      say('The browser refused to keep the settings (its storage is full or off): they will not be kept.');
    }
  }

  // Bytes to a string of one character per byte and back: the session
  // storage keeps strings, a replay is bytes.
  function bytesToString(bytes) {
    var out = '';
    for (var i = 0; i < bytes.length; i += 8192)
      out += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return out;
  }
  function stringToBytes(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
    return bytes;
  }

  // The command line is read before anything runs; the files it names are
  // made once the file system is there.
  var replay = stored('sessionStorage', kReplayKey);
  var replayName = stored('sessionStorage', kReplayNameKey) || 'the replay';
  // An unfinished game's recording keeps that in its name, so the game plays
  // it as far as it goes instead of refusing it as cut short.
  var kReplayFile = '/replays/dropped' + (replayName.indexOf(kUnfinished) >= 0 ? '.part-page' : '') + '.replay';
  if (replay !== null) {
    store('sessionStorage', kReplayKey, null);
    store('sessionStorage', kReplayNameKey, null);
    Module.arguments = ['--replay', kReplayFile];
  } else {
    Module.arguments = ['--record', kRecording];
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The settings folder private to the player, as the game expects of one.
    ENV.XDG_CONFIG_HOME = '/settings';
    FS.mkdir('/settings', 448);
    FS.mkdir(kSettingsFolder, 448);
    keptSettings = stored('localStorage', kSettingsKey);
    if (keptSettings !== null) FS.writeFile(kSettingsFile, keptSettings);
    FS.mkdir('/recordings');
    if (replay !== null) {
      FS.mkdir('/replays');
      FS.writeFile(kReplayFile, stringToBytes(replay));
      document.documentElement.classList.add('replaying');
      say(kReplayLine);
    }
  });

  // ------------------------------------------------------------------------
  // Replays out: the recording so far (written beside its name until the
  // game ends, every frame flushed), or the finished one.
  function recordingFile() {
    try {
      if (FS.analyzePath(kRecording).exists) return kRecording;
      var parts = FS.readdir('/recordings').filter(function (n) { return n.indexOf('game.replay.part-') === 0; });
      return parts.length > 0 ? '/recordings/' + parts[0] : null;
    } catch (e) {
      return null;
    }
  }

  function downloadRecording() {
    var path = recordingFile();
    if (path === null) {
      say('Nothing is being recorded: a replay being played back is not recorded again.');
      return;
    }
    var blob = new Blob([FS.readFile(path)], { type: 'application/octet-stream' });
    var link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    // The game so far is an unfinished game's recording, and says so.
    link.download = 'kururira-' + new Date().toISOString().replace(/[:.]/g, '-').slice(0, 19) +
      (path === kRecording ? '' : kUnfinished + 'unfinished') + '.replay';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
    say('The game so far is saved as ' + link.download + '.');
  }

  // Replays in: kept in the session across a reload, which starts the
  // program afresh with it.
  function playReplay(file) {
    if (file.size > kMaxReplayBytes) {
      say('"' + file.name + '" is too large to be a replay this page can play (' +
          (file.size / 1048576).toFixed(1) + ' MB; at most 4 MB).');
      return;
    }
    var reader = new FileReader();
    reader.onload = function () {
      if (!store('sessionStorage', kReplayKey, bytesToString(new Uint8Array(reader.result)))) {
        say('The browser refused to keep the replay for the page (its storage is full or off).');
        return;
      }
      store('sessionStorage', kReplayNameKey, '"' + file.name + '"');
      keepSettings();
      location.reload();
    };
    reader.onerror = function () { say('"' + file.name + '" cannot be read.'); };
    reader.readAsArrayBuffer(file);
  }

  // ------------------------------------------------------------------------
  // The picture. Held upright on a narrow screen, the background left of the
  // well is left out when that shows the panels larger. With a mouse the
  // scale is a whole number of device pixels per picture pixel, so every
  // pixel of the art is the same size; on a touch screen, where a finger
  // needs the panels as large as they go, it is what fits. Either way it is
  // drawn with nearest sampling whenever a picture pixel covers a device
  // pixel or more, so panels are never blurred.
  function fit() {
    var stage = $('stage'), view = $('view'), canvas = $('canvas');
    if (!stage || !view || !canvas) return;
    var w = stage.clientWidth, h = stage.clientHeight;
    var dpr = window.devicePixelRatio || 1;
    var whole = Math.min(w / kWidth, h / kHeight);
    var cropped = Math.min(w / (kWidth - kCropLeft), h / kHeight);
    var crop = cropped > whole * 1.05 ? kCropLeft : 0;
    var k = crop ? cropped : whole;
    var device = Math.floor(k * dpr);
    if (device >= 1 && !touch) k = device / dpr;
    view.style.width = Math.max(1, Math.floor((kWidth - crop) * k)) + 'px';
    view.style.height = Math.max(1, Math.floor(kHeight * k)) + 'px';
    canvas.style.left = -Math.round(crop * k) + 'px';
    canvas.style.width = Math.max(1, Math.round(kWidth * k)) + 'px';
    canvas.style.height = Math.max(1, Math.round(kHeight * k)) + 'px';
    canvas.style.imageRendering = k * dpr >= 1 ? 'pixelated' : 'auto';
  }

  // ------------------------------------------------------------------------
  // Touch screens: the hint and the end say taps, and two buttons a thumb
  // reaches do what the raise key (held) and the pause key do, by the doors
  // the desktop has for them: the right mouse button and P.
  var touch = false;
  function becomeTouch() {
    if (touch) return;
    touch = true;
    document.documentElement.classList.add('touch');
    $('hint').textContent = 'Tap or press a key to start the sound';
    $('ended').textContent = 'Game ended - tap or press Enter to play again';
    fit();
  }

  function startSound() {
    var hint = $('hint');
    if (hint) hint.hidden = true;
    // touchstart is no user activation to the browser; the end of a touch is.
    var sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }

  function rightButton(type) {
    var canvas = $('canvas'), r = canvas.getBoundingClientRect();
    canvas.dispatchEvent(new MouseEvent(type, { bubbles: true, cancelable: true, button: 2,
      buttons: type === 'mousedown' ? 2 : 0, clientX: r.right - 4, clientY: r.top + 4 }));
  }

  // A key typed for the game, as the desktop's keyboard would.
  function typeKey(key, code) {
    ['keydown', 'keyup'].forEach(function (type) {
      window.dispatchEvent(new KeyboardEvent(type, { bubbles: true, cancelable: true, key: key, code: code }));
    });
  }
  function pauseKey() { typeKey('p', 'KeyP'); }

  // A control of the pad: held (raise) or pressed (pause); the canvas keeps
  // the focus, so keys go on reaching the game.
  function padButton(id, down, up) {
    var button = $(id);
    var held = false;
    button.addEventListener('pointerdown', function (e) {
      e.preventDefault();
      if (held) return;
      held = true;
      if (button.setPointerCapture) button.setPointerCapture(e.pointerId);
      startSound();
      down();
    });
    var release = function () {
      if (!held) return;
      held = false;
      if (up) up();
      $('canvas').focus({ preventScroll: true });
    };
    button.addEventListener('pointerup', release);
    button.addEventListener('pointercancel', release);
    button.addEventListener('lostpointercapture', release);
    button.addEventListener('click', function (e) { e.preventDefault(); });
  }

  // The picture alone with a mouse; on a touch screen the whole page, so
  // the pad and the way back stay on the screen.
  function toggleFullscreen() {
    var target = touch ? document.documentElement : $('stage');
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (target.requestFullscreen) {
      target.requestFullscreen().catch(function () { say('The browser refused fullscreen.'); });
    }
  }
  function followFullscreen() {
    $('fullscreen').textContent = document.fullscreenElement ? 'Leave fullscreen' : 'Fullscreen';
    fit();
  }

  // Before SDL's own listeners (they are on the window too, added later,
  // and not for the capture phase): the page's keys stop here.
  function onKey(e) {
    var hint = $('hint');
    if (hint) hint.hidden = true;  // this key starts the sound (SDL resumes it)
    if (e.target && (e.target.tagName === 'INPUT' || e.target.tagName === 'BUTTON') && e.key !== 'F11') return;
    if (ended) {
      if (e.key === 'Enter') location.reload();
      else if (e.key === 'r' || e.key === 'R') downloadRecording();
      e.preventDefault();
      e.stopImmediatePropagation();
      return;
    }
    var page = false;
    if (e.key === 'F11' || (e.altKey && e.key === 'Enter')) {
      if (e.type === 'keydown' && !e.repeat) toggleFullscreen();
      page = true;
    } else if ((e.key === 'r' || e.key === 'R') && !e.ctrlKey && !e.metaKey && !e.altKey) {
      if (e.type === 'keydown' && !e.repeat) downloadRecording();
      page = true;
    }
    if (page) {
      e.preventDefault();
      e.stopImmediatePropagation();
    } else if (e.key === ' ' || e.key === 'F1') {
      e.preventDefault();  // the page does not scroll, nor the browser show its own help
    }
  }

  // The packed data arrives writable by anyone, which the game rightly
  // refuses to read from: it is the page's own, made read-only here.
  function protect(folder) {
    FS.chmod(folder, 493);
    FS.readdir(folder).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var at = folder + '/' + name;
      if (FS.isDir(FS.stat(at).mode)) protect(at); else FS.chmod(at, 420);
    });
  }
  // A data file cut short on its way: its loader lays out whatever came,
  // leaving files short or empty. index.html notes the size it was packed
  // with (packedDataSize), the loader how much came.
  var kDataFile = 'kururira.data';
  function dataCutShort() {
    var download = Module.dataFileDownloads && Module.dataFileDownloads[kDataFile];
    var packed = Module.packedDataSize || 0;
    if (download && packed > 0 && download.loaded < packed) return download.loaded + ' of ' + packed + ' bytes';
    var empty = null;
    ['/dat/pictures', '/dat/sounds', '/fonts'].forEach(function (folder) {
      FS.readdir(folder).forEach(function (name) {
        if (empty === null && name !== '.' && name !== '..' && FS.stat(folder + '/' + name).size === 0) empty = name;
      });
    });
    return empty === null ? '' : empty + ' came empty';
  }

  Module.onRuntimeInitialized = function () {
    var cut = dataCutShort();
    if (cut !== '') {
      failedToStart(kDataFile + ' is cut short (' + cut + ')');
      throw new Error(kDataFile + ' is cut short');  // main() does not run on half its data
    }
    protect('/dat');
    protect('/fonts');
    // main() runs next, up to its first wait: then the first frame is drawn,
    // and what fails before it is a failure to start.
    setTimeout(function () {
      started = true;
      askToKeep();
    }, 0);
  };

  // A page that cannot start (its data file missing or cut short, the
  // program and its code of different builds) says so, instead of showing a
  // blank game: whatever is thrown or rejected before the first frame; after
  // it, the game has stopped. A game that plays throws nothing.
  var started = false;
  function failedToStart(what) {
    if (ended) return;
    showEnded();
    if (started) say('The game stopped: ' + what + '. Reload the page.');
    else say('The game could not start: ' + what + '. Reload the page; if it stays so, the files on the server are ' +
             'incomplete or of different versions.');
  }
  window.addEventListener('error', function (e) { failedToStart(String(e.message || e.error || 'an error')); });
  window.addEventListener('unhandledrejection', function (e) {
    failedToStart(String((e.reason && e.reason.message) || e.reason || 'an error'));
  });

  function showEnded() {
    ended = true;
    document.documentElement.classList.add('ended');
    $('hint').hidden = true;
    $('ended').hidden = false;
  }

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

  // The program's messages go to the console, as to a terminal; the last
  // one is also shown when the program ends with a failure, since a player
  // does not look at the console.
  Module.printErr = function (text) {
    console.warn(text);
    // The player knows the replay by its file's name, not the page's copy.
    lastSaid = text.split(kReplayFile).join(replayName);
    if (lastSaid.indexOf(kUnfinishedNotice) >= 0) unfinishedNotice = lastSaid;
  };
  // A replay of an unfinished game ends well, and says what it was.
  var kUnfinishedNotice = 'an unfinished recording, played as far as it goes';
  var unfinishedNotice = '';

  Module.onExit = function (status) {
    showEnded();
    if ($('status').textContent === kReplayLine) say('');
    keepSettings();
    if (status !== 0) say(lastSaid !== '' ? lastSaid : 'The game ended with status ' + status + '.');
    else if (unfinishedNotice !== '') say(unfinishedNotice);
  };
  Module.onAbort = function (what) {
    showEnded();
    say('The game stopped: ' + what);
  };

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

  function setUp() {
    Module.canvas = $('canvas');
    if (navigator.maxTouchPoints > 0 || (window.matchMedia && matchMedia('(pointer: coarse)').matches)) becomeTouch();
    document.addEventListener('touchstart', becomeTouch, { capture: true, passive: true });
    document.addEventListener('touchend', startSound, true);
    document.addEventListener('pointerup', startSound, true);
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
    $('stage').addEventListener('click', function () { if (ended && touch) location.reload(); });
    padButton('raise', function () { rightButton('mousedown'); }, function () { rightButton('mouseup'); });
    padButton('pause', pauseKey);
    // How to play (F1's card), the mute, the game so far, the end of a
    // replay: each a key's, for a finger.
    [['help', function () { typeKey('F1', 'F1'); }], ['mute', function () { typeKey('m', 'KeyM'); }],
      ['save', downloadRecording], ['endreplay', function () { typeKey('Backspace', 'Backspace'); }]
    ].forEach(function (b) {
      $(b[0]).addEventListener('click', function (e) {
        e.preventDefault();
        startSound();
        b[1]();
        $('canvas').focus({ preventScroll: true });
      });
    });
    keepForOffline();
    greetOtherTabs();
    window.addEventListener('keydown', onKey, true);
    window.addEventListener('keyup', onKey, true);
    window.addEventListener('keypress', onKey, true);
    window.addEventListener('mousedown', function () { $('hint').hidden = true; }, true);
    window.addEventListener('resize', fit);
    document.addEventListener('fullscreenchange', followFullscreen);
    window.addEventListener('pagehide', keepSettings);
    document.addEventListener('visibilitychange', keepSettings);
    setInterval(keepSettings, 1000);
    $('fullscreen').addEventListener('click', function (e) { e.target.blur(); toggleFullscreen(); });
    $('open').addEventListener('change', function (e) {
      if (e.target.files.length > 0) playReplay(e.target.files[0]);
      e.target.blur();
    });
    document.addEventListener('dragover', function (e) { e.preventDefault(); });
    document.addEventListener('drop', function (e) {
      e.preventDefault();
      if (e.dataTransfer.files.length > 0) playReplay(e.dataTransfer.files[0]);
    });
    fit();
  }

  if (typeof document !== 'undefined') setUp();
})();
