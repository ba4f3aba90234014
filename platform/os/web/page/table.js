// The day's table from the page: where it is and the player's name (kept in
// the browser, with the token the table gives a new name), the day's game
// sent from its end, and today's table listed, any game on it watched.
(function (page) {
  'use strict';
  var $ = page.$, say = page.say;
  var kTableKey = 'kururira/table';

  function table() {
    try {
      var t = JSON.parse(page.stored('localStorage', kTableKey) || '{}');
      return { server: String(t.server || ''), name: String(t.name || ''), token: String(t.token || '') };
    } catch (e) {
      return { server: '', name: '', token: '' };
    }
  }
  function keep(t) { page.store('localStorage', kTableKey, JSON.stringify(t)); }
  function set() { var t = table(); return t.server !== '' && t.name !== ''; }

  // An address as the desktop takes one: http or https, printable, no more
  // than 200 bytes; the trailing slash dropped.
  function address(text) {
    var a = String(text).trim().replace(/\/+$/, '');
    return /^https?:\/\/[!-~]+$/.test(a) && a.length <= 200 ? a : null;
  }

  function showForm() {
    var t = table();
    $('table-server').value = t.server;
    $('table-name').value = t.name;
    $('table-panel').hidden = !$('table-panel').hidden;
    if (!$('table-panel').hidden && set()) listToday();
  }

  function saveForm() {
    var server = address($('table-server').value), name = $('table-name').value.trim();
    if (server === null) return say('The table\'s address is an http:// or https:// address.');
    if (name === '' || Array.from(name).length > 20) return say('A name on the table is 1 to 20 characters.');
    var t = table();
    // Another table or name: the token was the old one's.
    keep({ server: server, name: name, token: t.server === server && t.name === name ? t.token : '' });
    $('send').hidden = $('result').hidden || !set();
    say('The day\'s games can be sent to ' + server + ' as ' + name + '.');
    listToday();
  }

  function answerOf(response) {
    return response.json().catch(function () { return {}; }).then(function (body) {
      return { status: response.status, body: body || {} };
    });
  }

  // The day's game just ended (the kept game), sent to the table.
  function sendDay() {
    var t = table(), path = page.recordingFile();
    if (!set() || path === null) return;
    // A header carries bytes: the name's UTF-8, as the desktop sends it.
    var headers = { 'Content-Type': 'application/octet-stream', 'X-Player': unescape(encodeURIComponent(t.name)) };
    if (t.token !== '') headers['X-Player-Token'] = t.token;
    $('send').disabled = true;
    fetch(t.server + '/v1/games', { method: 'POST', headers: headers, body: FS.readFile(path) })
      .then(answerOf)
      .then(function (a) {
        if (a.status === 201) {
          if (typeof a.body.token === 'string') keep({ server: t.server, name: t.name, token: a.body.token });
          say('The table counted the day\'s game ' + a.body.day + ': score ' + a.body.score + ', rank ' + a.body.rank + '.');
        } else {
          say('The table refused it (' + a.status + '): ' + (a.body.error || 'no reason given') + '.');
        }
      }, function (e) {
        say('The table cannot be reached (' + (e.message || e) + '); the game is kept: send it again later.');
      })
      .then(function () { $('send').disabled = false; });
  }

  // Today's table (UTC), a line a player, each game to watch.
  function listToday() {
    var t = table(), list = $('table-list');
    if (!set()) return;
    var day = new Date().toISOString().slice(0, 10);
    fetch(t.server + '/v1/days/' + day).then(answerOf).then(function (a) {
      while (list.firstChild) list.removeChild(list.firstChild);
      var rows = a.status === 200 && Array.isArray(a.body.table) ? a.body.table : [];
      if (a.status !== 200) say('The table did not give today\'s (' + a.status + ').');
      rows.forEach(function (r) {
        var item = document.createElement('li');
        item.textContent = r.rank + '. ' + r.name + ' · ' + r.score + ' · speed ' + r.level + ' ';
        var watch = document.createElement('button');
        watch.type = 'button';
        watch.textContent = 'Watch';
        watch.addEventListener('click', function () { watchGame(r.id); });
        item.appendChild(watch);
        list.appendChild(item);
      });
      $('table-empty').hidden = rows.length > 0;
    }, function (e) {
      say('The table cannot be reached (' + (e.message || e) + ').');
    });
  }

  function watchGame(id) {
    fetch(table().server + '/v1/games/' + encodeURIComponent(id) + '/replay').then(function (response) {
      if (!response.ok) throw new Error('answered ' + response.status);
      return response.arrayBuffer();
    }).then(function (bytes) {
      page.playReplay(new File([bytes], 'table-' + id + '.replay'));
    }, function (e) {
      say('That game cannot be had from the table (' + (e.message || e) + ').');
    });
  }

  // At the day's result: Send, when a table is set.
  function offerSend() { $('send').hidden = !set(); }

  // What is typed into the form is not the game's keys.
  if (typeof document !== 'undefined') {
    ['table-server', 'table-name'].forEach(function (id) {
      ['keydown', 'keyup', 'keypress'].forEach(function (type) {
        var input = $(id);
        if (input) input.addEventListener(type, function (e) { e.stopPropagation(); });
      });
    });
  }

  page.showTableForm = showForm;
  page.saveTableForm = saveForm;
  page.sendDayGame = sendDay;
  page.offerSend = offerSend;
})(kururiraPage);
