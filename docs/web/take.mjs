// Takes the README's picture of the page (docs/web/browser.png): a returning player's room in
// headless Chromium, shot once the save holds a few likes, so the HUD's figures have settled.
// Run from the repository root after `make web`: node docs/web/take.mjs [picture]
import path from "node:path";
import { usePage, openRoom, waitForSaved, returningPlayer, root } from "../../tests/web/lib/page.mjs";

const picture = process.argv[2] || path.join(root, "docs/web/browser.png");
const shared = usePage();
await shared.setUp();
try {
  const { page } = await openRoom(shared, { rows: [...returningPlayer, "'LikeKey',3,1200.0", "'DollarKey',3,340.0"] });
  await waitForSaved(page, shared.scratch, "LikeKey", (v) => Number(v) >= 1210);
  await page.locator("canvas").screenshot({ path: picture });
  console.log(`page picture written to ${picture}`);
} finally {
  await shared.tearDown();
}
