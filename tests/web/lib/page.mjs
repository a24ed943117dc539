// What the browser tests share: the page served from build/web on a free port, Debian's
// Chromium driven by playwright-core (no browser download), the page's console with waits for a
// line, clicks on the logical screen that wait for the game to name what they landed on, and
// the save the page keeps, read and prepared through SQLite's own tool.
//
// Every wait is for an event (a console line, a page state, a stored key); the only time limits
// are the test runner's, so a busy machine is slow but not wrong.
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync, readFileSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");
export const site = process.env.IC_WEB_DIR || path.join(root, "build/web");
const chromiumPath = process.env.IC_CHROMIUM || "/usr/bin/chromium";
export const width = 450;
export const height = 800;

// The page server (scripts/serve-web.py on port 0: it says which port it took).
export async function startServer() {
  const server = spawn("python3", [path.join(root, "scripts/serve-web.py"), site, "0"], {
    // Its request lines only with the pages' consoles (IC_WEB_ECHO=1).
    stdio: ["ignore", "pipe", process.env.IC_WEB_ECHO ? "inherit" : "ignore"],
  });
  const address = await new Promise((resolve, reject) => {
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const found = text.match(/http:\/\/localhost:(\d+)\//);
      if (found) resolve(`http://127.0.0.1:${found[1]}/`);
    });
    server.on("exit", (code) => reject(new Error(`the page server exited (${code})`)));
  });
  return { address, stop: () => server.kill() };
}

// Chromium as the tests need it: software WebGL, and the browser's autoplay rule as a player's
// browser has it unless a test says otherwise.
export function launchBrowser(extraArgs = []) {
  return chromium.launch({
    executablePath: chromiumPath,
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", ...extraArgs],
  });
}

// Everything a test file needs before its first test and after its last one.
export function usePage({ browserArgs = [] } = {}) {
  const shared = {};
  shared.setUp = async () => {
    shared.scratch = mkdtempSync(path.join(tmpdir(), "ic-web-"));
    shared.server = await startServer();
    shared.address = shared.server.address;
    shared.browser = await launchBrowser(browserArgs);
  };
  shared.tearDown = async () => {
    await shared.browser?.close();
    shared.server?.stop();
    if (shared.scratch) rmSync(shared.scratch, { recursive: true, force: true });
  };
  return shared;
}

// The page's console, kept, with a wait for a line that contains a text (counting from the
// line `from` on, so that a wait can ask for the next such line).
export function watchConsole(page) {
  const lines = [];
  const waiters = [];
  const check = () => {
    for (const w of waiters.splice(0)) {
      const at = lines.findIndex((l, i) => i >= w.from && l.includes(w.text));
      if (at >= 0) w.resolve(at);
      else waiters.push(w);
    }
  };
  page.on("console", (message) => {
    lines.push(message.text());
    // IC_WEB_ECHO=1 shows the pages' consoles as they go, for a test that waits for ever.
    if (process.env.IC_WEB_ECHO) process.stderr.write(`[page] ${message.text()}\n`);
    check();
  });
  page.on("pageerror", (error) => lines.push(`page error: ${error.message}`));
  return {
    lines,
    mark: () => lines.length,
    // Resolves with the index of the line found.
    waitFor(text, from = 0) {
      return new Promise((resolve) => {
        waiters.push({ text, from, resolve });
        check();
      });
    },
    has: (text, from = 0) => lines.some((l, i) => i >= from && l.includes(text)),
    tail: (n = 30) => lines.slice(-n).join("\n"),
  };
}

// A point of the 1080×1920 logical screen on the page, where the game's 9:16 screen sits in a
// page of the given size (centred, as large as fits).
export function at(x, y, w = width, h = height) {
  const scale = Math.min(w / 1080, h / 1920);
  return [(w - 1080 * scale) / 2 + x * scale, (h - 1920 * scale) / 2 + y * scale];
}

// Two frames of the page: the first takes in what happened, the second has drawn its answer.
export function frames(page) {
  return page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// A click on the logical screen that must land on the button whose path ends in `target`
// (the page started with ?verbose=1 names every click's target on the console). A click that
// lands nowhere, because the panel is still coming in, is made again on the next frames.
export async function clickOn(page, log, x, y, target, size = [width, height]) {
  for (let tries = 0; ; tries++) {
    if (tries === 200) throw new Error(`no click at ${x},${y} landed on ${target}:\n${log.tail()}`);
    const from = log.mark();
    await page.mouse.click(...at(x, y, ...size));
    await frames(page);
    const landed = log.lines.slice(from).find((l) => l.includes("click: "));
    if (landed) {
      const name = landed.replace(/.*click: /, "");
      if (name === target || name.endsWith("/" + target)) return;
      throw new Error(`the click at ${x},${y} landed on ${name}, not on ${target}`);
    }
  }
}

// The browser's file pickers the page opens, taken by the test (as a player's choice). Made when
// the page is: the browser hands pickers to the test only from a moment after this.
export function watchFilePickers(page) {
  const opened = [];
  const waiters = [];
  page.on("filechooser", (chooser) => (waiters.length ? waiters.shift()(chooser) : opened.push(chooser)));
  return { next: () => (opened.length ? Promise.resolve(opened.shift()) : new Promise((r) => waiters.push(r))) };
}

// Until every change of the saves has reached the browser's storage.
export async function savesKept(page, after = 0) {
  await page.waitForFunction(
    (n) => {
      const saves = window.Module && Module.icSaves;
      return saves && !saves.writing && !saves.again && saves.written > n;
    },
    after,
    { timeout: 0 },
  );
}

export const writesSoFar = (page) => page.evaluate(() => (window.Module && Module.icSaves ? Module.icSaves.written : 0));

// The page's save folder as files in a folder of the test's own.
export async function copySaves(page, scratch) {
  const files = await page.evaluate(() => {
    const out = {};
    for (const name of Module.FS.readdir("/saves")) {
      if (name.endsWith(".db") || name.includes(".db-")) out[name] = Array.from(Module.FS.readFile(`/saves/${name}`));
    }
    return out;
  });
  const folder = mkdtempSync(path.join(scratch, "save-"));
  for (const [name, bytes] of Object.entries(files)) writeFileSync(path.join(folder, name), Buffer.from(bytes));
  return folder;
}

export function sql(file, statement) {
  return execFileSync("sqlite3", ["-cmd", ".timeout 5000", file, statement]).toString().trim();
}

// The save's value for a key, as the page holds it now.
export async function savedValue(page, scratch, key, store = "save.db") {
  const folder = await copySaves(page, scratch);
  try {
    return sql(path.join(folder, store), `SELECT value FROM kv WHERE key = '${key}'`);
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// Until the save's number under `key` satisfies `good`; returns it.
export async function waitForSaved(page, scratch, key, good, store = "save.db") {
  for (;;) {
    const value = await savedValue(page, scratch, key, store);
    if (value !== "" && good(Number(value))) return Number(value);
    await frames(page);
  }
}

// A returning player's save: past the first-run questions, the privacy answer, the tutorial and
// the story of Paris, a VIP whose start offers nothing, so that the room is what the page shows
// and nothing covers the HUD.
export const returningPlayer = [
  "'Gender',2,1",
  "'isWaitingForPrivacy',1,0",
  "'VIP',2,1",
  "'hasVip',1,1",
  "'Tutorial',1,1",
  "'TutorialOverlay',1,1",
  "'1Active',1,1",
  "'1Active2CutScene',1,1",
  "'2Active',1,1",
];

// Prepares the browser's storage of `context` with a save the page made itself on a first
// start, changed with SQLite's tool: `rows` into save.db, `settingsRows` into settings.db (each
// "'key',kind,value"). Returns a folder with the same files, for the window to start from.
export async function prepareSave(context, address, scratch, { rows = [], settingsRows = [] } = {}) {
  const page = await context.newPage();
  const log = watchConsole(page);
  await page.goto(address + "?web-clock=off");
  await log.waitFor('scene "boot" is on screen');
  await savesKept(page);
  const folder = await copySaves(page, scratch);
  await page.close();
  const insert = (store, list) =>
    list.length && sql(path.join(folder, store), `INSERT OR REPLACE INTO kv(key,kind,value) VALUES(${list.join("),(")})`);
  insert("save.db", rows);
  insert("settings.db", settingsRows);
  // SQLite's tool folds its journal back into the file when it closes: what is left is the save.
  const files = {};
  for (const name of readdirSync(folder)) files[name] = Array.from(readFileSync(path.join(folder, name)));
  const writer = await context.newPage();
  // Any page of the origin reaches its storage; this one is the server's "not found" page.
  await writer.goto(address + "storage-of-the-origin");
  await writer.evaluate(writeStoredFolder, { folder: "/saves", files });
  await writer.close();
  return folder;
}

// Runs in the page: the saves' folder as the emscripten file system keeps it in IndexedDB (one
// database named after the folder, one record per path), replaced by `files`.
async function writeStoredFolder({ folder, files }) {
  const db = await new Promise((resolve, reject) => {
    const open = indexedDB.open(folder);
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
  const transaction = db.transaction(["FILE_DATA"], "readwrite");
  const store = transaction.objectStore("FILE_DATA");
  const keys = await new Promise((resolve) => {
    const all = store.getAllKeys();
    all.onsuccess = () => resolve(all.result);
  });
  for (const key of keys) if (key !== folder) store.delete(key);
  const now = new Date();
  for (const [name, bytes] of Object.entries(files))
    store.put({ timestamp: now, mode: 0o100666, contents: new Uint8Array(bytes) }, `${folder}/${name}`);
  await new Promise((resolve, reject) => {
    transaction.oncomplete = resolve;
    transaction.onerror = () => reject(transaction.error);
  });
  db.close();
}

// The game's room with a returning player's save, in a context of its own.
export async function openRoom(shared, { query = "", contextOptions = {}, rows = returningPlayer, settingsRows = [] } = {}) {
  const context = await shared.browser.newContext({ viewport: { width, height }, ...contextOptions });
  const folder = await prepareSave(context, shared.address, shared.scratch, { rows, settingsRows });
  const page = await context.newPage();
  const log = watchConsole(page);
  await page.goto(shared.address + "?web-clock=off&verbose=1" + query);
  await log.waitFor('scene "map1" is on screen');
  return { context, page, log, folder };
}

// ImageMagick's root-mean-square difference of two pictures of one size, 0 (alike) to 1.
export function difference(a, b) {
  let text;
  try {
    text = execFileSync("compare", ["-metric", "RMSE", a, b, "null:"], { stdio: ["ignore", "pipe", "pipe"] }).toString();
  } catch (e) {
    // compare exits 1 when the pictures differ, and says by how much on standard error.
    text = e.stderr.toString();
  }
  const found = text.match(/\(([0-9.e-]+)\)/);
  if (!found) throw new Error(`compare could not compare ${a} and ${b}: ${text}`);
  return Number(found[1]);
}
