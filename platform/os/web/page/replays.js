// Replays: every game is recorded (each a recording of its own, kept as it
// ends: page/kept.js), and R hands the recording so far to the player as a
// download; a replay file dropped on the page (or chosen) is played back
// after a reload.
(function (page) {
  'use strict';
  var $ = page.$, say = page.say;
  var stored = page.stored, store = page.store;
  var kReplayKey = 'kururira/replay';  // a dropped replay, across the reload
  var kReplayNameKey = 'kururira/replay-name';  // its file's name, for messages
  var kUnfinished = '.part-';  // in the name of a recording of a game that did not end
  var kMaxReplayBytes = 4 << 20;       // what the browser's session storage holds
  // The game being recorded (its working file), or the one kept last, as
  // the program said.
  var recording = null;
  // The viewer's keys, as the page's one list says them (index.html); a
  // finger's page, where they would push the game aside, says what a
  // finger does instead.
  var kReplayLine = document.getElementById('replay-keys').textContent.replace(/\s+/g, ' ').trim();
  var kReplayTouchLine = 'Replay: the pad pauses, speeds and skips chains; a tap on the bar seeks.';
  function replayLine() { return page.touch ? kReplayTouchLine : kReplayLine; }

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
  // The day's game: ?daily (today's, UTC) or ?daily=YYYY-MM-DD (a past
  // day's again), the program's --daily.
  var asked = typeof location !== 'undefined' ? new URLSearchParams(location.search) : new URLSearchParams();
  var daily = asked.get('daily');
  // A game begun faster: ?speed=N, the program's --speed N (which says
  // what N may be).
  var speed = asked.get('speed');
  if (replay !== null) {
    store('sessionStorage', kReplayKey, null);
    store('sessionStorage', kReplayNameKey, null);
    Module.arguments = ['--replay', kReplayFile];
  } else {
    Module.arguments = daily !== null ? ['--daily'].concat(daily !== '' ? [daily] : [])
      : speed !== null ? ['--speed', speed] : [];
  }

  // The page anew: the day's game, or (playing again) a game as any, as
  // the desktop deals the games after the day's.
  function playTheDay() { location.search = '?daily'; }
  // The speed choice beside the buttons: a new game at that level (1: as any).
  function playAtSpeed(level) { location.search = +level > 1 ? '?speed=' + level : ''; }
  function playAgain() {
    if (daily === null) return location.reload();
    var url = new URL(location.href);
    url.searchParams.delete('daily');
    location.href = url.href;
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (replay !== null) {
      FS.mkdir('/replays');
      FS.writeFile(kReplayFile, stringToBytes(replay));
      document.documentElement.classList.add('replaying');
      say(replayLine());
    }
  });

  // Replays out: the recording so far of the game being played (written
  // into its working file until the game ends, every frame flushed), or the
  // game that ended.
  function recordingAt(path) { recording = path; }
  function recordingFile() {
    try {
      return recording !== null && FS.analyzePath(recording).exists ? recording : null;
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
      (path.indexOf(kUnfinished) >= 0 ? kUnfinished + 'unfinished' : '') + '.replay';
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
      page.keepSettings();
      location.reload();
    };
    reader.onerror = function () { say('"' + file.name + '" cannot be read.'); };
    reader.readAsArrayBuffer(file);
  }

  // The day's game ended: its line (the program's, as the desktop prints
  // it), to copy, or to share where the system has a share sheet.
  var dayLine = '';
  function dayResult(line) {
    dayLine = line;
    $('result-line').textContent = line;
    $('share').hidden = !navigator.share;
    page.offerSend();
    $('result').hidden = false;
  }
  function copyResult() {
    var copied = navigator.clipboard ? navigator.clipboard.writeText(dayLine) : Promise.reject(new Error('no clipboard'));
    copied.then(function () { say('The result is copied.'); },
      function () { say('The browser did not let the page copy it: select the line to copy it.'); });
  }
  function shareResult() {
    navigator.share({ text: dayLine }).catch(function () {});  // the player closed the sheet
  }

  // W at the question: the game that ended, played back after a reload.
  function watchGame(path) {
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      return say('The game that ended is not here to watch: ' + e);
    }
    playReplay(new File([bytes], path.slice(path.lastIndexOf('/') + 1)));
  }

  page.dayResult = dayResult;
  page.watchGame = watchGame;
  page.copyResult = copyResult;
  page.shareResult = shareResult;
  page.downloadRecording = downloadRecording;
  page.playTheDay = playTheDay;
  page.playAgain = playAgain;
  page.recordingFile = recordingFile;
  // A recording that begins while a replay plays is the game the player took
  // over (Play on from here): the page is a game's again.
  page.recordingBegan = function (path) {
    recordingAt(path);
    var root = document.documentElement;
    if (!root.classList.contains('replaying')) return;
    root.classList.remove('replaying', 'replay-end');
    say('Playing on from here: this game is kept as one of its own.');
  };
  page.recordingAt = recordingAt;
  page.recordingFile = recordingFile;
  page.bytesToString = bytesToString;
  page.stringToBytes = stringToBytes;
  page.playReplay = playReplay;
  page.playAtSpeed = playAtSpeed;
  page.speedAsked = speed;
  page.kReplayLine = kReplayLine;
  page.kReplayTouchLine = kReplayTouchLine;
  page.kReplayFile = kReplayFile;
  page.replayName = replayName;
})(kururiraPage);
