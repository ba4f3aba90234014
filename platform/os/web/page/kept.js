// The kept games: each game played on the page is kept, when it ends (the
// program says so: keepGame), in the browser's storage (IndexedDB), the
// newest few; the list beside the buttons plays one again, the newest first.
(function (page) {
  'use strict';
  var $ = page.$, say = page.say;
  var kDatabase = 'kururira', kStore = 'games';
  var kKeptGames = 20;            // the newest this many
  var kKeptBytes = 20 << 20;      // and within this much

  function open(then) {
    if (!window.indexedDB) return;
    var request;
    try {
      request = indexedDB.open(kDatabase, 1);
    } catch (e) {
      return;  // storage off (a private window in some browsers)
    }
    request.onupgradeneeded = function () { request.result.createObjectStore(kStore, { keyPath: 'name' }); };
    request.onsuccess = function () { then(request.result); };
    request.onerror = function () {};
  }

  // A kept game's name: when its page loaded, and its place among the
  // games of tabs loaded in the same second ("-2" on).
  var kName = /^kururira-(\d{4}-\d\d-\d\d)T(\d\d)-(\d\d)-(\d\d)(?:-(\d+))?(\.part-page)?\.replay$/;
  function order(name) {
    var m = kName.exec(name);
    return m ? m[1] + m[2] + m[3] + m[4] + String(m[5] || 1).padStart(4, '0') : name;
  }
  function newestFirst(games) {
    return games.sort(function (a, b) { return order(a.name) < order(b.name) ? 1 : -1; });
  }

  // Games compare with those of their kind: the day's, or begun at one speed.
  function kind(game) {
    return game.playedOn ? 'played on' : game.day ? 'of the day\'s games' : 'from speed ' + (game.speed || 1);
  }

  function describe(game, best, bestOfKind) {
    var s = Math.floor(game.ms / 1000);
    var m = kName.exec(game.name);
    var when = m ? m[1] + ' ' + m[2] + ':' + m[3] + ':' + m[4] + (m[5] ? ' (' + m[5] + ')' : '') : game.name;
    var minutes = game.ms / 60000;
    return when + ' · ' + Math.floor(s / 60) + ':' + String(s % 60).padStart(2, '0') +
      (game.score !== null ? ' · score ' + game.score + ' · speed ' + game.level : game.ended ? '' : ' · unfinished') +
      (game.cleared != null ? ' · ' + game.cleared + ' panels · chain ' + game.chain + ' · group ' + game.group +
        ' · ' + (minutes > 0 ? Math.round(game.swaps / minutes) : 0) + ' swaps a minute' : '') +
      (bestOfKind ? ' · the best score ' + kind(game) : '') +
      (game.day ? ' · the day\'s game ' + game.day + (best ? ', the day\'s best' : '') : '') +
      (game.playedOn ? ' · played on from ' + game.playedOn.from + ' at ' + Math.floor(game.playedOn.ms / 60000) + ':' +
        String(Math.floor(game.playedOn.ms / 1000) % 60).padStart(2, '0')
        : game.speed > 1 ? ' · from speed ' + game.speed : '');
  }

  // The newest first; the oldest beyond the count or the size removed.
  function list(then) {
    open(function (db) {
      var request = db.transaction(kStore, 'readonly').objectStore(kStore).getAll();
      request.onsuccess = function () {
        then(db, newestFirst(request.result));
      };
    });
  }

  // The game that ended last, watched (after a reload).
  function watchNewest() {
    list(function (db, games) {
      if (games.length === 0) return say('No game is kept in this browser yet.');
      page.playReplay(new File([page.stringToBytes(games[0].text)], games[0].name));
    });
  }

  function showList() {
    list(function (db, games) {
      var select = $('kept');
      while (select.options.length > 1) select.remove(1);
      var best = {}, bestOfKind = {};  // of each day's games, of each kind's: the best score
      games.forEach(function (g) {
        if (g.day && g.score !== null && !(best[g.day] >= g.score)) best[g.day] = g.score;
        if (g.score !== null && !(bestOfKind[kind(g)] >= g.score)) bestOfKind[kind(g)] = g.score;
      });
      games.forEach(function (g) {
        var option = document.createElement('option');
        option.value = g.name;
        option.textContent = describe(g, g.day && g.score !== null && best[g.day] === g.score,
                                      g.score > 0 && bestOfKind[kind(g)] === g.score);
        select.appendChild(option);
      });
      select.hidden = games.length === 0;
      // The table's button beside the list, in the row it already takes.
      $('table').hidden = select.hidden;
      // A score listed is the file's own word: the replay checks it.
      select.title = 'Each score is as its recording says, checked when it plays again';
    });
  }

  // A game ended: its recording (at `path`, named by the time the game
  // began), whole, or as far as it went, and what the list shows of it as
  // the program read it (a line of JSON: ms, ended, score, level, day, speed,
  // the figures).
  function keepGame(path, summary) {
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      return;
    }
    page.recordingAt(path);
    var text = page.bytesToString(bytes);
    var began = /(\d{4}-\d\d-\d\d)_(\d\d-\d\d-\d\d)[^\/]*$/.exec(path);
    if (!began) return;
    var stamp = began[1] + 'T' + began[2];
    var game;
    try {
      game = JSON.parse(summary);
    } catch (e) {
      return;
    }
    var suffix = (game.ended ? '' : '.part-page') + '.replay';
    game.text = text;
    open(function (db) {
      var tx = db.transaction(kStore, 'readwrite');
      var store = tx.objectStore(kStore);
      // Another tab loaded in the same second may have kept its game under
      // this name: the first free one, chosen and taken in one transaction,
      // which no other tab's can come between.
      var names = store.getAllKeys();
      names.onsuccess = function () {
        var taken = {};
        names.result.forEach(function (n) { taken[n] = true; });
        for (var n = 1; ; ++n) {
          game.name = 'kururira-' + stamp + (n > 1 ? '-' + n : '') + suffix;
          if (!taken[game.name]) break;
        }
        store.add(game);
        var all = store.getAll();
        all.onsuccess = function () {
          // This game, whatever it holds; then the newest first, each kept
          // while it fits within both limits: one too large goes alone.
          var count = 1, bytesKept = game.text.length;
          newestFirst(all.result).forEach(function (g) {
            if (g.name === game.name) return;
            if (count < kKeptGames && bytesKept + g.text.length <= kKeptBytes) {
              ++count;
              bytesKept += g.text.length;
            } else {
              store.delete(g.name);
            }
          });
        };
      };
      tx.oncomplete = showList;
      tx.onerror = function () { say('This game could not be kept in the browser (its storage is full or off).'); };
    });
  }

  function playKept(name) {
    list(function (db, games) {
      var game = games.filter(function (g) { return g.name === name; })[0];
      if (game) page.playReplay(new File([page.stringToBytes(game.text)], game.name));
    });
  }

  page.keepGame = keepGame;
  page.watchNewest = watchNewest;
  page.showKeptGames = showList;
  page.playKept = playKept;
})(kururiraPage);
