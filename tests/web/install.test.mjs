// Installing and living on a phone: the manifest and its icons, a new build replacing the offline copy,
// full screen on the first touch, a browser where sound cannot start, a page sent to the background,
// turning the device.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { siteDir, openPage, waitForScene, waitForGameTime, objectCentre, touchTap, withBrowserAndSite } from './support.mjs';
import { startServer } from '../../tools/web/serve.mjs';

const env = withBrowserAndSite();

test('the manifest makes it installable: name, landscape, full screen, theme colour, icons from the art', async () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(siteDir, 'manifest.webmanifest'), 'utf8'));
  assert.equal(manifest.name, 'Dressmaker');
  assert.equal(manifest.orientation, 'landscape');
  assert.ok(['fullscreen', 'standalone'].includes(manifest.display));
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/i);
  const context = await env.browser.newContext();
  const page = await context.newPage();
  await page.goto(env.site.url);
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    assert.ok(icon, `an icon of ${size} pixels`);
    const dims = await page.evaluate(async (src) => {
      const img = new Image();
      img.src = src;
      await img.decode();
      return [img.naturalWidth, img.naturalHeight];
    }, icon.src);
    assert.deepEqual(dims, [size, size]);
  }
  await context.close();
});

test('a new build replaces the offline copy whole', async () => {
  // A copy of the site, visited once; then a new build (a new cache name) is put in its place.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'dm-site-'));
  fs.cpSync(siteDir, dir, { recursive: true });
  const server = await startServer(dir, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const context = await env.browser.newContext({ viewport: { width: 600, height: 400 } });
  const { page } = await openPage(context, url + '?scene=0MainScene');
  await waitForScene(page, '0MainScene');
  const cachesNow = () => page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return (await caches.keys()).filter((k) => k.startsWith('dressmaker-'));
  });
  const first = await cachesNow();
  assert.equal(first.length, 1);
  const sw = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
  const version = fs.readFileSync(path.join(dir, 'version.txt'), 'utf8').trim();
  fs.writeFileSync(path.join(dir, 'sw.js'), sw.replace(version, 'a-newer-build'));
  await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
  await page.waitForFunction(async () => {
    const keys = (await caches.keys()).filter((k) => k.startsWith('dressmaker-'));
    return keys.length === 1 && keys[0] === 'dressmaker-a-newer-build';
  }, null, { timeout: 20000, polling: 200 });
  await page.reload();
  await waitForScene(page, '0MainScene');
  await context.close();
  server.close();
});

test('a touch asks for full screen (the first one where the browser allows it); the mouse does not', async () => {
  const context = await env.browser.newContext({ viewport: { width: 844, height: 390 }, hasTouch: true, isMobile: true });
  await context.addInitScript(() => {
    window.__fullscreenAsks = 0;
    Element.prototype.requestFullscreen = function () { window.__fullscreenAsks += 1; return Promise.reject(new Error('not here')); };
  });
  const { page, errors } = await openPage(context, env.site.url + '?scene=1CounterScene');
  await waitForScene(page, '1CounterScene');
  await page.mouse.click(100, 100);
  assert.equal(await page.evaluate(() => window.__fullscreenAsks), 0);
  await touchTap(page, 0, 0);
  await touchTap(page, 1, 0);
  assert.ok(await page.evaluate(() => window.__fullscreenAsks) >= 1, 'asked on the first touch');
  assert.deepEqual(errors, [], 'a refused full screen is no error');
  await context.close();
});

test('where sound cannot start the game plays silently', async () => {
  const context = await env.browser.newContext({ viewport: { width: 900, height: 600 } });
  await context.addInitScript(() => { delete window.AudioContext; delete window.webkitAudioContext; });
  const { page, errors } = await openPage(context, env.site.url + '?scene=0MainScene');
  await waitForScene(page, '0MainScene');
  await waitForGameTime(page, 4.0);
  const play = await objectCentre(page, 'playButton');
  assert.ok(play, 'the menu is up');
  assert.deepEqual(errors, []);
  await context.close();
});

// What the browser does when another tab or app comes to the front: the page is hidden (headless
// Chromium never hides a page by itself, so the test says so as a browser would).
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}
const soundState = (page) => page.evaluate(() => window.Module.SDL2.audioContext.state);
const soundClock = (page) => page.evaluate(() => window.Module.SDL2.audioContext.currentTime);

test('a page in the background holds its sound, and gives it back in front only if it was playing', async () => {
  const context = await env.browser.newContext({ viewport: { width: 900, height: 600 }, hasTouch: true });
  const { page, errors, lines } = await openPage(context, env.site.url + '?scene=1CounterScene');
  await waitForScene(page, '1CounterScene');
  await page.waitForFunction(() => window.Module.SDL2?.audioContext, null, { timeout: 10000 });
  if ((await soundState(page)) !== 'running') await touchTap(page, -7, 4.5);  // the first touch starts it
  await page.waitForFunction(() => window.Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });

  await setHidden(page, true);
  await page.waitForFunction(() => window.Module.SDL2.audioContext.state === 'suspended', null, { timeout: 5000 });
  const heldAt = await soundClock(page);
  await page.waitForTimeout(500);
  assert.equal(await soundClock(page), heldAt, 'the sound stands still in the background');
  await setHidden(page, false);
  await page.waitForFunction(() => window.Module.SDL2.audioContext.state === 'running', null, { timeout: 5000 });
  await page.waitForTimeout(300);
  assert.ok((await soundClock(page)) > heldAt, 'the sound goes on in front');

  // Sound that was not playing when the page went away (held by someone else, or never started) is not
  // started by coming back.
  await page.evaluate(() => window.Module.SDL2.audioContext.suspend());
  await setHidden(page, true);
  await setHidden(page, false);
  await page.waitForTimeout(300);
  assert.equal(await soundState(page), 'suspended', 'coming back started sound that was not playing');
  assert.equal(lines.filter((l) => l.includes('sound held')).length, 1);
  assert.deepEqual(errors, []);
  await context.close();
});

test('turning the device redraws the game at the new size', async () => {
  const context = await env.browser.newContext({ viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true });
  const { page } = await openPage(context, env.site.url + '?scene=1CounterScene');
  await waitForScene(page, '1CounterScene');
  await page.setViewportSize({ width: 390, height: 844 });
  await page.waitForFunction(() => {
    const c = document.getElementById('canvas');
    return c.width === 780 && c.height === 1688;
  }, null, { timeout: 5000 });
  await page.setViewportSize({ width: 1024, height: 600 });
  await page.waitForFunction(() => document.getElementById('canvas').width === 2048, null, { timeout: 5000 });
  await context.close();
});
