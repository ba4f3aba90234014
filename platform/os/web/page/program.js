// The program's start and end: its data checked and made read-only, a start
// that fails said, its messages, the end that offers another game.
(function (page) {
  'use strict';
  var $ = page.$, say = page.say;
  var lastSaid = '';  // the program's last line on stderr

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
      page.askToKeep();
    }, 0);
  };

  // A page that cannot start (its data file missing or cut short, the
  // program and its code of different builds) says so, instead of showing a
  // blank game: whatever is thrown or rejected before the first frame; after
  // it, the game has stopped. A game that plays throws nothing.
  var started = false;
  function failedToStart(what) {
    if (page.ended) return;
    showEnded();
    if (started) say('The game stopped: ' + what + '. Reload the page.');
    else say('The game could not start: ' + what + '. Reload the page; if it stays so, the files on the server are ' +
             'incomplete or of different versions.');
  }
  // SDL (and the page, at a tap) resumes the sound without waiting for the
  // answer: a resume overtaken by the game's end (which closes the sound)
  // is refused, and that is no failure of the page's.
  if (typeof AudioContext !== 'undefined') {
    var resume = AudioContext.prototype.resume;
    AudioContext.prototype.resume = function () {
      var pending = resume.apply(this, arguments);
      pending.catch(function () {});
      return pending;
    };
  }
  window.addEventListener('error', function (e) { failedToStart(String(e.message || e.error || 'an error')); });
  window.addEventListener('unhandledrejection', function (e) {
    failedToStart(String((e.reason && e.reason.message) || e.reason || 'an error'));
  });

  function showEnded() {
    page.ended = true;
    document.documentElement.classList.add('ended');
    $('hint').hidden = true;
    $('ended').hidden = false;
  }

  // The program's messages go to the console, as to a terminal; the last
  // one is also shown when the program ends with a failure, since a player
  // does not look at the console.
  Module.printErr = function (text) {
    console.warn(text);
    // The player knows the replay by its file's name, not the page's copy.
    lastSaid = text.split(page.kReplayFile).join(page.replayName);
    if (lastSaid.indexOf(kUnfinishedNotice) >= 0) unfinishedNotice = lastSaid;
  };
  // A replay of an unfinished game ends well, and says what it was.
  var kUnfinishedNotice = 'an unfinished recording, played as far as it goes';
  var unfinishedNotice = '';

  Module.onExit = function (status) {
    showEnded();
    if ($('status').textContent === page.kReplayLine || $('status').textContent === page.kReplayTouchLine) say('');
    page.keepSettings();
    if (status !== 0) say(lastSaid !== '' ? lastSaid : 'The game ended with status ' + status + '.');
    else if (unfinishedNotice !== '') say(unfinishedNotice);
  };
  Module.onAbort = function (what) {
    showEnded();
    say('The game stopped: ' + what);
  };
})(kururiraPage);
