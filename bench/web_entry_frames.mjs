// Scene entries in the browser: the intervals between the page's animation frames while the autoplay
// plays one game (`?autoplay&seed=N`, in real time), and for each visit the worst interval of its first
// second against the visit's median. Debian's Chromium, headless, software WebGL, as web_measure.mjs.
//   node bench/web_entry_frames.mjs [WIDTHxHEIGHTxDPR] [--seed N] [--site DIR]   (default 1200x800x1)
// Needs the built site (bash tools/web.sh --build-only) and tests/web/node_modules. About 3 minutes.
const args = process.argv.slice(2);
const opt = (name, dflt) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : dflt;
};
const [w, h, dpr] = (args.find((a) => /^\d+x\d+x[\d.]+$/.test(a)) || '1200x800x1').split('x').map(Number);
const seed = Number(opt('--seed', '7'));
if (opt('--site')) process.env.DRESSMAKER_WEB_SITE = opt('--site');
// After the site's folder is known: the support module reads it when it loads.
const { launch, serve } = await import('../tests/web/support.mjs');

const site = await serve();
const browser = await launch();
const context = await browser.newContext({ viewport: { width: w, height: h }, deviceScaleFactor: dpr });
const page = await context.newPage();
const visits = [];
let done = false;
page.on('console', (m) => {
  const t = m.text();
  if (t.includes('autoplay done')) done = true;
  const s = / scene (\S+)/.exec(t);
  if (s) visits.push({ at: Date.now(), name: s[1] });
});
// Every animation frame's time stamp and the wall clock it came at (to place it among the log lines).
await page.addInitScript(() => {
  window.__frames = [];
  const loop = (ts) => {
    window.__frames.push([ts, Date.now()]);
    requestAnimationFrame(loop);
  };
  requestAnimationFrame(loop);
});
await page.goto(`${site.url}?autoplay&seed=${seed}`);
for (let waited = 0; waited < 600000 && !done; waited += 500) await page.waitForTimeout(500);
await page.waitForTimeout(1000);
const frames = await page.evaluate(() => window.__frames);
await browser.close();
site.server.close();

console.log(`${w}x${h} at ${dpr} device pixels a CSS pixel, seed ${seed}${done ? '' : ' (the autoplay did not finish)'}`);
console.log('| visit | frames | median ms | entry worst ms | entry / median |');
console.log('|---|---|---|---|---|');
for (let i = 0; i < visits.length; ++i) {
  const from = visits[i].at;
  const to = i + 1 < visits.length ? visits[i + 1].at : Infinity;
  const gaps = [];
  for (let k = 1; k < frames.length; ++k)
    if (frames[k][1] >= from && frames[k][1] < to) gaps.push({ at: frames[k][1] - from, ms: frames[k][0] - frames[k - 1][0] });
  if (gaps.length === 0) continue;
  const sorted = gaps.map((g) => g.ms).sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  const entry = Math.max(...gaps.filter((g) => g.at < 1000).map((g) => g.ms));
  console.log(`| ${visits[i].name} | ${gaps.length} | ${median.toFixed(1)} | ${entry.toFixed(1)} | ${(entry / median).toFixed(1)} |`);
}
