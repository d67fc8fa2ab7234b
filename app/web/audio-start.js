// Runs inside the program's script before it starts: the sound's start on the first gesture. A browser
// starts audio only inside a gesture's handler, and iOS only inside touchend (or click); SDL cancels the
// default of the touches, so no mousedown follows there, and the listener Emscripten adds for mousedown
// and touchstart never sees an allowed gesture. The page's own listeners resume the audio context.
(function () {
  function resumeAudio() {
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (context && context.state === 'suspended')
      context.resume().catch(function (error) {
        console.warn('orvanta: the sound could not start yet: ' + error);
      });
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (name) {
    document.addEventListener(name, resumeAudio, true);
  });
})();
