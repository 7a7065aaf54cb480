// The page's side of the browser host: the canvas follows the page's size at the device's
// own pixels, the browser's touches go to the game as "OnWebGLTouchStart" / Move / End /
// Cancel messages ("identifier,x,y,timeStamp", x and y in the game's screen pixels, origin
// bottom-left), and the game hears when the page is hidden.
(function () {
  const canvas = document.getElementById("canvas");

  function fitCanvas() {
    const dpr = window.devicePixelRatio || 1;
    const w = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const h = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== w || canvas.height !== h) { canvas.width = w; canvas.height = h; }
  }
  window.addEventListener("resize", fitCanvas);
  fitCanvas();

  function send(method, id, clientX, clientY, timeStamp) {
    if (!Module.calledRun) return;
    const r = canvas.getBoundingClientRect();
    const x = (clientX - r.left) * (canvas.width / r.width);
    const y = canvas.height - (clientY - r.top) * (canvas.height / r.height);
    const data = id + "," + x.toFixed(2) + "," + y.toFixed(2) + "," + Math.round(timeStamp);
    Module.ccall("lumo_web_message", null, ["string", "string", "string"], ["EventSystem", method, data]);
  }

  const touchMethods = {
    touchstart: "OnWebGLTouchStart", touchmove: "OnWebGLTouchMove",
    touchend: "OnWebGLTouchEnd", touchcancel: "OnWebGLTouchCancel",
  };
  // The browser's touch identifiers to small finger numbers, lowest free first, kept from
  // a touch's start to its end (some browsers number touches with values far beyond what
  // the game's 32-bit identifier holds).
  const fingers = new Map();
  function fingerOf(identifier, starting) {
    if (fingers.has(identifier)) return fingers.get(identifier);
    if (!starting) return null;
    const used = new Set(fingers.values());
    let id = 0;
    while (used.has(id)) id++;
    fingers.set(identifier, id);
    return id;
  }
  for (const type in touchMethods) {
    canvas.addEventListener(type, (e) => {
      e.preventDefault();  // no scrolling, zooming or imitated mouse clicks
      for (const t of e.changedTouches) {
        const id = fingerOf(t.identifier, type === "touchstart");
        if (id === null) continue;
        send(touchMethods[type], id, t.clientX, t.clientY, e.timeStamp);
        if (type === "touchend" || type === "touchcancel") fingers.delete(t.identifier);
      }
    }, {passive: false});
  }

  // A desktop browser's mouse: the game's input on the page is touches only, so the left
  // button is one more finger.
  const mouseFinger = 1000;
  let mouseDown = false;
  canvas.addEventListener("mousedown", (e) => {
    if (e.button !== 0) return;
    mouseDown = true;
    send("OnWebGLTouchStart", mouseFinger, e.clientX, e.clientY, e.timeStamp);
  });
  window.addEventListener("mousemove", (e) => {
    if (mouseDown) send("OnWebGLTouchMove", mouseFinger, e.clientX, e.clientY, e.timeStamp);
  });
  window.addEventListener("mouseup", (e) => {
    if (e.button !== 0 || !mouseDown) return;
    mouseDown = false;
    send("OnWebGLTouchEnd", mouseFinger, e.clientX, e.clientY, e.timeStamp);
  });

  function visible(shown) { if (Module.calledRun) Module._lumo_web_visible(shown ? 1 : 0); }
  document.addEventListener("visibilitychange", () => visible(!document.hidden));
  window.addEventListener("pagehide", () => visible(false));
})();
