// Runs inside the program's script before it starts, beside pre.js: the browser's side of the web
// host (WebHost) and the page's words for those who cannot see the canvas.
(function () {
  var note = null;

  // The canvas says nothing to a screen reader: each story page's speaker and text are read from here.
  var words = document.createElement('div');
  words.id = 'story-words';
  words.setAttribute('aria-live', 'polite');
  words.style.cssText = 'position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);' +
    'white-space:nowrap;';
  document.body.appendChild(words);
  Module['canvas'].setAttribute('role', 'img');
  Module['canvas'].setAttribute('aria-label', 'Orvanta のゲーム画面');
  Module['orvantaAnnounce'] = function (text) {
    words.textContent = text;
  };

  // A short line over the game for a few seconds, read out by screen readers as well.
  function showNote(text) {
    if (!note) {
      note = document.createElement('div');
      note.setAttribute('role', 'status');
      note.style.cssText = 'position:fixed;left:50%;bottom:calc(24px + env(safe-area-inset-bottom));' +
        'transform:translateX(-50%);max-width:86vw;padding:10px 16px;border-radius:8px;background:#1b1030e6;' +
        'color:#f4ecff;font:15px/1.5 sans-serif;text-align:center;pointer-events:none;';
      document.body.appendChild(note);
    }
    note.textContent = text;
    note.hidden = false;
    clearTimeout(note.timer);
    note.timer = setTimeout(function () { note.hidden = true; }, 4000);
  }

  // The share button's text and link: the browser's share sheet where it has one, else the text copied
  // for the player to post. The link is the game's own page when the build names no store page.
  Module['orvantaShare'] = function (text, url, answer) {
    var link = url || location.origin + location.pathname;
    if (navigator.share) {
      navigator.share({ text: text, url: link }).then(function () { answer(true); }, function (error) {
        console.log('orvanta: the share was not sent: ' + error.name);
        answer(false);
      });
      return;
    }
    var copying = navigator.clipboard ? navigator.clipboard.writeText(text + '\n' + link) :
      Promise.reject(new Error('no clipboard'));
    copying.then(function () {
      showNote('シェアする文をコピーしました。SNSに貼り付けて投稿してください。');
      answer(true);
    }, function (error) {
      console.log('orvanta: the share text could not be copied: ' + error);
      showNote('この画面ではシェアできません。');
      answer(false);
    });
  };
})();
