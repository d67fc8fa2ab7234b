// Runs inside the program's script before it starts: the program's flags from the page's address
// (index.html?seed=7&mute is --seed 7 --mute), and the data folder kept in the browser's IndexedDB
// (save-store.js).
(function () {
  var dataFolder = '/orvanta';
  // Only the game's own flags: share and advertisement links add parameters of their own (utm_source).
  var gameFlags = ['seed', 'mute', 'frames', 'play-event', 'event-type'];
  var flags = [];
  new URLSearchParams(location.search).forEach(function (value, name) {
    if (gameFlags.indexOf(name) < 0) {
      console.log('orvanta: the address parameter "' + name + '" is not the game\'s; ignored');
      return;
    }
    flags.push('--' + name);
    if (value !== '')
      flags.push(value);
  });
  Module['arguments'] = flags;

  // Other parts of the script (the preloaded files) have their own steps before the start.
  Module['preRun'] = Module['preRun'] || [];
  Module['postRun'] = Module['postRun'] || [];
  Module['preRun'].push(function () {
    ENV['ORVANTA_DATA_DIR'] = dataFolder;
    FS.mkdir(dataFolder);
    FS.mount(IDBFS, {}, dataFolder);
    // The game starts only on the folder as it was saved: starting fresh would save over the player's.
    addRunDependency('orvanta-data-folder');
    Module['orvantaLoadDataFolder'](dataFolder, function (error) {
      if (error) {
        console.error('orvanta: the saved data folder cannot be read: ' + error);
        Module['orvantaFailure']('保存データを読み込めませんでした。データを守るため、ゲームは始めません。\n' +
          'ブラウザのサイト データを確かめてから、読み込み直してください。');
        return;
      }
      removeRunDependency('orvanta-data-folder');
    });
  });
  // A run that starts hands its frames to the browser and never returns from main; one that returns
  // could not start (a bad flag, an unusable folder) and its status says so.
  Module['postRun'].push(function () {
    if (EXITSTATUS)
      Module['orvantaFailure']('ゲームを始められませんでした。\n' + Module['errorLines'].slice(-3).join('\n'));
  });

  // The settings panel's export, offered as a download.
  Module['orvantaOfferFile'] = function (path, name) {
    var url = URL.createObjectURL(new Blob([FS.readFile(path)], { type: 'application/octet-stream' }));
    var link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.click();
    // The download has taken the bytes once the click's task is over.
    setTimeout(function () { URL.revokeObjectURL(url); });
  };

  // The settings panel's import: the file the player picks is written at path for the game to check.
  // The game's turn follows the player's press by one frame, well within the press's permission to
  // open the picker.
  Module['orvantaPickFile'] = function (path) {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = '.save';
    input.addEventListener('cancel', function () {
      Module['_orvanta_save_file_picked'](0);
    });
    input.addEventListener('change', function () {
      var file = input.files[0];
      if (!file) {
        Module['_orvanta_save_file_picked'](0);
        return;
      }
      file.arrayBuffer().then(function (bytes) {
        FS.writeFile(path, new Uint8Array(bytes));
        Module['_orvanta_save_file_picked'](1);
      }, function (error) {
        console.error('orvanta: the picked file cannot be read: ' + error);
        Module['_orvanta_save_file_picked'](0);
      });
    });
    input.click();
  };

  // A hidden tab gets no animation frames: the game hears of it here, at once, and saves.
  function onHidden() {
    if (Module['calledRun'])
      Module['_orvanta_page_hidden']();
  }
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden')
      onHidden();
    else if (Module['calledRun'])
      Module['_orvanta_page_shown']();
  });
  window.addEventListener('pagehide', onHidden);
})();
