// The page's own keys, and the browser's kept from scrolling or leaving.
(function (page) {
  'use strict';
  var $ = page.$, say = page.say;

  // Before SDL's own listeners (they are on the window too, added later,
  // and not for the capture phase): the page's keys stop here.
  function onKey(e) {
    var hint = $('hint');
    if (hint) hint.hidden = true;  // this key starts the sound (SDL resumes it)
    if (e.target && (e.target.tagName === 'INPUT' || e.target.tagName === 'BUTTON') && e.key !== 'F11') return;
    if (page.ended) {
      if (e.key === 'Enter') page.playAgain();
      else if (e.key === 'r' || e.key === 'R') page.downloadRecording();
      e.preventDefault();
      e.stopImmediatePropagation();
      return;
    }
    var pagesOwn = false;
    if (e.key === 'F11' || (e.altKey && e.key === 'Enter')) {
      if (e.type === 'keydown' && !e.repeat) page.toggleFullscreen();
      pagesOwn = true;
    } else if ((e.key === 'r' || e.key === 'R') && !e.ctrlKey && !e.metaKey && !e.altKey) {
      if (e.type === 'keydown' && !e.repeat) page.downloadRecording();
      pagesOwn = true;
    }
    if (pagesOwn) {
      e.preventDefault();
      e.stopImmediatePropagation();
    } else if (e.key === ' ' || e.key === 'F1') {
      e.preventDefault();  // the page does not scroll, nor the browser show its own help
    }
  }

  page.onKey = onKey;
})(kururiraPage);
