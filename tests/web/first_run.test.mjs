// The browser build in Debian's Chromium, headless, from a local server: a new player's first
// run (host, language, the story skipped, privacy, a long press and a tap on the room, the like
// exchange, the house bought), then a reload that must find the purchase and the balances kept
// in the browser's storage; one game per save across tabs; a page that cannot load says why.
//
//   node --test tests/web/   (make web-test; needs make web first)
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { usePage, watchConsole, clickOn, savesKept, savedValue, waitForSaved, at, width, height } from "./lib/page.mjs";

const shared = usePage();
before(shared.setUp);
after(shared.tearDown);

test("a first run in the browser is kept across a reload", async () => {
  const context = await shared.browser.newContext({ viewport: { width, height } });
  const page = await context.newPage();
  const log = watchConsole(page);
  await page.goto(shared.address + "?web-clock=off&verbose=1");
  await log.waitFor('scene "map1" is on screen');

  // Host (male), language (OK), skip the story, privacy (16 or older): each panel is clicked once
  // it takes the click.
  await clickOn(page, log, 760, 960, "GenderPanel/Male");
  await clickOn(page, log, 540, 1220, "LanguagePanel/Card/Close");
  await clickOn(page, log, 940, 100, "CutscenePanel/Window/Skip");
  await clickOn(page, log, 540, 1130, "PrivacyPanel/Card/Accept");
  // Hold on the room until the likes pay for the house's first level, then tap it.
  await page.mouse.move(...at(540, 1280));
  await page.mouse.down();
  await waitForSaved(page, shared.scratch, "LikeKey", (likes) => likes >= 45);
  await page.mouse.up();
  // Exchange the likes, open the property tile, buy the house's first level, close the panel.
  await clickOn(page, log, 540, 1615, "Hud/Exchange/ExchangeButton");
  await clickOn(page, log, 756, 1780, "Hud/Property");
  await clickOn(page, log, 650, 765, "UpgradePanel/Card/Row1/Buy");
  await clickOn(page, log, 960, 390, "UpgradePanel/Card/Close");
  await savesKept(page);
  assert.equal(await savedValue(page, shared.scratch, "House"), "1", "the house was not bought");
  const dollars = Number(await savedValue(page, shared.scratch, "DollarKey"));

  await page.reload();
  const again = watchConsole(page);
  await again.waitFor('scene "map1" is on screen');
  assert.equal(await savedValue(page, shared.scratch, "House"), "1", "the reload lost the house");
  assert.equal(await savedValue(page, shared.scratch, "Gender"), "1", "the reload lost the host choice");
  assert.ok(Number(await savedValue(page, shared.scratch, "DollarKey")) >= dollars - 1e-9, "the reload lost dollars");
  await context.close();
});

test("a second tab of the game plays nothing and says the game is open elsewhere", async () => {
  const context = await shared.browser.newContext({ viewport: { width, height } });
  const first = await context.newPage();
  const log = watchConsole(first);
  await first.goto(shared.address + "?web-clock=off");
  await log.waitFor('scene "boot" is on screen');
  const second = await context.newPage();
  const secondLog = watchConsole(second);
  await second.goto(shared.address + "?web-clock=off");
  await second.waitForFunction(() => document.getElementById("notice").className === "failed");
  assert.match(await second.textContent("#notice"), /already open in another tab/);
  assert.ok(!secondLog.has("--- Idle Channel"), "the second tab started the game");
  await context.close();
});

test("a page that cannot load its program says so", async () => {
  const context = await shared.browser.newContext({ viewport: { width, height } });
  const page = await context.newPage();
  await page.route("**/idle-channel.js", (route) => route.abort());
  await page.goto(shared.address);
  await page.waitForFunction(() => document.getElementById("notice").className === "failed");
  assert.match(await page.textContent("#notice"), /could not be loaded/);
  await context.close();
});
