// What the browser tests share: the built site served on 127.0.0.1, Debian's Chromium started headless
// through playwright-core (no browser download), and helpers to read the game through the page.
import fs from 'node:fs';
import path from 'node:path';
import { execFileSync } from 'node:child_process';
import { fileURLToPath } from 'node:url';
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

// The page position (CSS pixels) of a world point, by the game's letterbox rule: the 15 x 10 view fitted
// into the canvas and centred.
export async function worldToPage(page, x, y) {
  return page.evaluate(([wx, wy]) => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    const k = Math.min(r.width / 15, r.height / 10);
    return { x: r.left + r.width / 2 + wx * k, y: r.top + r.height / 2 - wy * k };
  }, [x, y]);
}
