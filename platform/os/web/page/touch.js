// Touch screens: a pad of buttons for what a finger cannot type.
(function (page) {
  'use strict';
  var $ = page.$, say = page.say;

  // Touch screens: the hint and the end say taps, and two buttons a thumb
  // reaches do what the raise key (held) and the pause key do, by the doors
  // the desktop has for them: the right mouse button and P.
  function becomeTouch() {
    if (page.touch) return;
    page.touch = true;
    document.documentElement.classList.add('touch');
    $('hint').textContent = 'Tap or press a key to start the sound';
    $('ended').textContent = 'Game ended - tap or press Enter to play again';
    if ($('status').textContent === page.kReplayLine) page.say(page.kReplayTouchLine);
    page.fit();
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

  page.becomeTouch = becomeTouch;
  page.startSound = startSound;
  page.rightButton = rightButton;
  page.typeKey = typeKey;
  page.pauseKey = pauseKey;
  page.padButton = padButton;
})(kururiraPage);
