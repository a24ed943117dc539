// The save tools in the browser: the settings' save-file panel exports the game as a download
// and imports a file the player picks, with the checks and words of the window's path prompt.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { readFileSync, writeFileSync } from "node:fs";
import path from "node:path";
import { usePage, openRoom, clickOn, watchConsole, savesKept, writesSoFar, savedValue, prepareSave, watchFilePickers, returningPlayer } from "./lib/page.mjs";

const shared = usePage();
before(shared.setUp);
after(shared.tearDown);

const openSaveFilePanel = async (page, log) => {
  await clickOn(page, log, 1000, 55, "Hud/SettingsButton");
  await clickOn(page, log, 540, 1460, "SettingsPanel/Card/SaveFile");
};

// Picks `file` in the browser's picker the import button opens.
async function importFile(page, log, pickers, file) {
  await clickOn(page, log, 540, 1120, "SaveFilePanel/Card/Import");
  await (await pickers.next()).setFiles(file);
}

test("an exported save downloads, and importing it after a reload brings its balances back", async () => {
  const rich = [...returningPlayer, "'GoldKey',3,4321.0", "'DollarKey',3,1234.5"];
  const { context, page, log } = await openRoom(shared, { rows: rich });
  await openSaveFilePanel(page, log);
  const [download] = await Promise.all([page.waitForEvent("download"), clickOn(page, log, 540, 960, "SaveFilePanel/Card/Export")]);
  assert.equal(download.suggestedFilename(), "idle-channel-export.icsave");
  const exported = path.join(shared.scratch, "exported.icsave");
  await download.saveAs(exported);
  assert.match(readFileSync(exported, "utf8"), /^idle-channel save file\n/);
  await page.close();

  // The same browser, another game on its storage: poorer, until the file comes back.
  await prepareSave(context, shared.address, shared.scratch, { rows: [...returningPlayer, "'GoldKey',3,7.0", "'DollarKey',3,2.0"] });
  const again = await context.newPage();
  const againLog = watchConsole(again);
  const pickers = watchFilePickers(again);
  await again.goto(shared.address + "?web-clock=off&verbose=1");
  await againLog.waitFor('scene "map1" is on screen');
  assert.equal(await savedValue(again, shared.scratch, "GoldKey"), "7.0");

  // A damaged copy is refused in words and changes nothing.
  const damaged = path.join(shared.scratch, "damaged.icsave");
  writeFileSync(damaged, readFileSync(exported, "utf8").replace("4321", "9999"));
  await openSaveFilePanel(again, againLog);
  const beforeDamaged = againLog.mark();
  await importFile(again, againLog, pickers, damaged);
  await againLog.waitFor("checksum", beforeDamaged);
  assert.ok(!againLog.has("imported the save file", beforeDamaged), "a damaged file was imported");
  assert.equal(await savedValue(again, shared.scratch, "GoldKey"), "7.0");

  const beforeGood = againLog.mark();
  await importFile(again, againLog, pickers, exported);
  await againLog.waitFor("imported the save file", beforeGood);
  // The map starts again on the imported save: its currencies load the imported balances.
  await againLog.waitFor("Load4321GoldKey", beforeGood);
  await savesKept(again, await writesSoFar(again));
  assert.equal(Number(await savedValue(again, shared.scratch, "GoldKey")), 4321);
  assert.equal(Number(await savedValue(again, shared.scratch, "DollarKey")), 1234.5);

  // Kept in the browser's storage: a reload finds the imported game.
  await again.reload();
  const reloaded = watchConsole(again);
  await reloaded.waitFor('scene "map1" is on screen');
  assert.equal(Number(await savedValue(again, shared.scratch, "GoldKey")), 4321);
  await context.close();
});
