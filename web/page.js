// The page around the game: passes the address's options to it, starts its sound on the first touch (browsers
// keep sound off until then), keeps its files when the page is hidden or closed, and shows what went wrong.
"use strict";
(function () {
  var statusEl = document.getElementById("status");
  var canvas = document.getElementById("canvas");
  function setStatus(text) { statusEl.textContent = text; }

  var args = [];
  var query = new URLSearchParams(window.location.search);
  if (query.has("autoplay")) args.push("--autoplay");

  // Sound: the game opens its audio at start; the browser lets it play after a gesture on the page.
  function resumeSound() {
    var sdl = window.Module && Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume();
  }
  ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"].forEach(function (type) {
    window.addEventListener(type, resumeSound, {capture: true, passive: true});
  });

  function keepFiles() {
    if (window.Module && Module.calledRun && Module._qv_page_hidden) Module._qv_page_hidden();
  }
  document.addEventListener("visibilitychange", function () { if (document.hidden) keepFiles(); });
  window.addEventListener("pagehide", keepFiles);

  // The renderer keeps multisampling off on a software rasteriser, which it knows by the renderer's name:
  // browsers hide that name behind a fixed one unless asked for the unmasked one.
  if (window.WebGL2RenderingContext) {
    var getParameter = WebGL2RenderingContext.prototype.getParameter;
    WebGL2RenderingContext.prototype.getParameter = function (name) {
      if (name === this.RENDERER) {
        var info = this.getExtension("WEBGL_debug_renderer_info");
        if (info) return getParameter.call(this, info.UNMASKED_RENDERER_WEBGL);
      }
      return getParameter.call(this, name);
    };
  }

  window.addEventListener("error", function (e) { setStatus("The game stopped: " + (e.message || e)); });

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (text) setStatus(text.replace(/\(\d+\/\d+\)/, "").trim() || "Loading…"); },
    monitorRunDependencies: function () {},
    onRuntimeInitialized: function () { setStatus(""); },
    onAbort: function (what) { setStatus("The game stopped: " + what); },
    qvFailed: function () { setStatus("The game could not start in this browser."); },
    qvNoPicture: function () { setStatus("This browser offers no WebGL 2: the game cannot be shown."); },
  };
  window.addEventListener("contextmenu", function (e) { e.preventDefault(); });
})();
