// The browser build in headless Chromium: it boots to the main menu with the game's log on
// the console, a click reaches the level selection, a level starts, two real touch points
// (the DevTools protocol's Input.dispatchTouchEvent) hold GAS and a steering button and
// move the car, and a reload keeps the coins earned. Screenshots and the figures (page
// load to menu, frame time in a level, wasm size) land in tests/web/results/.
//
//   node tests/web/run.mjs [BUILD_FOLDER]     (default build/web/apps/web; scripts/web --build-only builds it)
//
// The chromium on PATH is the browser (Debian's package); WebGL 2 runs on SwiftShader.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const buildDir = path.resolve(process.argv[2] || path.join(root, "build/web/apps/web"));
const results = path.join(here, "results");
fs.mkdirSync(results, { recursive: true });
const port = 18632 + (process.pid % 1000);
const base = `http://127.0.0.1:${port}/lumo.html`;

let failures = 0;
const figures = {};
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
  return ok;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const server = spawn("python3", [path.join(root, "scripts/web_server.py"), buildDir, String(port), "-q"], {
  stdio: ["ignore", "pipe", "inherit"],
});
await new Promise((resolve, reject) => {
  server.stdout.once("data", resolve);
  server.once("exit", (code) => reject(new Error(`web server ended (${code})`)));
});

const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
const browser = await chromium.launch({
  executablePath,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--no-sandbox"],
});
const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1, hasTouch: true });
const page = await context.newPage();
const log = [];
page.on("console", (m) => log.push(m.text()));
page.on("pageerror", (e) => log.push("page error: " + e.message));

const query = (what) => page.evaluate((w) => (window.Module && Module.calledRun ? Module.ccall("lumo_web_query", "string", ["string"], [w]) : ""), what);

// The page's CSS pixel for a screen pixel of the game (origin bottom-left).
async function cssPoint(gamePath) {
  const at = await query("center " + gamePath);
  if (!at) return null;
  const [x, y] = at.split(" ").map(Number);
  return page.evaluate(([x, y]) => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { x: r.left + (x * r.width) / c.width, y: r.top + ((c.height - y) * r.height) / c.height };
  }, [x, y]);
}

async function waitFor(what, test, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (await test()) return true;
    await sleep(100);
  }
  check(false, `waited ${seconds} s for ${what}`);
  return false;
}
const waitScene = (name, s) => waitFor(`scene ${name}`, async () => (await query("scene")) === name, s);
const waitActive = (p, s) => waitFor(`${p} to show`, async () => (await query("center " + p)) !== "", s);
const logged = (text, from = 0) => log.slice(from).some((l) => l.includes(text));
const waitLog = (text, from, s) => waitFor(`log "${text}"`, async () => logged(text, from), s);

// A PNG of w x h pixels, 8-bit RGBA; pixel(x, y) gives [r, g, b, a], rows from the top.
function png(w, h, pixel) {
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    for (let k = 0; k < 8; k++) n = n & 1 ? 0xedb88320 ^ (n >>> 1) : n >>> 1;
    return n >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const out = Buffer.alloc(12 + data.length);
    out.writeUInt32BE(data.length, 0);
    out.write(type, 4, "ascii");
    data.copy(out, 8);
    out.writeUInt32BE(crc(out.subarray(4, 8 + data.length)), 8 + data.length);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(w, 0);
  header.writeUInt32BE(h, 4);
  header.set([8, 6, 0, 0, 0], 8);  // 8 bits, RGBA, no interlace
  const raw = Buffer.alloc(h * (1 + 4 * w));
  for (let y = 0; y < h; y++)
    for (let x = 0; x < w; x++) raw.set(pixel(x, y), y * (1 + 4 * w) + 1 + 4 * x);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk("IHDR", header),
    chunk("IDAT", zlib.deflateSync(raw)), chunk("IEND", Buffer.alloc(0))]);
}

// The host's picture decoder on bytes, as the game hands it a picture reply; the answer of
// the "decoded" query.
async function decode(bytes) {
  await handToDecoder(bytes);
  await waitFor("the picture decoder", async () => (await query("decoding")) === "0", 20);
  return query("decoded");
}
async function handToDecoder(bytes) {
  await page.evaluate((b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const at = Module._malloc(bytes.length);
    Module.HEAPU8.set(bytes, at);
    Module._lumo_web_decode_test(at, bytes.length);
    Module._free(at);
  }, Buffer.from(bytes).toString("base64"));
}

async function click(gamePath) {
  const p = await cssPoint(gamePath);
  if (!check(p !== null, `${gamePath} is there to click`)) return;
  await page.mouse.click(p.x, p.y);
}

async function bootToMenu() {
  await waitScene("MenuScene", 60);
  await waitActive("MainPanel/playBtn");
  await sleep(1500);  // the menu's buttons pop in
}

try {
  // ---- boots to the main menu (a first start: the consent screen first) ----
  const t0 = Date.now();
  await page.goto(base);
  await waitFor("the consent screen", async () => (await query("center onEnter")) !== "", 60);
  figures.loadToConsentSeconds = (Date.now() - t0) / 1000;
  check(logged("boot scene loaded"), "the game's log reaches the console");
  check(logged("StandaloneInputModule configured for WebGL touch input"), "the page's touches are the event system's input");
  await page.screenshot({ path: path.join(results, "consent.png") });
  await click("onEnter");
  await bootToMenu();
  check((await query("scene")) === "MenuScene", "the first start reaches the main menu");
  await page.screenshot({ path: path.join(results, "menu.png") });

  // ---- pictures are decoded by the browser, to the engine decoder's pixels and rules ----
  // Every pixel its own colour, the top left one red: a picture upside down or with its
  // channels swapped differs.
  const colours = png(5, 3, (x, y) => (x === 0 && y === 0 ? [255, 0, 0, 255] : [x * 50, y * 100, 90 + x * y * 10, 255]));
  check((await decode(colours)) === "ok 5 3 same 255 0 0 255", "a PNG decodes to the engine decoder's pixels, rows from the top");
  const translucent = png(2, 1, (x) => (x === 0 ? [200, 100, 50, 128] : [10, 20, 30, 255]));
  const translucentAnswer = await decode(translucent);
  check(translucentAnswer.startsWith("ok 2 1 same"), `a half-transparent pixel keeps its colour (${translucentAnswer})`);
  // The header is sound, the compressed pixels are not.
  const broken = Buffer.from(colours);
  const idat = broken.indexOf("IDAT");
  broken.fill(0xff, idat + 4, idat + 4 + broken.readUInt32BE(idat - 4));
  const refusals = [
    ["a picture over the pixel cap", png(4097, 4097, () => [0, 0, 0, 255])],
    ["bytes that are no picture", Buffer.from("GIF89a\x01\x00\x01\x00")],
    ["a PNG whose pixels do not decode", broken],
  ];
  for (const [what, bytes] of refusals) {
    const answer = await decode(bytes);
    const [host, engine] = answer.replace(/^failed /, "").split("|");
    check(answer.startsWith("failed ") && host === engine && host !== "", `${what} is refused with the desktop's reason (${host})`);
  }
  // A 4096 x 4096 picture: the page's frames while the browser decodes it (the figure; the
  // engine decoder held one frame for about 0.1 s).
  const big = png(4096, 4096, (x, y) => [x & 255, y & 255, 128, 255]);
  await handToDecoder(big);
  await page.evaluate(() => {
    window.lumoStamps = [];
    const step = (t) => { lumoStamps.push(t); if (!window.lumoStampsEnd) requestAnimationFrame(step); };
    requestAnimationFrame(step);
  });
  await waitFor("the big picture's decode", async () => (await query("decoding")) === "0", 20);
  // One frame more: the one the pixels' copy into the game delayed.
  const stamps = await page.evaluate(() => new Promise((resolve) => {
    window.lumoStampsEnd = true;
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(lumoStamps)));
  }));
  const worstGap = (t) => Number(Math.max(0, ...t.slice(1).map((v, i) => v - t[i])).toFixed(1));
  figures.bigPictureDecodeMs = Number((stamps[stamps.length - 1] - stamps[0]).toFixed(0));
  figures.bigPictureFrameMsWorst = worstGap(stamps);
  // The "decoded" answer runs the engine's decoder on the same bytes on the page's thread:
  // the frame it holds is what the browser's decoder saves.
  const [bigAnswer, engineStamps] = await page.evaluate(() => new Promise((resolve) => {
    const t = [];
    let answer = null;
    const step = (now) => {
      t.push(now);
      if (t.length === 2) answer = Module.ccall("lumo_web_query", "string", ["string"], ["decoded"]);
      if (t.length < 5) requestAnimationFrame(step); else resolve([answer, t]);
    };
    requestAnimationFrame(step);
  }));
  figures.bigPictureEngineDecoderFrameMs = worstGap(engineStamps);
  check(bigAnswer.startsWith("ok 4096 4096 same"), "a 4096 x 4096 picture decodes to the engine decoder's pixels");

  // A browser without createImageBitmap: the game's own decoder takes the pictures.
  // (A context of its own: its store is not the main page's.)
  const plainContext = await browser.newContext({ viewport: { width: 640, height: 360 } });
  const plain = await plainContext.newPage();
  await plain.addInitScript(() => { delete window.createImageBitmap; });
  await plain.goto(base);
  await plain.waitForFunction(() => window.Module && Module.calledRun, null, { timeout: 60000 });
  const plainAnswer = await plain.evaluate((b64) => {
    const bytes = Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
    const at = Module._malloc(bytes.length);
    Module.HEAPU8.set(bytes, at);
    Module._lumo_web_decode_test(at, bytes.length);
    Module._free(at);
    return Module.ccall("lumo_web_query", "string", ["string"], ["decoded"]);
  }, colours.toString("base64"));
  check(plainAnswer === "ok 5 3 same 255 0 0 255", `without createImageBitmap the game's decoder decodes at once (${plainAnswer})`);
  await plainContext.close();

  // ---- coins earned, kept over a reload ----
  await click("MainPanel/signBtn");
  await waitActive("SignPanel/checkInButtons0");
  await sleep(1200);
  let mark = log.length;
  await click("SignPanel/checkInButtons0");
  await waitFor("coins from the sign-in", async () => (await query("pref TestCoins")) === "200", 10);
  await waitLog("store synced", mark, 10);
  await page.screenshot({ path: path.join(results, "sign_in.png") });

  const t1 = Date.now();
  mark = log.length;
  await page.reload();
  await bootToMenu();
  figures.reloadToMenuSeconds = (Date.now() - t1) / 1000;
  check(!logged("Privacy", mark) || (await query("center onEnter")) === "", "the consent is kept over the reload");
  check((await query("pref TestCoins")) === "200", "a reload keeps the coins earned (200)");

  // ---- a click reaches the level selection; a level starts ----
  await click("MainPanel/playBtn");
  check(await waitActive("LevelPanel/levelButtons0"), "a click on play reaches the level selection");
  await sleep(800);
  await page.screenshot({ path: path.join(results, "levels.png") });
  await click("LevelPanel/levelButtons0");
  check(await waitScene("GameScene", 60), "a level starts");
  await waitActive("MsgPanel/okBtm", 30);
  await sleep(800);
  await click("MsgPanel/okBtm");
  await waitActive("GamePanel/accelBtn");
  await sleep(500);

  // ---- two real touch points hold GAS and a steering button; the car moves ----
  const car = "CurrentLevelVehicle1";
  const before = (await query("position " + car)).split(" ").map(Number);
  const gas = await cssPoint("GamePanel/accelBtn");
  const right = await cssPoint("GamePanel/rightBtn");
  const cdp = await context.newCDPSession(page);
  // Identifiers other than the page's finger numbers: the page numbers its fingers from 0.
  const gasPoint = { x: gas.x, y: gas.y, id: 41 };
  const rightPoint = { x: right.x, y: right.y, id: 42 };
  mark = log.length;
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [gasPoint] });
  await sleep(1500);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [gasPoint, rightPoint] });
  await sleep(400);  // the car starting to turn, still on the road
  await page.screenshot({ path: path.join(results, "drive.png") });
  // The frame time while the car drives: the page's animation callbacks over two seconds.
  const frames = await page.evaluate(() => new Promise((resolve) => {
    const stamps = [];
    const step = (t) => { stamps.push(t); if (t - stamps[0] < 2000) requestAnimationFrame(step); else resolve(stamps); };
    requestAnimationFrame(step);
  }));
  const gaps = frames.slice(1).map((t, i) => t - frames[i]).sort((a, b) => a - b);
  figures.levelFrameMsMedian = Number(gaps[Math.floor(gaps.length / 2)].toFixed(1));
  figures.levelFrameMsWorst = Number(gaps[gaps.length - 1].toFixed(1));
  const [workMedian, workWorst] = (await query("work")).split(" ").map(Number);
  figures.levelWorkMsMedian = workMedian;
  figures.levelWorkMsWorst = workWorst;
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [gasPoint] });
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await sleep(300);
  const after = (await query("position " + car)).split(" ").map(Number);
  const moved = Math.hypot(after[0] - before[0], after[2] - before[2]);
  figures.carMovedMetres = Number(moved.toFixed(1));
  check(logged("accelBtn 按下", mark) && logged("rightBtn 按下", mark), "the HUD's router took both fingers (GAS and right)");
  check(logged("Touch start: id=0,", mark) && logged("Touch start: id=1,", mark), "both touch points reached the page's touch source");
  check(moved > 3, `the car moved ${moved.toFixed(1)} m under the two fingers`);

  // ---- a phone-sized page at twice the pixels: the canvas is drawn at the device's
  // pixels and a finger's page position lands on the game's pixel under it ----
  const phone = await browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const phonePage = await phone.newPage();
  phonePage.on("console", (m) => log.push("phone: " + m.text()));
  await phonePage.goto(base);
  const phoneQuery = (what) => phonePage.evaluate((w) => (window.Module && Module.calledRun ? Module.ccall("lumo_web_query", "string", ["string"], [w]) : ""), what);
  await waitFor("the phone's consent screen", async () => (await phoneQuery("center onEnter")) !== "", 60);
  check((await phoneQuery("screen")) === "1688 780", "the phone's canvas has the device's pixels (1688 x 780)");
  const [ex, ey] = (await phoneQuery("center onEnter")).split(" ").map(Number);
  const phoneCdp = await phone.newCDPSession(phonePage);
  const finger = { x: ex / 2, y: (780 - ey) / 2, id: 7 };
  await phoneCdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [finger] });
  await sleep(100);
  await phoneCdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  check(await waitFor("the phone's main menu", async () => (await phoneQuery("scene")) === "MenuScene", 60),
    "a finger on the phone's consent button reaches the menu");
  await waitFor("the phone's menu buttons", async () => (await phoneQuery("center MainPanel/playBtn")) !== "", 30);
  await sleep(1500);
  await phonePage.screenshot({ path: path.join(results, "phone_menu.png") });
  await phone.close();
} catch (e) {
  check(false, "browser test crashed: " + (e && e.stack ? e.stack : e));
} finally {
  fs.writeFileSync(path.join(results, "console.log"), log.join("\n") + "\n");
  await browser.close().catch(() => {});
  server.kill();
}

const wasm = path.join(buildDir, "lumo.wasm");
if (fs.existsSync(wasm)) figures.wasmKB = Math.round(fs.statSync(wasm).size / 1024);
const data = path.join(buildDir, "lumo.data");
if (fs.existsSync(data)) figures.dataKB = Math.round(fs.statSync(data).size / 1024);
fs.writeFileSync(path.join(results, "figures.json"), JSON.stringify(figures, null, 2) + "\n");
console.log("figures: " + JSON.stringify(figures));
console.log(failures ? `${failures} browser check(s) failed; the console is in ${results}/console.log` : "browser tests passed");
process.exit(failures ? 1 : 0);
