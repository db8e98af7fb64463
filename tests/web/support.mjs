// What the browser tests share: the built site served on 127.0.0.1, Debian's Chromium started headless
// through playwright-core (no browser download), and helpers to read the game through the page.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
import { before, after } from 'node:test';
import { chromium } from 'playwright-core';
import { startServer } from '../../tools/web/serve.mjs';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
export const siteDir = process.env.DRESSMAKER_WEB_SITE || path.join(root, 'build', 'web', 'site');

// Chromium from PATH or $CHROMIUM; null when none is installed.
export function findChromium() {
  const candidates = [process.env.CHROMIUM, 'chromium', 'chromium-browser', 'google-chrome'].filter(Boolean);
  for (const c of candidates) {
    try {
      const p = c.includes('/') ? c : execFileSync('sh', ['-c', `command -v ${c}`], { encoding: 'utf8' }).trim();
      if (p && fs.existsSync(p)) return p;
    } catch { /* not this one */ }
  }
  return null;
}

export async function launch() {
  const executablePath = findChromium();
  if (!executablePath) throw new Error('no Chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
  return chromium.launch({
    executablePath,
    headless: true,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-gpu-sandbox',
      '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-quic', '--autoplay-policy=no-user-gesture-required'],
  });
}

export async function serve() {
  if (!fs.existsSync(path.join(siteDir, 'index.html')))
    throw new Error(`no built site in ${siteDir}: run bash tools/web.sh --build-only first`);
  const server = await startServer(siteDir, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

// The site served and a browser started before a file's tests, both closed after them:
// `env.site.url` and `env.browser` inside the tests.
export function withBrowserAndSite() {
  const env = {};
  before(async () => {
    env.site = await serve();
    env.browser = await launch();
  });
  after(async () => {
    await env.browser?.close();
    env.site?.server.close();
  });
  return env;
}

// A page that records its console; `errors` gathers console errors and uncaught exceptions.
export async function openPage(context, url) {
  const page = await context.newPage();
  const lines = [];
  const errors = [];
  page.on('console', (m) => {
    lines.push(m.text());
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url);
  return { page, lines, errors };
}

export async function control(page, command) {
  return page.evaluate((c) => window.dressmaker.control(c), command);
}

// Waits until the game runs and its scene is `scene` (any scene when null).
export async function waitForScene(page, scene, timeout = 30000) {
  await page.waitForFunction((s) => {
    const d = window.dressmaker;
    if (!d) return false;
    const a = d.control({ cmd: 'state' });
    return a.ok && (s === null || a.scene === s);
  }, scene, { timeout, polling: 50 });
}

// Waits for `scene`, closing any full-screen ad on the way as a person would (it pauses the game until it
// is closed): a click on the ad's close box, top right (52 of the view's 375 points, 10 in from the
// corner), once a second.
export async function waitForSceneClosingAds(page, scene, timeout = 30000) {
  const side = (52 / 375) * 10, inset = (10 / 375) * 10;
  const close = await worldToPage(page, 7.5 - inset - side / 2, 5 - inset - side / 2);
  const until = Date.now() + timeout;
  for (;;) {
    const state = await control(page, { cmd: 'state' });
    if (state.ok && state.scene === scene) return;
    if (Date.now() > until) throw new Error(`timed out waiting for ${scene} (in ${state.scene})`);
    await page.mouse.click(close.x, close.y);
    await page.waitForTimeout(1000);
  }
}

// The page position (CSS pixels) of a world point, by the game's letterbox rule: the 15 x 10 view fitted
// into the canvas and centred.
export async function worldToPage(page, x, y) {
  return page.evaluate(([wx, wy]) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const k = Math.min(r.width / 15, r.height / 10);
    return { x: r.left + r.width / 2 + wx * k, y: r.top + r.height / 2 - wy * k };
  }, [x, y]);
}

// The game time of the running page, in seconds.
export async function gameTime(page) {
  return (await control(page, { cmd: 'step', frames: 0 })).time;
}

export async function waitForGameTime(page, seconds, timeout = 30000) {
  await page.waitForFunction((s) => {
    const a = window.dressmaker && window.dressmaker.control({ cmd: 'step', frames: 0 });
    return a && a.ok && a.time >= s;
  }, seconds, { timeout, polling: 16 });
}

// Mean colour of each cell of a cols x rows grid over two PNG pictures of the same size, compared in the
// page's own canvas (no image library needed): the largest channel difference of each cell's means.
export async function cellDifferences(page, pngA, pngB, cols, rows) {
  return page.evaluate(async ([a, b, c, r]) => {
    async function pixels(b64) {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const cv = document.createElement('canvas');
      cv.width = img.width;
      cv.height = img.height;
      const g = cv.getContext('2d');
      g.drawImage(img, 0, 0);
      return { w: img.width, h: img.height, data: g.getImageData(0, 0, img.width, img.height).data };
    }
    const A = await pixels(a);
    const B = await pixels(b);
    if (A.w !== B.w || A.h !== B.h) return { error: `sizes differ: ${A.w}x${A.h} and ${B.w}x${B.h}` };
    const means = (P) => {
      const out = [];
      for (let cy = 0; cy < r; ++cy) for (let cx = 0; cx < c; ++cx) {
        const x0 = Math.floor(cx * P.w / c), x1 = Math.floor((cx + 1) * P.w / c);
        const y0 = Math.floor(cy * P.h / r), y1 = Math.floor((cy + 1) * P.h / r);
        const m = [0, 0, 0];
        for (let y = y0; y < y1; ++y) for (let x = x0; x < x1; ++x) {
          const i = (y * P.w + x) * 4;
          m[0] += P.data[i]; m[1] += P.data[i + 1]; m[2] += P.data[i + 2];
        }
        const n = (x1 - x0) * (y1 - y0);
        out.push(m.map((v) => v / n));
      }
      return out;
    };
    const ma = means(A);
    const mb = means(B);
    return { cells: ma.map((m, i) => Math.max(...m.map((v, k) => Math.abs(v - mb[i][k])))) };
  }, [pngA.toString('base64'), pngB.toString('base64'), cols, rows]);
}

// Taps a world point with a DevTools touch event (a finger, not the mouse).
export async function touchTap(page, x, y) {
  const p = await worldToPage(page, x, y);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: p.x, y: p.y }] });
  await page.waitForTimeout(80);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// Drags a finger from one world point to another in steps, one every animation frame or so.
export async function touchDrag(page, from, to, steps = 20) {
  const a = await worldToPage(page, from.x, from.y);
  const b = await worldToPage(page, to.x, to.y);
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x: a.x, y: a.y }] });
  await page.waitForTimeout(50);
  for (let i = 1; i <= steps; ++i) {
    const t = i / steps;
    await cdp.send('Input.dispatchTouchEvent',
      { type: 'touchMove', touchPoints: [{ x: a.x + (b.x - a.x) * t, y: a.y + (b.y - a.y) * t }] });
    await page.waitForTimeout(20);
  }
  await page.waitForTimeout(50);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.detach();
}

// The centre of an active object's collider (or its position), from the game itself.
export async function objectCentre(page, name) {
  const a = await control(page, { cmd: 'find', name });
  if (!a.ok) throw new Error(`no object ${name}: ${a.error}`);
  const b = a.object.collider && a.object.collider.bounds;
  return b ? { x: (b[0] + b[2]) / 2, y: (b[1] + b[3]) / 2 } : { x: a.object.position[0], y: a.object.position[1] };
}
