// The page: it loads without a console error and draws the game as the desktop does; query parameters;
// art that cannot be fetched; a browser without WebAssembly.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { openPage, waitForScene, waitForGameTime, cellDifferences, control, withBrowserAndSite } from './support.mjs';

const env = withBrowserAndSite();

function desktopScreenshot(scene, at, width, height) {
  const exe = process.env.DRESSMAKER_EXE;
  assert.ok(exe && fs.existsSync(exe), `the desktop build is needed for comparison (DRESSMAKER_EXE=${exe})`);
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'dm-web-')), 'desktop.png');
  execFileSync(exe, ['--screenshot', file, '--scene', scene, '--at', String(at), '--size', `${width}x${height}`],
    { env: { ...process.env, SDL_VIDEODRIVER: 'dummy', SDL_AUDIODRIVER: 'dummy' }, stdio: 'pipe' });
  return fs.readFileSync(file);
}

test('the menu loads without a console error and looks as on the desktop', async () => {
  const context = await env.browser.newContext({ viewport: { width: 1200, height: 800 }, deviceScaleFactor: 1 });
  const { page, errors, lines } = await openPage(context, env.site.url + '?scene=0MainScene');
  await waitForScene(page, '0MainScene');
  await waitForGameTime(page, 2.0);
  const shot = await page.screenshot();
  const desktop = desktopScreenshot('0MainScene', 2.0, 1200, 800);
  // 12 x 8 cells: a wrong layout, missing art or a black canvas moves many cells far; the menu's slow
  // ambient motion (clouds, balloons, pulsing buttons) and the page's real-time clock move a few a little.
  const { cells, error } = await cellDifferences(page, shot, desktop, 12, 8);
  assert.equal(error, undefined);
  const far = cells.filter((d) => d > 40).length;
  const mean = cells.reduce((a, b) => a + b, 0) / cells.length;
  assert.ok(far <= 6 && mean < 12, `the page differs from the desktop: ${far} cells far off, mean ${mean.toFixed(1)}`);
  assert.deepEqual(errors, []);
  assert.ok(lines.some((l) => l.includes('scene 0MainScene')), 'the game logs to the console');
  await context.close();
});

test('a black or missing picture does not pass the comparison', async () => {
  // The comparison itself: the desktop's frame against a black one and against another scene.
  const context = await env.browser.newContext({ viewport: { width: 300, height: 200 } });
  const page = await context.newPage();
  const desktop = desktopScreenshot('0MainScene', 2.0, 300, 200);
  const other = desktopScreenshot('1CounterScene', 2.0, 300, 200);
  const black = desktopScreenshot('0MainScene', 2.0, 300, 200);
  await page.setContent('<canvas id="c" width="300" height="200"></canvas>');
  const blackPng = await page.locator('#c').screenshot({ omitBackground: false });
  for (const wrong of [blackPng, other]) {
    const { cells } = await cellDifferences(page, desktop, wrong, 12, 8);
    assert.ok(cells.filter((d) => d > 40).length > 6, 'a wrong picture must fail');
  }
  const { cells } = await cellDifferences(page, desktop, black, 12, 8);
  assert.ok(cells.every((d) => d < 1), 'the same picture must pass');
  await context.close();
});

test('query parameters: known ones act, unknown ones and bad values are ignored with one console line', async () => {
  const context = await env.browser.newContext({ viewport: { width: 600, height: 400 } });
  const { page, lines, errors } = await openPage(context, env.site.url + '?scene=1CounterScene&seed=x&ads=sometimes&colour=red&scene2');
  await waitForScene(page, '1CounterScene');
  const said = (s) => lines.filter((l) => l.includes(s)).length;
  assert.equal(said("ignoring seed 'x'"), 1);
  assert.equal(said("ignoring ads 'sometimes'"), 1);
  assert.equal(said("unknown parameter 'colour'"), 1);
  assert.equal(said("unknown parameter 'scene2'"), 1);
  assert.deepEqual(errors, []);
  await context.close();

  const c2 = await env.browser.newContext({ viewport: { width: 600, height: 400 } });
  const p2 = await openPage(c2, env.site.url + '?scene=NoSuchScene');
  await waitForScene(p2.page, '0MainScene');  // where a person's game opens
  assert.equal(p2.lines.filter((l) => l.includes("ignoring the unknown scene 'NoSuchScene'")).length, 1);
  await c2.close();
});

test('the profile parameter picks the store profile; an unknown one is ignored with one console line', async () => {
  const context = await env.browser.newContext({ viewport: { width: 600, height: 400 } });
  const { page, errors } = await openPage(context, env.site.url + '?scene=0MainScene&profile=kids');
  await waitForScene(page, '0MainScene');
  const corner = await control(page, { cmd: 'find', name: 'grownUpsButton' });
  assert.ok(corner.object, 'the children\'s profile has its grown-ups\' corner');
  const gate = await control(page, { cmd: 'find', name: 'ParentalGate' });
  assert.ok(gate.object, 'and its parental gate');
  assert.deepEqual(errors, []);
  await context.close();

  const c2 = await env.browser.newContext({ viewport: { width: 600, height: 400 } });
  const p2 = await openPage(c2, env.site.url + '?scene=0MainScene&profile=adults');
  await waitForScene(p2.page, '0MainScene');
  assert.equal(p2.lines.filter((l) => l.includes("ignoring profile 'adults'")).length, 1);
  const none = await control(p2.page, { cmd: 'find', name: 'grownUpsButton' });
  assert.equal(none.object, null, 'the standard profile has no corner');
  await c2.close();
});

test('art that cannot be fetched is drawn as the missing-art checker and said once', async () => {
  const context = await env.browser.newContext({ viewport: { width: 600, height: 400 } });
  await context.route('**/assets/art/logo.svg', (route) => route.fulfill({ status: 404, body: 'gone' }));
  const { page, lines, errors } = await openPage(context, env.site.url + '?scene=0MainScene');
  await waitForScene(page, '0MainScene');
  await waitForGameTime(page, 1.0);
  assert.equal(lines.filter((l) => l.includes('could not load assets/art/logo.svg')).length, 1);
  assert.ok(lines.filter((l) => l.includes('logo')).length >= 2, 'the game says which picture is missing');
  // The browser itself reports the failed request; nothing else goes wrong.
  assert.deepEqual(errors.filter((e) => !e.includes('404')), []);
  await context.close();
});

test('a browser without WebAssembly gets a page that says so', async () => {
  const context = await env.browser.newContext({ viewport: { width: 600, height: 400 } });
  await context.addInitScript(() => { delete window.WebAssembly; });
  const { page } = await openPage(context, env.site.url);
  await page.waitForSelector('#unsupported', { state: 'visible' });
  assert.match(await page.textContent('#unsupported'), /WebAssembly/);
  await context.close();
});

test('settings: the store survives a reload; a broken or unavailable store reads as empty with one line', async () => {
  const context = await env.browser.newContext({ viewport: { width: 600, height: 400 } });
  const { page } = await openPage(context, env.site.url + '?scene=0MainScene');
  await waitForScene(page, '0MainScene');
  await page.evaluate(() => localStorage.setItem('dressmaker.settings', 'Consent_Accepted=1\ndigit=7\n'));
  await page.reload();
  await waitForScene(page, '0MainScene');
  const s = (await control(page, { cmd: 'state' })).settings;
  assert.equal(s.Consent_Accepted, 1);
  assert.equal(s.digit, 7);

  await page.evaluate(() => localStorage.setItem('dressmaker.settings', 'this is not a settings text'));
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.reload();
  await waitForScene(page, '0MainScene');
  assert.deepEqual((await control(page, { cmd: 'state' })).settings, {});
  assert.equal(lines.filter((l) => l.includes('has 1 unreadable line, keeping the other keys')).length, 1);
  await context.close();

  const c2 = await env.browser.newContext({ viewport: { width: 600, height: 400 } });
  await c2.addInitScript(() => {
    Object.defineProperty(window, 'localStorage', { get() { throw new Error('storage is off'); } });
  });
  const p2 = await openPage(c2, env.site.url + '?scene=0MainScene');
  await waitForScene(p2.page, '0MainScene');
  assert.equal(p2.lines.filter((l) => l.includes('settings: cannot read')).length, 1);
  assert.deepEqual(p2.errors, []);
  await c2.close();
});
