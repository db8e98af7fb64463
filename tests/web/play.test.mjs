// Playing in the page: touch, the back button, links, viewports, a whole autoplayed game against the
// desktop's headless game, and the offline copy.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import {
  openPage, waitForScene, waitForGameTime, gameTime, control, touchTap, touchDrag, objectCentre, worldToPage,
  waitForSceneClosingAds, cellDifferences, withBrowserAndSite } from './support.mjs';

const env = withBrowserAndSite();

const phone = { viewport: { width: 844, height: 390 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

async function acceptNotice(page) {
  await page.waitForFunction(() => window.dressmaker?.control({ cmd: 'find', name: 'acceptButton' }).ok,
    null, { timeout: 20000 });
  await waitForGameTime(page, 1.5);  // the notice has come up
  const at = await objectCentre(page, 'acceptButton');
  await touchTap(page, at.x, at.y);
  await page.waitForFunction(() => window.dressmaker.control({ cmd: 'state' }).settings.Consent_Accepted === 1,
    null, { timeout: 10000 });
}

test('touch: a finger taps Play, and drags a listed item in the shop into the cart', async () => {
  const context = await env.browser.newContext(phone);
  const { page, errors } = await openPage(context, env.site.url + '?scene=0MainScene');
  await waitForScene(page, '0MainScene');
  await acceptNotice(page);
  await waitForGameTime(page, 3.0);
  const play = await objectCentre(page, 'playButton');
  await touchTap(page, play.x, play.y);
  await waitForScene(page, 'LoadingScene', 10000);

  await page.goto(env.site.url + '?scene=2shopping');
  await waitForScene(page, '2shopping');
  await waitForGameTime(page, 2.0);
  const before = (await control(page, { cmd: 'state' })).game.ThingsCounter;
  const item = await objectCentre(page, 'thread (1)');  // the listed thread of the default order
  const cart = await objectCentre(page, 'objectCollider');
  await touchDrag(page, item, cart, 25);
  await page.waitForFunction((n) => window.dressmaker.control({ cmd: 'state' }).game.ThingsCounter === n + 1,
    before, { timeout: 5000 });
  assert.deepEqual(errors, []);
  await context.close();
});

test('a second finger is ignored while the first plays', async () => {
  const context = await env.browser.newContext(phone);
  const { page } = await openPage(context, env.site.url + '?scene=2shopping');
  await waitForScene(page, '2shopping');
  await waitForGameTime(page, 2.0);
  const item = await objectCentre(page, 'thread (1)');
  const cart = await objectCentre(page, 'objectCollider');
  const a = await worldToPage(page, item.x, item.y);
  const b = await worldToPage(page, cart.x, cart.y);
  const far = await worldToPage(page, -6, -4);
  const cdp = await context.newCDPSession(page);
  const send = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  await send('touchStart', [{ x: a.x, y: a.y, id: 1 }]);
  await page.waitForTimeout(50);
  // A second finger lands far away and moves: the item must follow the first finger only.
  await send('touchStart', [{ x: a.x, y: a.y, id: 1 }, { x: far.x, y: far.y, id: 2 }]);
  for (let i = 1; i <= 20; ++i) {
    const t = i / 20;
    await send('touchMove', [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t, id: 1 }, { x: far.x + i, y: far.y, id: 2 }]);
    await page.waitForTimeout(20);
  }
  await send('touchEnd', [{ x: far.x + 20, y: far.y, id: 2 }]);
  await page.waitForTimeout(50);
  await send('touchEnd', []);
  await page.waitForFunction(() => window.dressmaker.control({ cmd: 'state' }).game.ThingsCounter === 1,
    null, { timeout: 5000 });
  await context.close();
});

test('the browser takes the graphics away and gives them back: the game goes on, then draws as before and takes touches', async () => {
  const context = await env.browser.newContext({ viewport: { width: 1200, height: 800 }, deviceScaleFactor: 1, hasTouch: true });
  const { page, errors, lines } = await openPage(context, env.site.url + '?scene=0MainScene');
  await waitForScene(page, '0MainScene');
  await waitForGameTime(page, 4.0);  // the notice has come up, the banner is in
  const before = await page.screenshot({ path: process.env.DM_SHOTS ? `${process.env.DM_SHOTS}/before.png` : undefined });
  // What a phone's browser does to a tab it puts in the background or a GPU it resets.
  await page.evaluate(() => {
    window.loseContext = window.Module.ctx.getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  });
  await page.waitForFunction(() => window.Module.ctx.isContextLost(), null, { timeout: 5000 });
  const lostAt = await gameTime(page);
  await waitForGameTime(page, lostAt + 0.5);  // the game goes on meanwhile
  await page.evaluate(() => window.loseContext.restoreContext());
  await page.waitForFunction(() => !window.Module.ctx.isContextLost(), null, { timeout: 5000 });
  await waitForGameTime(page, (await gameTime(page)) + 1.0);
  assert.ok(lines.some((l) => l.includes('renderer made again')), 'the renderer is made again');
  const after = await page.screenshot({ path: process.env.DM_SHOTS ? `${process.env.DM_SHOTS}/after.png` : undefined });
  // The menu as it was (its slow ambient motion moves a few cells a little); a black canvas or missing
  // pictures move most cells far.
  const { cells, error } = await cellDifferences(page, before, after, 12, 8);
  assert.equal(error, undefined);
  const far = cells.filter((d) => d > 40).length;
  const mean = cells.reduce((a, b) => a + b, 0) / cells.length;
  assert.ok(far <= 6 && mean < 12, `the menu is not drawn as before: ${far} cells far off, mean ${mean.toFixed(1)}`);
  assert.ok(!lines.some((l) => l.includes('art broken')), 'no picture is spoilt');
  await acceptNotice(page);  // a touch still lands
  assert.deepEqual(errors, []);
  await context.close();
});

test('the back button: from a stage to the menu, on the menu the exit dialog, whose yes ends the game', async () => {
  const context = await env.browser.newContext({ viewport: { width: 1200, height: 800 } });
  const { page } = await openPage(context, env.site.url + '?scene=1CounterScene');
  await waitForScene(page, '1CounterScene');
  await waitForGameTime(page, 1.0);
  await page.goBack({ waitUntil: 'commit' }).catch(() => {});  // the page's own history entry
  await waitForScene(page, '0MainScene', 10000);
  assert.equal(new URL(page.url()).pathname, '/', 'the back button stayed in the game');
  await waitForGameTime(page, (await control(page, { cmd: 'step', frames: 0 })).time + 1.0);
  await page.keyboard.press('Escape');
  await page.waitForFunction(() => window.dressmaker.control({ cmd: 'find', name: 'YesButton' }).ok,
    null, { timeout: 10000 });
  await page.waitForTimeout(1500);  // the dialog's buttons come up
  const yes = await objectCentre(page, 'YesButton');
  const p = await worldToPage(page, yes.x, yes.y);
  await page.mouse.click(p.x, p.y);
  await page.waitForSelector('#ended', { state: 'visible', timeout: 10000 });
  const t1 = (await control(page, { cmd: 'step', frames: 0 })).time;
  await page.waitForTimeout(500);
  const t2 = (await control(page, { cmd: 'step', frames: 0 })).time;
  assert.equal(t1, t2, 'the game loop has stopped');
  await context.close();
});

test('links open in a new tab without a way back to the game, and only web addresses', async () => {
  const context = await env.browser.newContext({ viewport: { width: 1200, height: 800 } });
  await context.route(/^https?:\/\/(?!127\.0\.0\.1)/, (route) => route.fulfill({ status: 200, body: 'store' }));
  const { page } = await openPage(context, env.site.url + '?scene=0MainScene');
  await waitForScene(page, '0MainScene');
  await acceptNotice(page);
  await waitForGameTime(page, 4.0);
  const rate = await objectCentre(page, 'RateUs');
  const p = await worldToPage(page, rate.x, rate.y);
  const [tab] = await Promise.all([context.waitForEvent('page', { timeout: 10000 }), page.mouse.click(p.x, p.y)]);
  assert.match(tab.url(), /^https?:\/\//);
  assert.equal(await tab.evaluate(() => window.opener), null, 'the new tab has no opener');
  const refused = await page.evaluate(() => window.Module.dmPage.openInNewTab('javascript:alert(1)'));
  assert.equal(refused, false);
  await context.close();
});

for (const [name, options] of [
  ['phone portrait', { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true }],
  ['phone landscape', phone],
  ['tablet', { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true }],
]) {
  test(`${name}: the view is letterboxed at 1.5 in device pixels and a tap on Play lands`, async () => {
    const context = await env.browser.newContext(options);
    const { page } = await openPage(context, env.site.url + '?scene=0MainScene');
    await waitForScene(page, '0MainScene');
    const canvas = await page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, dpr: devicePixelRatio };
    });
    assert.equal(canvas.cssW, options.viewport.width);
    assert.equal(canvas.cssH, options.viewport.height);
    assert.equal(canvas.w, Math.round(canvas.cssW * canvas.dpr), 'drawn in device pixels');
    // Outside the 15 x 10 view the bars are black; inside, the scene.
    const shot = await page.screenshot();
    const probe = await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const cv = document.createElement('canvas');
      cv.width = img.width; cv.height = img.height;
      const g = cv.getContext('2d');
      g.drawImage(img, 0, 0);
      const at = (x, y) => Array.from(g.getImageData(Math.floor(x), Math.floor(y), 1, 1).data.slice(0, 3));
      const k = Math.min(img.width / 15, img.height / 10);
      const vw = 15 * k, vh = 10 * k;
      const x0 = (img.width - vw) / 2, y0 = (img.height - vh) / 2;
      // The bar below: in portrait the bar above holds the turn-the-device picture.
      return { inside: at(img.width / 2, y0 + 4), barA: x0 > 4 ? at(x0 / 2, img.height / 2) : null,
               barB: y0 > 4 ? at(img.width / 2, img.height - y0 / 2) : null };
    }, shot.toString('base64'));
    const sum = (c) => c[0] + c[1] + c[2];
    assert.ok(sum(probe.inside) > 60, 'the scene is drawn inside the view');
    // The bars have the window's letterbox colour (a dark plum), far from the scene's light colours.
    for (const bar of [probe.barA, probe.barB]) if (bar) assert.ok(sum(bar) < 100, `bars are dark: ${bar}`);
    await acceptNotice(page);
    await waitForGameTime(page, 3.0);
    const play = await objectCentre(page, 'playButton');
    await touchTap(page, play.x, play.y);
    await waitForScene(page, 'LoadingScene', 10000);
    await context.close();
  });
}

// Pixels of a page screenshot near `rgb` (each channel within `tol`) in the bar above the view and in the
// bars beside it.
async function barColours(page, rgb, tol) {
  const shot = await page.screenshot();
  return page.evaluate(async ([b64, want, t]) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const cv = document.createElement('canvas');
    cv.width = img.width; cv.height = img.height;
    const g = cv.getContext('2d');
    g.drawImage(img, 0, 0);
    const k = Math.min(img.width / 15, img.height / 10);
    const x0 = Math.floor((img.width - 15 * k) / 2), y0 = Math.floor((img.height - 10 * k) / 2);
    const count = (x, y, w, h) => {
      if (w <= 0 || h <= 0) return 0;
      const d = g.getImageData(x, y, w, h).data;
      let n = 0;
      for (let i = 0; i < d.length; i += 4)
        if (Math.abs(d[i] - want[0]) <= t && Math.abs(d[i + 1] - want[1]) <= t && Math.abs(d[i + 2] - want[2]) <= t) ++n;
      return n;
    };
    return { above: count(0, 0, img.width, y0), beside: count(0, 0, x0, img.height), barHeight: y0 };
  }, [shot.toString('base64'), rgb, tol]);
}

test('phone portrait: the bar above the game shows a picture to turn the phone, which goes when it is turned', async () => {
  const context = await env.browser.newContext(
    { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const { page, errors } = await openPage(context, env.site.url + '?scene=4cuttingClothes');
  await waitForScene(page, '4cuttingClothes');
  await waitForGameTime(page, 1.0);
  // The picture's yellow arrow and the phones' teal screens (no words).
  const arrow = [255, 202, 40], screen = [127, 209, 199];
  const upright = await barColours(page, arrow, 16);
  assert.ok(upright.barHeight > 200, `a tall bar above the view: ${upright.barHeight}`);
  assert.ok(upright.above > 500, `the arrow is drawn in the bar: ${upright.above} pixels`);
  assert.ok((await barColours(page, screen, 16)).above > 1000, 'the phones are drawn in the bar');
  // Turned: the view fills the height, with bars beside it, and the picture has gone.
  await page.setViewportSize({ width: 844, height: 390 });
  await page.waitForFunction(() => document.getElementById('canvas').width > document.getElementById('canvas').height);
  await waitForGameTime(page, (await control(page, { cmd: 'step', frames: 0 })).time + 0.5);
  const turned = await barColours(page, arrow, 16);
  assert.equal(turned.above + turned.beside, 0, 'no picture once turned');
  assert.deepEqual(errors, []);
  await context.close();
});

test('a whole autoplayed game in the page follows the desktop headless game of the same seed', async () => {
  const seed = 5;
  const exe = process.env.DRESSMAKER_EXE;
  assert.ok(exe && fs.existsSync(exe), `the desktop build is needed (DRESSMAKER_EXE=${exe})`);
  // Progress lines on standard output, the game's log on standard error: one pipe keeps their order.
  const desktop = execFileSync('sh', ['-c', '"$0" --headless --autoplay --seed "$1" 2>&1', exe, String(seed)],
    { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'pipe', 'pipe'] });
  const pick = (lines) => lines.filter((l) => / scene |Interstitial Showed|autoplay done/.test(l)).map((l) => l.trim());
  const context = await env.browser.newContext({ viewport: { width: 900, height: 600 } });
  const { page, lines, errors } = await openPage(context, env.site.url + `?autoplay&fast&seed=${seed}`);
  for (let waited = 0; waited < 240000 && !lines.some((l) => /autoplay (done|stuck)/.test(l)); waited += 250)
    await page.waitForTimeout(250);
  assert.ok(lines.some((l) => l.includes('autoplay done')), `the page's game did not finish: ${lines.slice(-5).join(' | ')}`);
  assert.deepEqual(pick(lines), pick(desktop.split('\n')));
  assert.deepEqual(errors, []);
  await context.close();
});

test('offline: after one visit the game starts and plays with no network', async () => {
  const context = await env.browser.newContext({ viewport: { width: 900, height: 600 } });
  const { page } = await openPage(context, env.site.url + '?scene=0MainScene');
  await waitForScene(page, '0MainScene');
  await page.evaluate(async () => {
    const reg = await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
    return reg.active.state;
  });
  await context.setOffline(true);
  await page.reload();
  await waitForScene(page, '0MainScene', 20000);
  await acceptNotice(page);
  await waitForGameTime(page, 3.0);
  const play = await objectCentre(page, 'playButton');
  const p = await worldToPage(page, play.x, play.y);
  await page.mouse.click(p.x, p.y);
  await waitForScene(page, 'LoadingScene', 10000);
  await waitForSceneClosingAds(page, '1CounterScene', 20000);
  const missing = await page.evaluate(() => document.body.dataset.missing || '');
  assert.equal(missing, '');
  await context.close();
});
