// The browser build in Debian's Chromium, headless, from a local server: a new player's first
// run (host, language, the story skipped, privacy, a long press and a tap on the room, the like
// exchange, the house bought), then a reload that must find the purchase and the balances kept
// in the browser's storage.
//
//   node --test tests/web/   (make web-test; needs make web first)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
const site = process.env.IC_WEB_DIR || path.join(root, "build/web");
const chromiumPath = process.env.IC_CHROMIUM || "/usr/bin/chromium";
const width = 450;
const height = 800;

let server;
let address;
let browser;
let scratch;

before(async () => {
  scratch = mkdtempSync(path.join(tmpdir(), "ic-web-"));
  // Port 0: the server takes a free one and says which.
  server = spawn("python3", [path.join(root, "scripts/serve-web.py"), site, "0"], { stdio: ["ignore", "pipe", "inherit"] });
  address = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const found = text.match(/http:\/\/localhost:(\d+)\//);
      if (found) resolve(`http://127.0.0.1:${found[1]}/`);
    });
    server.on("exit", (code) => reject(new Error(`the page server exited (${code})`)));
  });
  browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"],
  });
});

after(async () => {
  await browser?.close();
  server?.kill();
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// The page's console, kept, with a wait for a line that contains a text.
function watchConsole(page) {
  const lines = [];
  const waiters = [];
  page.on("console", (message) => {
    const text = message.text();
    lines.push(text);
    for (const w of waiters.splice(0)) if (text.includes(w.text)) w.resolve(); else waiters.push(w);
  });
  page.on("pageerror", (error) => lines.push(`page error: ${error.message}`));
  return {
    lines,
    waitFor(text, seconds = 60) {
      if (lines.some((l) => l.includes(text))) return Promise.resolve();
      return new Promise((resolve, reject) => {
        const timer = setTimeout(() => reject(new Error(`no "${text}" on the console after ${seconds} s:\n${lines.slice(-30).join("\n")}`)), seconds * 1000);
        waiters.push({ text, resolve: () => { clearTimeout(timer); resolve(); } });
      });
    },
  };
}

// A point of the 1080×1920 logical screen on the 9:16 canvas.
const at = (x, y) => [(x * width) / 1080, (y * height) / 1920];

async function click(page, console, x, y) {
  await page.mouse.click(...at(x, y));
  // One frame takes the click in; two are sure to have drawn its answer.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// Waits until every change of the saves has reached the browser's storage.
async function savesKept(page) {
  await page.waitForFunction(() => {
    const saves = window.Module && Module.icSaves;
    return saves && !saves.writing && !saves.again && saves.written > 0;
  });
}

// The save's value for a key, read from the save database the page keeps.
async function savedValue(page, key) {
  const files = await page.evaluate(() => {
    const out = {};
    for (const name of Module.FS.readdir("/saves")) {
      if (name.startsWith("save.db")) out[name] = Array.from(Module.FS.readFile(`/saves/${name}`));
    }
    return out;
  });
  const folder = mkdtempSync(path.join(scratch, "save-"));
  for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(folder, name), Buffer.from(bytes));
  return execFileSync("sqlite3", [path.join(folder, "save.db"), `SELECT value FROM kv WHERE key = '${key}'`]).toString().trim();
}

test("a first run in the browser is kept across a reload", async () => {
  const context = await browser.newContext({ viewport: { width, height } });
  const page = await context.newPage();
  const log = watchConsole(page);
  await page.goto(address + "?web-clock=off");
  await log.waitFor('scene "map1" is on screen');
  await page.evaluate(() => new Promise((r) => setTimeout(r, 500)));

  // Host (male), language (OK), skip the story, privacy (16 or older).
  for (const [x, y] of [[760, 960], [540, 1220], [940, 100], [540, 1130]]) await click(page, log, x, y);
  // Hold on the room while the tank lasts, then tap it.
  await page.mouse.move(width / 2, (height * 2) / 3);
  await page.mouse.down();
  await page.evaluate(() => new Promise((r) => setTimeout(r, 7000)));
  await page.mouse.up();
  await click(page, log, 540, 1280);
  // Exchange the likes, open the property tile, buy the house's first level, close the panel.
  for (const [x, y] of [[540, 1615], [756, 1780], [650, 765], [960, 390]]) await click(page, log, x, y);
  await page.screenshot({ path: path.join(scratch, "bought.png") });
  await savesKept(page);
  assert.equal(await savedValue(page, "House"), "1", "the house was not bought");
  const dollars = Number(await savedValue(page, "DollarKey"));

  await page.reload();
  const again = watchConsole(page);
  await again.waitFor('scene "map1" is on screen');
  assert.equal(await savedValue(page, "House"), "1", "the reload lost the house");
  assert.equal(await savedValue(page, "Gender"), "1", "the reload lost the host choice");
  assert.ok(Number(await savedValue(page, "DollarKey")) >= dollars - 1e-9, "the reload lost dollars");
  await context.close();
});

test("a second tab of the game plays nothing and says the game is open elsewhere", async () => {
  const context = await browser.newContext({ viewport: { width, height } });
  const first = await context.newPage();
  const log = watchConsole(first);
  await first.goto(address + "?web-clock=off");
  await log.waitFor('scene "boot" is on screen');
  const second = await context.newPage();
  const secondLog = watchConsole(second);
  await second.goto(address + "?web-clock=off");
  await second.waitForFunction(() => document.getElementById("notice").className === "failed");
  assert.match(await second.textContent("#notice"), /already open in another tab/);
  assert.ok(!secondLog.lines.some((l) => l.includes("--- Idle Channel")), "the second tab started the game");
  await context.close();
});

test("a page that cannot load its program says so", async () => {
  const context = await browser.newContext({ viewport: { width, height } });
  const page = await context.newPage();
  await page.route("**/idle-channel.js", (route) => route.abort());
  await page.goto(address);
  await page.waitForFunction(() => document.getElementById("notice").className === "failed");
  assert.match(await page.textContent("#notice"), /could not be loaded/);
  await context.close();
});
