// The picture fitted to the page, and fullscreen.
(function (page) {
  'use strict';
  var $ = page.$, say = page.say;
  var kWidth = kPicture.kScreenWidth, kHeight = kPicture.kScreenHeight;  // the game's picture
  // Left of the well's frame, the picture holds only background.
  var kCropLeft = kPicture.kWellLeft - kPicture.kBorderWidth;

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
    if (device >= 1 && !page.touch) k = device / dpr;
    view.style.width = Math.max(1, Math.floor((kWidth - crop) * k)) + 'px';
    view.style.height = Math.max(1, Math.floor(kHeight * k)) + 'px';
    canvas.style.left = -Math.round(crop * k) + 'px';
    canvas.style.width = Math.max(1, Math.round(kWidth * k)) + 'px';
    canvas.style.height = Math.max(1, Math.round(kHeight * k)) + 'px';
    canvas.style.imageRendering = k * dpr >= 1 ? 'pixelated' : 'auto';
  }


  // The picture alone with a mouse; on a touch screen the whole page, so
  // the pad and the way back stay on the screen.
  function toggleFullscreen() {
    var target = page.touch ? document.documentElement : $('stage');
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

  page.fit = fit;
  page.toggleFullscreen = toggleFullscreen;
  page.followFullscreen = followFullscreen;
})(kururiraPage);
