// The browser build's figures, each side by side with its peer in the same run (bench/PERFORMANCE.md):
//   1. transferred size of the whole site, compressed as a static host serves it (gzip -9 and brotli),
//      against the desktop's stripped executable and assets;
//   2. navigation to the first drawn frame and to a tappable Play in headless Chromium from the local
//      server, cold (a new profile) and from the service worker's cache;
//   3. frame step: the real time of Engine::step per frame while the autoplay plays the same seed in the
//      page and natively (bench_web_peer), alternately;
//   4. memory of the page after a whole game (wasm heap, JavaScript heap, the renderer's resident set)
//      against the desktop game's peak resident set over a whole headless game.
//
//   bash tools/web.sh --build-only && cmake --build --preset release --target bench_web_peer dressmaker
//   node bench/web_measure.mjs [--runs N]
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { launch, serve, siteDir, root, waitForScene } from '../tests/web/support.mjs';

const runs = Number(process.argv[process.argv.indexOf('--runs') + 1] || 5) || 5;
const peer = path.join(root, 'build', 'release', 'bench', 'bench_web_peer');
const desktopExe = path.join(root, 'build', 'release', 'dressmaker');
const median = (a) => [...a].sort((x, y) => x - y)[Math.floor(a.length / 2)];
const worst = (a) => Math.max(...a);
const best = (a) => Math.min(...a);
const mb = (n) => (n / 1e6).toFixed(2);

// --- 1. size -----------------------------------------------------------------------------------
function walk(dir) {
  return fs.readdirSync(dir, { withFileTypes: true }).flatMap((e) =>
    e.isDirectory() ? walk(path.join(dir, e.name)) : [path.join(dir, e.name)]);
}
const groups = { wasm: /\.wasm$/, js: /\.js$/, art: /assets\/art\//, font: /assets\/fonts\//, other: /./ };
const size = {};
for (const file of walk(siteDir)) {
  const data = fs.readFileSync(file);
  const g = Object.keys(groups).find((k) => groups[k].test(path.relative(siteDir, file)));
  size[g] ??= { raw: 0, gzip: 0, brotli: 0, files: 0 };
  size[g].files += 1;
  size[g].raw += data.length;
  size[g].gzip += zlib.gzipSync(data, { level: 9 }).length;
  size[g].brotli += zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}
const total = Object.values(size).reduce((t, s) => ({ raw: t.raw + s.raw, gzip: t.gzip + s.gzip, brotli: t.brotli + s.brotli }),
  { raw: 0, gzip: 0, brotli: 0 });
let desktopBytes = null;
if (fs.existsSync(desktopExe)) {
  const stripped = path.join(fs.mkdtempSync('/tmp/dm-size-'), 'dressmaker');
  execFileSync('strip', ['-o', stripped, desktopExe]);
  const assets = walk(path.join(root, 'assets', 'art')).filter((f) => /\.(svg|pal)$/.test(f))
    .reduce((t, f) => t + fs.statSync(f).size, 0);
  desktopBytes = fs.statSync(stripped).size + assets;
}
console.log('\n1. Transferred size (MB)\n| part | files | raw | gzip -9 | brotli 11 |\n|---|---|---|---|---|');
for (const [k, s] of Object.entries(size)) console.log(`| ${k} | ${s.files} | ${mb(s.raw)} | ${mb(s.gzip)} | ${mb(s.brotli)} |`);
console.log(`| **all** | | ${mb(total.raw)} | ${mb(total.gzip)} | ${mb(total.brotli)} |`);
if (desktopBytes) console.log(`desktop reference: stripped executable + art ${mb(desktopBytes)} MB uncompressed`);

// --- 2. start-up --------------------------------------------------------------------------------
const { server, url } = await serve();
const browser = await launch();
async function startup(page, target) {
  const t0 = Date.now();
  await page.goto(target);
  await page.waitForFunction(() => performance.getEntriesByName('dressmaker-first-frame').length > 0, null,
    { timeout: 30000, polling: 'raf' });
  const first = await page.evaluate(() => performance.getEntriesByName('dressmaker-first-frame')[0].startTime);
  await page.waitForFunction(() => {
    const d = window.dressmaker;
    const a = d && d.control({ cmd: 'find', name: 'playButton' });
    if (a && a.ok && a.object && a.object.active && a.object.button && a.object.button.interactable) {
      window.__playAt = performance.now();
      return true;
    }
    return false;
  }, null, { timeout: 30000, polling: 'raf' });
  const play = await page.evaluate(() => window.__playAt);
  return { first, play, wall: Date.now() - t0 };
}
const start = { cold: { first: [], play: [] }, cached: { first: [], play: [] }, coldMenu: { first: [], play: [] } };
for (let i = 0; i < runs; ++i) {
  const context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
  const page = await context.newPage();
  const c = await startup(page, url);
  start.cold.first.push(c.first); start.cold.play.push(c.play);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((r) => navigator.serviceWorker.addEventListener('controllerchange', r, { once: true }));
  });
  const w = await startup(page, url);
  start.cached.first.push(w.first); start.cached.play.push(w.play);
  await context.close();
  const c2 = await browser.newContext({ viewport: { width: 1200, height: 800 } });
  const p2 = await c2.newPage();
  const m = await startup(p2, url + '?scene=0MainScene');
  start.coldMenu.first.push(m.first); start.coldMenu.play.push(m.play);
  await c2.close();
}
console.log(`\n2. Start-up in headless Chromium, ${runs} runs (ms from navigation): median / best / worst`);
console.log('| load | first drawn frame | Play tappable |\n|---|---|---|');
for (const [k, v] of Object.entries(start)) {
  const f = (a) => `${median(a).toFixed(0)} / ${best(a).toFixed(0)} / ${worst(a).toFixed(0)}`;
  console.log(`| ${k} | ${f(v.first)} | ${f(v.play)} |`);
}

// --- 3. frame step and 4. memory -----------------------------------------------------------------
function parseLine(lines, head) {
  const l = lines.find((x) => x.startsWith(head));
  return l ? JSON.parse(l.slice(head.length)) : null;
}
const parseTiming = (lines) => parseLine(lines, 'step timing ');
const parseIdle = (lines) => parseLine(lines, 'idle step ');
const web = [];
const native = [];
const webIdle = [];
const nativeIdle = [];
let memory = null;
for (let i = 0; i < Math.min(runs, 3); ++i) {
  if (fs.existsSync(peer)) {
    const out = execFileSync(peer, ['5'], { encoding: 'utf8' }).split('\n');
    native.push(parseTiming(out));
    nativeIdle.push(parseIdle(out));
  }
  const context = await browser.newContext({ viewport: { width: 1200, height: 800 } });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push(m.text()));
  await page.goto(url + '?autoplay&fast&bench&seed=5');
  for (let waited = 0; waited < 300000 && !parseIdle(lines); waited += 250) await page.waitForTimeout(250);
  web.push(parseTiming(lines));
  webIdle.push(parseIdle(lines));
  if (!memory) {
    const cdp = await context.newCDPSession(page);
    await cdp.send('Performance.enable');
    const metrics = Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
    const heap = await page.evaluate(() => window.Module.HEAP8.length);
    let rss = null;
    try {
      const pid = browser.process ? null : null;
      const ps = execFileSync('ps', ['-eo', 'rss,args'], { encoding: 'utf8' }).split('\n')
        .filter((l) => l.includes('--type=renderer') && l.includes('chromium'));
      rss = ps.map((l) => Number(l.trim().split(/\s+/)[0]) * 1024).reduce((a, b) => Math.max(a, b), 0);
    } catch { /* no ps */ }
    memory = { wasmHeap: heap, jsHeap: metrics.JSHeapUsedSize, renderer: rss };
  }
  await context.close();
}
await browser.close();
server.close();
// A page's clock ticks in steps of 0.1 ms (browsers coarsen it), far above one step, so the figure is
// each scene's total step time over its frames: the mean per frame, the same on both sides.
console.log(`\n3. Engine::step per frame over a whole autoplayed game (seed 5), mean us (total / frames); ${web.length} runs each, best / worst`);
console.log('| scene | frames | page | native | ratio (best of each) |\n|---|---|---|---|---|');
const scenes = Object.keys(web[0] || {});
for (const s of scenes) {
  const mean = (r) => r[s].total_ms * 1000 / r[s].frames;
  const w = web.map(mean);
  const n = native.map(mean);
  console.log(`| ${s} | ${web[0][s].frames} | ${best(w).toFixed(2)} / ${worst(w).toFixed(2)} | ${n.length ? best(n).toFixed(2) + ' / ' + worst(n).toFixed(2) : '?'} | ${n.length ? (best(w) / best(n)).toFixed(2) : '?'} |`);
}
console.log(`\n3b. Engine::step per frame of each scene left running (600 frames timed as one block), mean us; best / worst of ${webIdle.length} runs`);
console.log('| scene | page | native | ratio (best of each) |\n|---|---|---|---|');
for (const s of Object.keys(webIdle[0] || {})) {
  const w = webIdle.map((r) => r[s].mean_us);
  const n = nativeIdle.map((r) => r[s].mean_us);
  console.log(`| ${s} | ${best(w).toFixed(2)} / ${worst(w).toFixed(2)} | ${best(n).toFixed(2)} / ${worst(n).toFixed(2)} | ${(best(w) / best(n)).toFixed(2)} |`);
}
const timed = spawnSync('/usr/bin/time', ['-f', '%M', desktopExe, '--headless', '--autoplay', '--seed', '5'],
  { encoding: 'utf8', env: { ...process.env, SDL_AUDIODRIVER: 'dummy' } });
const desktopRss = String(timed.stderr || '').trim().split('\n').pop();
console.log('\n4. Memory after a whole autoplayed game');
console.log(`page: wasm heap ${mb(memory.wasmHeap)} MB, JavaScript heap ${mb(memory.jsHeap)} MB, renderer process ${memory.renderer ? mb(memory.renderer) : '?'} MB resident`);
console.log(`desktop headless game, peak resident: ${(Number(desktopRss) / 1000).toFixed(1)} MB`);
