// The local store and ad network in the browser, on the same modal overlay as in the window: a
// gold pack bought through the store's dialog (paid once, also across a reload), and a rewarded
// advert whose reward comes when its countdown ends.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import path from "node:path";
import { usePage, openRoom, clickOn, frames, waitForSaved, savesKept, writesSoFar, savedValue, copySaves, sql, returningPlayer } from "./lib/page.mjs";

const shared = usePage();
before(shared.setUp);
after(shared.tearDown);

async function ledger(page) {
  const folder = await copySaves(page, shared.scratch);
  return sql(path.join(folder, "store.db"), "SELECT product, state FROM transactions");
}

test("a gold pack bought on the store's dialog pays once, also across a reload", async () => {
  const { context, page, log } = await openRoom(shared);
  await log.waitFor("the local store is ready");
  // The shop button under the map button, the 1000 gold pack, and Buy, the dialog's first button.
  await clickOn(page, log, 995, 490, "Hud/ShopButton");
  await clickOn(page, log, 840, 610, "ShopPanel/Card/Gold1000");
  assert.ok(!log.has("bought com.idlechannel.gold1000"), "the pack was bought before the dialog was answered");
  await clickOn(page, log, 328, 1260, "ModalOverlay/Panel/Buttons/Button1");
  await log.waitFor("bought com.idlechannel.gold1000");
  await log.waitFor("confirmed");
  await savesKept(page, await writesSoFar(page));
  // The 10 gold every player starts with, and the pack's 1000.
  assert.equal(Number(await savedValue(page, shared.scratch, "GoldKey")), 1010);
  assert.equal(await ledger(page), "com.idlechannel.gold1000|confirmed");

  const reloaded = log.mark();
  await page.reload();
  await log.waitFor("the local store is ready", reloaded);
  await log.waitFor('scene "map1" is on screen', reloaded);
  assert.ok(!log.has("bought com.idlechannel.gold1000", reloaded), "the reload bought the pack again");
  assert.equal(Number(await savedValue(page, shared.scratch, "GoldKey")), 1010, "the reload paid the pack twice");
  assert.equal(await ledger(page), "com.idlechannel.gold1000|confirmed");
  await context.close();
});

// A player back after an hour away: the welcome-back panel's ×2 claim plays a rewarded advert.
test("a rewarded advert counts down on its card and pays its reward when the countdown ends", async () => {
  const away = new Date(Date.now() - 3900 * 1000).toISOString().replace(/\.\d+Z$/, ".0000000+00:00");
  const { context, page, log } = await openRoom(shared, {
    query: "&ads=rewarded=2,load=0.2",
    rows: [...returningPlayer, "'SetHasUserConsent',1,1"],
    settingsRows: [`'lastRewardTime',4,'${away}'`, "'is16Down',4,'false'"],
  });
  await log.waitFor("offline income: opening the panel for");
  // The advert may still be loading when the panel opens: a claim then fails quietly and the
  // panel stays, so the claim is made again until the advert shows.
  while (!log.has("Rewarded ad displayed")) {
    await clickOn(page, log, 730, 1260, "IdleIncomePanel/Panel/Card/Claim2X");
    for (let i = 0; i < 30 && !log.has("Rewarded ad displayed"); i++) await frames(page);
  }
  const shownAt = Date.now();
  const likesShown = Number(await savedValue(page, shared.scratch, "LikeKey"));
  // The room earns a few likes a second meanwhile; the doubled claim of an hour away is hundreds.
  const likes = await waitForSaved(page, shared.scratch, "LikeKey", (v) => v >= likesShown + 300);
  const seconds = (Date.now() - shownAt) / 1000;
  // The card counts down two seconds before it pays (the console's line and the saves' reads
  // reach the test a moment late, hence the allowance).
  assert.ok(seconds >= 1.5, `the reward came ${seconds} s after the advert showed, before its countdown ended`);
  assert.ok(likes > likesShown);
  await clickOn(page, log, 930, 580, "ModalOverlay/Panel/Close");
  await log.waitFor("Rewarded ad dismissed");
  await context.close();
});
