// Plays the browser build in headless Chromium as a phone player would: touches on the screen (through the
// game's own hit test), autoplay for a while, the prize room and the settings, then a reload that must keep the
// coins. Fails on a page error, an abort, a shader or GL error, or a blank picture. Prints frames a second and the
// time to the first frame.
// Usage: node browser_test.js --www DIR --chromium PATH [--seconds N] [--shots DIR]
"use strict";
const fs = require("fs");
const http = require("http");
const path = require("path");
const { chromium } = require("playwright-core");

function parseArgs(argv) {
  const o = { www: "", chromium: "/usr/bin/chromium", seconds: 8, shots: "" };
  for (let i = 2; i < argv.length; i += 2) {
    const key = argv[i].replace(/^--/, "");
    if (!(key in o)) throw new Error("unknown option " + argv[i]);
    o[key] = key === "seconds" ? Number(argv[i + 1]) : argv[i + 1];
  }
  if (!o.www) throw new Error("--www DIR is needed");
  return o;
}

const TYPES = { ".html": "text/html", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm",
  ".data": "application/octet-stream" };

// A plain static server on 127.0.0.1 (any free port).
function serve(root) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    const file = path.join(root, path.normalize(decodeURIComponent(url.pathname === "/" ? "/index.html" : url.pathname)));
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { "Content-Type": TYPES[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-store" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

class Failure extends Error {}
function check(ok, what) {
  if (!ok) throw new Failure(what);
  console.log("ok   " + what);
}

async function main() {
  const opt = parseArgs(process.argv);
  const root = path.resolve(opt.www);
  const server = await serve(root);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: opt.chromium,
    headless: true,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
  const problems = [];
  try {
    // A phone in portrait: touches, not a mouse, and a fresh storage of its own.
    const context = await browser.newContext({ viewport: { width: 390, height: 780 }, deviceScaleFactor: 1,
      hasTouch: true, isMobile: true });
    const page = await context.newPage();
    page.on("pageerror", (e) => problems.push("page error: " + e.message));
    page.on("crash", () => problems.push("page crashed"));
    page.on("response", (r) => { if (r.status() >= 400) problems.push(`${r.url()}: ${r.status()}`); });
    page.on("console", (m) => {
      const text = m.text();
      if (process.env.QV_WEB_VERBOSE) console.log("  [page] " + text);
      if (/abort|RuntimeError|shader|GL error|program link|exception|cannot keep saved files/i.test(text))
        problems.push("console: " + text);
    });
    const fail = () => { if (problems.length) throw new Failure(problems.join("\n")); };

    const snapshot = async () => JSON.parse(await page.evaluate(() =>
      window.Module && Module.calledRun ? Module.ccall("qv_snapshot", "string", [], []) : "null"));
    const waitFor = async (what, test, seconds = 20) => {
      const end = Date.now() + seconds * 1000;
      let s = null;
      for (;;) {
        fail();
        s = await snapshot().catch(() => null);
        if (s && test(s)) return s;
        if (Date.now() > end) throw new Failure(`${what}: not within ${seconds} s (scene ${s && s.scene})`);
        await sleep(100);
      }
    };
    // A touch (or a click) where the game's hit test gives the named widget, with every other widget present.
    const touchWidget = async (name, how = "touch") => {
      const at = await page.evaluate((n) => {
        const r = JSON.parse(Module.ccall("qv_touch_point", "string", ["string"], [n]));
        if (!r) return null;
        const box = Module.canvas.getBoundingClientRect();
        return { x: box.left + r.x * box.width, y: box.top + r.y * box.height };
      }, name);
      if (!at) throw new Failure(`no point of the screen reaches ${name}`);
      if (how === "touch") await page.touchscreen.tap(at.x, at.y);
      else await page.mouse.click(at.x, at.y);
    };
    const notBlank = async (file) => {
      const png = await page.screenshot(file ? { path: file } : {});
      // Distinct colours of a coarse sample of the picture: a blank or one-colour page has one or two.
      const colours = await page.evaluate(async (b64) => {
        const img = new Image();
        img.src = "data:image/png;base64," + b64;
        await img.decode();
        const c = document.createElement("canvas");
        c.width = 64; c.height = 128;
        const g = c.getContext("2d");
        g.drawImage(img, 0, 0, c.width, c.height);
        const d = g.getImageData(0, 0, c.width, c.height).data;
        const seen = new Set();
        for (let i = 0; i < d.length; i += 4) seen.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | (d[i + 2] >> 3));
        return seen.size;
      }, png.toString("base64"));
      return colours;
    };
    const shot = (name) => (opt.shots ? path.join(opt.shots, `web_${name}.png`) : "");
    if (opt.shots) fs.mkdirSync(opt.shots, { recursive: true });

    await page.goto(base, { waitUntil: "load" });
    let s = await waitFor("the first frames", (x) => x.page.frames >= 3 && x.scene !== "", 60);
    const firstFrameMs = s.page.firstFrameMs;
    s = await waitFor("the profile loaded", (x) => x.profile && x.profile.isLoaded, 20);
    const startCoins = s.profile.coinNo;  // a new player's gift
    check(s.run && s.run.isStart === false, `the start screen shows (scene "${s.scene}", first frame at ${firstFrameMs.toFixed(0)} ms)`);
    await sleep(2000);  // the curtain opens
    check((await notBlank(shot("start"))) > 20, "the start screen is not blank");

    // The settings and the prize room, through touches on the menu bar; back with the back buttons.
    for (const [button, scene, back] of [["settingButton", "setting", "back"], ["priceButton", "price", "back"]]) {
      await touchWidget(button);
      s = await waitFor(`${button} opens ${scene}`, (x) => x.scene === scene);
      check(true, `a touch on ${button} opens "${scene}"`);
      await sleep(1000);
      check((await notBlank(shot(scene))) > 20, `"${scene}" is not blank`);
      if (scene === "setting") {
        // A link opens in a new tab (which cannot load here: only its opening counts).
        const popup = context.waitForEvent("page", { timeout: 5000 }).catch(() => null);
        await touchWidget("websiteButton");
        const tab = await popup;
        check(tab !== null, "a touch on websiteButton opens a new tab");
        if (tab) await tab.close();
        await page.bringToFront();
        await sleep(300);
      }
      await touchWidget(back, "mouse");
      s = await waitFor(`back from ${scene}`, (x) => x.scene !== scene && x.run);
      check(true, `a click on ${back} leaves "${scene}"`);
    }

    // Sound starts with the first touch (the browser allows it from then on).
    const sound = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none");
    check(sound === "running", `sound runs after the first touch (${sound})`);

    // A tap on the play area starts the run; then the bot plays.
    await sleep(500);
    s = await waitFor("the start screen again", (x) => x.run && !x.run.isStart, 20);
    const box = await page.evaluate(() => { const b = Module.canvas.getBoundingClientRect(); return { x: b.left + b.width / 2, y: b.top + b.height * 0.45 }; });
    await page.touchscreen.tap(box.x, box.y);
    s = await waitFor("a tap starts the run", (x) => x.run && x.run.isStart, 10);
    check(true, "a tap on the play area starts the run");
    check(await page.evaluate(() => Module._qv_autoplay(1)) === 1, "autoplay is on");
    const before = { frames: s.page.frames, at: Date.now(), busy: s.page.busyMs };
    const score0 = s.run.Score;
    await sleep(opt.seconds * 1000);
    s = await waitFor("frames go on", () => true);
    const fps = (s.page.frames - before.frames) / ((Date.now() - before.at) / 1000);
    const frameMs = (s.page.busyMs - before.busy) / Math.max(1, s.page.frames - before.frames);
    const best = Math.max(s.run.Score, s.profile.bestScore);
    check(best > score0, `the score rises under autoplay (${score0} -> ${s.run.Score}, best ${best})`);
    check((await notBlank(shot("run"))) > 20, "the run is not blank");
    fail();

    // Coins and skins survive a reload: the game saves, the page keeps its storage.
    const coinsKey = "coinNo", skinsKey = "characterUnlocked";
    // The bot plays on (restarting after a game over) until it has picked up a coin beyond the new player's gift.
    s = await waitFor("a coin picked up", (x) => x.profile[coinsKey] > startCoins, 150);
    check(true, `coins picked up under autoplay (${startCoins} -> ${s.profile[coinsKey]})`);
    await page.evaluate(() => Module._qv_autoplay(0));
    // Wait for a game over (the save), at most a while; the bot is stopped so the avatar falls soon.
    s = await waitFor("a game over", (x) => x.run && (x.run.isEnd || !x.run.isStart), 60);
    await sleep(1500);
    s = await snapshot();
    const coins = s.profile[coinsKey];
    const skins = JSON.stringify(s.profile[skinsKey]);
    const bestScore = s.profile.bestScore;
    check(bestScore > 0, `a best score is kept (${bestScore})`);
    // The save's own flush to the browser's storage, nothing more: no hook of the test asks for it.
    let flushed = false;
    for (let i = 0; i < 50 && !flushed; ++i, await sleep(100))
      flushed = await page.evaluate(() => Module.qvPersist.flushes > 0 && !Module.qvPersist.busy);
    check(flushed, "the save went to the browser's storage");
    await page.reload({ waitUntil: "load" });
    const s2 = await waitFor("the game after the reload", (x) => x.page.frames >= 3 && x.profile && x.profile.isLoaded !== false, 60);
    check(s2.profile[coinsKey] === coins, `coins survive the reload (${coins} -> ${s2.profile[coinsKey]})`);
    check(JSON.stringify(s2.profile[skinsKey]) === skins, "unlocked skins survive the reload");
    check(s2.profile.bestScore === bestScore, `the best score survives the reload (${s2.profile.bestScore})`);
    fail();

    console.log(`figure: browser frames a second ${fps.toFixed(1)} (${frameMs.toFixed(1)} ms of game work a frame), first frame ${firstFrameMs.toFixed(0)} ms after navigation`);
    console.log(`figure-json: ${JSON.stringify({ fps, frameMs, firstFrameMs })}`);
  } finally {
    await browser.close();
    server.close();
  }
}

main().then(() => { console.log("browser test: passed"); }, (e) => {
  console.error("FAIL " + (e instanceof Failure ? e.message : e.stack || e));
  process.exit(1);
});
