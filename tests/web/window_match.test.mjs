// The page draws what the window draws: the room of one save at one size, as the browser shows it
// and as the window shows it on a virtual display, differ by no more than font rasterising does,
// while the page with another panel open differs by far more.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { cpSync, existsSync, mkdtempSync, readFileSync } from "node:fs";
import path from "node:path";
import { usePage, prepareSave, returningPlayer, watchConsole, clickOn, waitForSaved, difference, sql, root, width, height } from "./lib/page.mjs";

const shared = usePage();
before(shared.setUp);
after(shared.tearDown);

// The window of the desktop build: the release build `make web-test` makes, else the test build.
const windowBinary =
  process.env.IC_WINDOW_BIN ||
  [path.join(root, "build/release/idle-channel"), path.join(root, "build/debug-asan/idle-channel")].find(existsSync);

// Until `file` holds `text`, while `child` runs.
async function waitForFileText(file, text, child) {
  for (;;) {
    if (existsSync(file) && readFileSync(file, "utf8").includes(text)) return;
    if (child.exitCode !== null) throw new Error(`the window exited (${child.exitCode}) before "${text}"`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The moment both are shot: the room has earned this many likes on the save, by when the HUD's
// figures have eased to their amounts.
const shotAtLikes = 10;

// Until the window's save holds the likes of the shot.
async function waitForLikes(save, child) {
  for (;;) {
    if (Number(sql(save, "SELECT value FROM kv WHERE key = 'LikeKey'") || 0) >= shotAtLikes) return;
    if (child.exitCode !== null) throw new Error(`the window exited (${child.exitCode}) before its likes came`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// The window on a virtual display of its own, started on `saveDir`, and its picture of the first
// frame drawn once the room is on screen.
async function windowShot(saveDir, picture) {
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1080x1920x24", "-nolisten", "tcp"], {
    stdio: ["ignore", "ignore", "ignore", "pipe"],
  });
  let game;
  try {
    const display = await new Promise((resolve, reject) => {
      let text = "";
      xvfb.stdio[3].on("data", (chunk) => {
        text += chunk;
        if (text.includes("\n")) resolve(text.trim());
      });
      xvfb.on("exit", (code) => reject(new Error(`Xvfb exited (${code})`)));
    });
    const shots = mkdtempSync(path.join(shared.scratch, "shots-"));
    game = spawn(windowBinary, ["--save-dir", saveDir, "--quiet", "--web-clock", "off", "--window-size", `${width}x${height}`], {
      stdio: "ignore",
      env: { ...process.env, DISPLAY: `:${display}`, SDL_AUDIODRIVER: "dummy", IDLE_CHANNEL_SHOTS: shots, ASAN_OPTIONS: "detect_leaks=0" },
    });
    const log = path.join(saveDir, "idle-channel.log");
    await waitForFileText(log, 'scene "map1" is on screen', game);
    await waitForLikes(path.join(saveDir, "save.db"), game);
    game.kill("SIGUSR1");
    await waitForFileText(log, "screenshot written to", game);
    cpSync(path.join(shots, "shot-1.png"), picture);
  } finally {
    game?.kill("SIGKILL");
    xvfb.kill();
  }
}

test("the page's room matches the window's on the same save and size", { skip: !windowBinary && "no desktop build" }, async () => {
  // One save for both, made first: the window plays it, then the page does.
  const context = await shared.browser.newContext({ viewport: { width, height } });
  const folder = await prepareSave(context, shared.address, shared.scratch, { rows: returningPlayer });
  const windowSave = mkdtempSync(path.join(shared.scratch, "window-"));
  cpSync(folder, windowSave, { recursive: true });
  const windowPicture = path.join(shared.scratch, "window-room.png");
  await windowShot(windowSave, windowPicture);

  const page = await context.newPage();
  const log = watchConsole(page);
  await page.goto(shared.address + "?web-clock=off&verbose=1");
  await log.waitFor('scene "map1" is on screen');
  await waitForSaved(page, shared.scratch, "LikeKey", (likes) => likes >= shotAtLikes);
  const pageRoom = path.join(shared.scratch, "page-room.png");
  await page.screenshot({ path: pageRoom });
  await clickOn(page, log, 1000, 55, "Hud/SettingsButton");
  const pageSettings = path.join(shared.scratch, "page-settings.png");
  await page.screenshot({ path: pageSettings });

  // IC_WEB_PICTURES=FOLDER keeps the three pictures for a look.
  if (process.env.IC_WEB_PICTURES)
    for (const picture of [windowPicture, pageRoom, pageSettings]) cpSync(picture, path.join(process.env.IC_WEB_PICTURES, path.basename(picture)));
  const alike = difference(pageRoom, windowPicture);
  const other = difference(pageSettings, windowPicture);
  console.log(`room: page against window ${alike.toFixed(4)}, the page's settings against the window's room ${other.toFixed(4)}`);
  // The window's renderer and the page's WebGL filter the scaled pictures a little differently,
  // another FreeType build rasterises the text, and the balances are read a moment apart: all
  // that stays under this (about 0.06 measured). A panel over the room is far above it (0.45).
  const tolerance = 0.1;
  assert.ok(alike <= tolerance, `the page's room differs from the window's by ${alike} (RMSE)`);
  assert.ok(other > tolerance, `the page's settings panel passes for the window's room (RMSE ${other})`);
  await context.close();
});
