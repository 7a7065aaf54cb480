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
  await page.screenshot({ path: path.join(results, "drive.png") });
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
