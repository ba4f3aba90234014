// The settings file, kept in the browser's storage.
(function (page) {
  'use strict';
  var $ = page.$, say = page.say;
  var stored = page.stored, store = page.store;
  var kSettingsFolder = '/settings/kururira';
  var kSettingsFile = kSettingsFolder + '/settings';
  var kSettingsKey = 'kururira/settings';
  var keptSettings = null;
  // The program's defaults, as its file says them: what a tab that found
  // nothing stored started from.
  var kDefaultSettings = 'volume=100\nmuted=0\nscale=0\nfullscreen=0\nhelp_seen=\nkeep_replays=1\n';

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

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // The settings folder private to the player, as the game expects of one.
    ENV.XDG_CONFIG_HOME = '/settings';
    FS.mkdir('/settings', 448);
    FS.mkdir(kSettingsFolder, 448);
    keptSettings = stored('localStorage', kSettingsKey);
    if (keptSettings !== null) FS.writeFile(kSettingsFile, keptSettings);
  });

  page.keepSettings = keepSettings;
})(kururiraPage);
