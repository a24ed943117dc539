// The page as a phone and a resized browser window use it: a finger's tap is one press where it
// lands, sound starts with the player's first gesture (the browser's autoplay rule) and the page
// says so, and a resized page resizes the canvas and the game's screen in it.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { usePage, openRoom, clickOn, frames, at, waitForSaved, width, height } from "./lib/page.mjs";

const shared = usePage();
before(shared.setUp);
after(shared.tearDown);

test("a finger's tap presses once where it lands, and starts the sound", async () => {
  const { context, page, log } = await openRoom(shared, { contextOptions: { hasTouch: true } });
  assert.ok(!log.has("sound started"), "sound started before the player touched the page");
  // The quick mute on the HUD: pressed twice (a touch and the mouse's copy of it), it would
  // give the sound back at once.
  const from = log.mark();
  await page.touchscreen.tap(...at(85, 1140));
  await log.waitFor("click: ", from);
  await waitForSaved(page, shared.scratch, "SFX", (on) => on === 0);
  await frames(page);
  const presses = log.lines.slice(from).filter((l) => l.includes("click: "));
  assert.deepEqual(presses, ["[debug] click: Canvas/Hud/QuickMute"]);
  // A phone's browser counts a touch as the player's gesture when it ends.
  await log.waitFor("sound started after the player's first gesture", from);
  await context.close();
});

test("a resized page resizes its canvas and the game's screen in it", async () => {
  const { context, page, log } = await openRoom(shared);
  const canvasSize = () => page.evaluate(() => [document.getElementById("canvas").width, document.getElementById("canvas").height]);
  assert.deepEqual(await canvasSize(), [width, height]);
  // Turned sideways: the 9:16 screen stands in the middle of a wide page.
  const [wide, low] = [1000, 600];
  await page.setViewportSize({ width: wide, height: low });
  await page.waitForFunction(([w, h]) => {
    const canvas = document.getElementById("canvas");
    return canvas.width === w && canvas.height === h;
  }, [wide, low]);
  await clickOn(page, log, 1000, 55, "Hud/SettingsButton", [wide, low]);
  await clickOn(page, log, 890, 230, "SettingsPanel/Card/Close", [wide, low]);
  await context.close();
});
