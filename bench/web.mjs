// The browser build's figures, as a player's browser on this machine sees them, from the page in
// build/web served on localhost to Debian's Chromium, headless:
//   - page load to the first drawn frame (RUNS loads, each with an empty cache),
//   - the page's transfer size compressed (gzip -9 of what the browser fetches),
//   - the game's own work in each frame at the browser's 60 Hz (the page times every frame it
//     runs), over SECONDS of a returning player's room after its first second.
//
//   node bench/web.mjs [RUNS] [SECONDS]     (bench/report.py runs it when build/web exists)
import { readFileSync, readdirSync, mkdtempSync, rmSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { tmpdir } from "node:os";
import path from "node:path";
import {
  site,
  startServer,
  launchBrowser,
  watchConsole,
  prepareSave,
  returningPlayer,
  width,
  height,
} from "../tests/web/lib/page.mjs";

const runs = Number(process.argv[2] || 5);
const seconds = Number(process.argv[3] || 10);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

// What the page fetches: the page, the program's script and WebAssembly, and the packed content.
let compressed = 0;
const parts = [];
for (const name of readdirSync(site).filter((n) => /\.(html|js|wasm|data)$/.test(n)).sort()) {
  const size = gzipSync(readFileSync(path.join(site, name)), { level: 9 }).length;
  compressed += size;
  parts.push(`${name} ${(size / 1e6).toFixed(2)}`);
}
console.log(`web: transfer size compressed ${(compressed / 1e6).toFixed(2)} MB (${parts.join(", ")})`);

const scratch = mkdtempSync(path.join(tmpdir(), "ic-web-bench-"));
const server = await startServer();
const browser = await launchBrowser();
try {
  const loads = [];
  for (let i = 0; i < runs; i++) {
    const context = await browser.newContext({ viewport: { width, height } });
    const page = await context.newPage();
    await page.goto(server.address + "?web-clock=off");
    // The page keeps the time of its first drawn frame, counted from the start of the navigation.
    loads.push(await (await page.waitForFunction(() => window.Module && Module.icFirstFrameMs, null, { timeout: 0 })).jsonValue());
    await context.close();
  }
  console.log(`web: first drawn frame, median ${median(loads).toFixed(0)} ms (runs: ${loads.map((v) => v.toFixed(0)).join(" ")})`);

  const context = await browser.newContext({ viewport: { width, height } });
  await prepareSave(context, server.address, scratch, { rows: returningPlayer });
  const page = await context.newPage();
  const log = watchConsole(page);
  await page.goto(server.address + "?web-clock=off");
  await log.waitFor('scene "map1" is on screen');
  const start = await page.evaluate(() => performance.now());
  await page.waitForFunction((until) => performance.now() >= until, start + (1 + seconds) * 1000, { timeout: 0, polling: 250 });
  const { began, work } = await page.evaluate(() => Module.icFrames);
  const measured = work.filter((_, i) => began[i] >= start + 1000);
  const worst = Math.max(...measured);
  const rate = measured.length / seconds;
  console.log(
    `web: frame work median ${median(measured).toFixed(2)} ms, worst after the first second ${worst.toFixed(2)} ms ` +
      `(${measured.length} frames, ${rate.toFixed(0)} Hz, ${measured.filter((w) => w > 16).length} over 16 ms)`,
  );
  await context.close();
} finally {
  await browser.close();
  server.stop();
  rmSync(scratch, { recursive: true, force: true });
}
