// The page around the game: loads the game's files, starts the WebAssembly module, and gives it the
// browser's input, storage, links, back button, sound start and full screen (engine/backend/web/page.hpp
// is the other side). Plain script, no build step.
(function () {
  'use strict';
  var canvas = document.getElementById('canvas');
  var stage = document.getElementById('stage');

  function show(id) { document.getElementById(id).style.display = 'flex'; }

  // --- what the browser must have -----------------------------------------------------------------
  function supported() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') return false;
    try {
      var probe = document.createElement('canvas');
      return !!(probe.getContext('webgl') || probe.getContext('experimental-webgl'));
    } catch (e) {
      return false;
    }
  }
  if (!supported()) {
    show('unsupported');
    console.log('dressmaker: this browser lacks WebAssembly or WebGL');
    return;
  }

  // --- offline: the service worker caches every file of the build ----------------------------------
  if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === 'localhost' ||
                                       location.hostname === '127.0.0.1')) {
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.log('dressmaker: no offline copy (' + e + ')');
    });
  }

  // --- input: the browser's pointer events, one pointer at a time ----------------------------------
  var KIND = { down: 0, move: 1, up: 2, cancel: 3, backDown: 4, backUp: 5 };
  var owner = null;  // the pointerId that plays; others are ignored until it goes up
  var started = false;
  var ended = false;

  function post(kind, id, x, y) {
    if (started && !ended && Module._dm_page_event) Module._dm_page_event(kind, id, x, y);
  }
  function where(e) {
    var r = canvas.getBoundingClientRect();
    return { x: r.width > 0 ? (e.clientX - r.left) / r.width : 0, y: r.height > 0 ? (e.clientY - r.top) / r.height : 0 };
  }
  function firstTouch(e) {
    // Browsers start sound and full screen only from a gesture.
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== 'running') sdl.audioContext.resume();
    if (e.pointerType !== 'mouse' && !document.fullscreenElement && document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen({ navigationUI: 'hide' }).then(function () {
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
      }).catch(function () {});
    }
  }
  canvas.addEventListener('pointerdown', function (e) {
    e.preventDefault();
    firstTouch(e);
    if (owner !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
    owner = e.pointerId;
    try { canvas.setPointerCapture(e.pointerId); } catch (err) { /* an old browser: releases outside are lost */ }
    var p = where(e);
    post(KIND.down, e.pointerId, p.x, p.y);
  });
  canvas.addEventListener('pointermove', function (e) {
    e.preventDefault();
    if (e.pointerId !== owner) return;
    var p = where(e);
    post(KIND.move, e.pointerId, p.x, p.y);
  });
  function end(kind) {
    return function (e) {
      if (e.pointerId !== owner) return;
      e.preventDefault();
      owner = null;
      var p = where(e);
      post(kind, e.pointerId, p.x, p.y);
    };
  }
  canvas.addEventListener('pointerup', end(KIND.up));
  canvas.addEventListener('pointercancel', end(KIND.cancel));
  canvas.addEventListener('lostpointercapture', end(KIND.cancel));
  // No long-press menu, text selection, double-tap zoom, pinch, scroll or pull-to-refresh.
  ['contextmenu', 'selectstart', 'dragstart', 'gesturestart', 'dblclick'].forEach(function (type) {
    document.addEventListener(type, function (e) { e.preventDefault(); });
  });
  document.addEventListener('touchmove', function (e) { e.preventDefault(); }, { passive: false });
  document.addEventListener('touchstart', function (e) { if (e.touches.length > 1) e.preventDefault(); }, { passive: false });

  // --- the graphics context: a phone's browser may take the page's WebGL context away (a tab in the
  // background, the GPU needed elsewhere, a driver reset). Without preventDefault it never comes back and
  // the canvas stays black; with it the browser gives a fresh context back, and the game draws anew.
  canvas.addEventListener('webglcontextlost', function (e) {
    e.preventDefault();
    console.log('dressmaker: the graphics context was lost');
    if (started && !ended && Module._dm_page_graphics) Module._dm_page_graphics(0);
  });
  canvas.addEventListener('webglcontextrestored', function () {
    console.log('dressmaker: the graphics context is back');
    if (started && !ended && Module._dm_page_graphics) Module._dm_page_graphics(1);
  });

  // --- the back button: one history entry of our own, given back each time it is used --------------
  function keepBackEntry() { history.pushState({ dressmaker: true }, '', location.href); }
  window.addEventListener('popstate', function () {
    if (ended) return;
    post(KIND.backDown, 0, 0, 0);
    post(KIND.backUp, 0, 0, 0);
    keepBackEntry();
  });

  // --- the C++ side's services ------------------------------------------------------------------
  var dmPage = {
    size: function () {
      return { width: Math.max(1, stage.clientWidth | 0), height: Math.max(1, stage.clientHeight | 0),
               ratio: window.devicePixelRatio || 1 };
    },
    openInNewTab: function (url) {
      if (!/^https?:\/\//i.test(url)) return false;
      window.open(url, '_blank', 'noopener,noreferrer');
      return true;
    },
    ended: function () {
      ended = true;
      show('ended');
    },
  };
  document.getElementById('again').addEventListener('click', function () { location.reload(); });

  // --- the game's files, then the module --------------------------------------------------------
  var Module = {
    canvas: canvas,
    dmPage: dmPage,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    locateFile: function (path) { return path; },
    preRun: [],
    onRuntimeInitialized: function () {
      if (performance.mark) performance.mark('dressmaker-runtime-ready');
      started = true;
      keepBackEntry();
    },
  };
  window.Module = Module;
  // For tests and tools: one control-protocol command in, its answer out (as JSON objects).
  window.dressmaker = {
    control: function (command) {
      if (!started) return { ok: false, error: 'not started' };
      var ptr = Module._dm_control(allocString(JSON.stringify(command)));
      return JSON.parse(Module.UTF8ToString(ptr));
    },
  };
  function allocString(s) {
    var n = Module.lengthBytesUTF8(s) + 1;
    // One buffer reused for every command.
    if (!allocString.ptr || allocString.size < n) {
      if (allocString.ptr) Module._free(allocString.ptr);
      allocString.size = Math.max(n, 4096);
      allocString.ptr = Module._malloc(allocString.size);
    }
    Module.stringToUTF8(s, allocString.ptr, n);
    return allocString.ptr;
  }

  function fetchFiles() {
    return fetch('files.json').then(function (r) { return r.json(); }).then(function (list) {
      return Promise.all(list.files.map(function (path) {
        return fetch(path).then(function (r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.arrayBuffer();
        }).then(function (data) {
          return { path: path, data: new Uint8Array(data) };
        }, function (e) {
          // The game draws its missing-art checker for it and says so once.
          console.log('dressmaker: could not load ' + path + ' (' + e.message + ')');
          return null;
        });
      }));
    });
  }
  // The files and the module load at the same time; the module waits for the files before it starts.
  var files = fetchFiles();
  Module.preRun.push(function () {
    Module.addRunDependency('dressmaker-files');
    files.then(function (list) {
      list.forEach(function (f) {
        if (!f) return;
        var full = '/' + f.path;
        Module.FS.mkdirTree(full.substring(0, full.lastIndexOf('/')));
        Module.FS.writeFile(full, f.data);
      });
      Module.removeRunDependency('dressmaker-files');
    }, function (e) {
      console.log('dressmaker: could not load the list of files (' + e + ')');
      Module.removeRunDependency('dressmaker-files');
    });
  });
  var script = document.createElement('script');
  script.src = 'game.js';
  script.onerror = function () { show('unsupported'); };
  document.body.appendChild(script);
})();
