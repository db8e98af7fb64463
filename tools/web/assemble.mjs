// Puts the browser build's files together: node tools/web/assemble.mjs GAME_DIR SITE_DIR
//
// GAME_DIR holds game.js and game.wasm (the emscripten build). SITE_DIR becomes the whole site: the page,
// the module, the game's art and its font (taken from Debian's fonts-dejavu-core, not kept in the repo),
// the list of files the page loads, the web app manifest with icons drawn from the game's art, and the
// service worker with the list of every file and a cache name made from their contents.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [gameDir, siteDir] = process.argv.slice(2);
if (!gameDir || !siteDir) {
  console.error('usage: node tools/web/assemble.mjs GAME_DIR SITE_DIR');
  process.exit(2);
}
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const pageDir = path.join(root, 'app', 'web', 'page');
const fontFile = '/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf';
const themeColour = '#f48fb1';
const backgroundColour = '#fde4ec';

fs.rmSync(siteDir, { recursive: true, force: true });
fs.mkdirSync(path.join(siteDir, 'assets', 'art'), { recursive: true });
fs.mkdirSync(path.join(siteDir, 'assets', 'fonts'), { recursive: true });
const copy = (from, to) => fs.copyFileSync(from, path.join(siteDir, to));

for (const f of ['index.html', 'page.js']) copy(path.join(pageDir, f), f);
for (const f of ['game.js', 'game.wasm']) copy(path.join(gameDir, f), f);

// The files the game reads at run time (the art loader reads kind.svg and kind.pal).
const assets = [];
for (const f of fs.readdirSync(path.join(root, 'assets', 'art')).sort()) {
  if (!/^[a-z0-9_]+\.(svg|pal)$/.test(f)) continue;
  copy(path.join(root, 'assets', 'art', f), `assets/art/${f}`);
  assets.push(`assets/art/${f}`);
}
if (!fs.existsSync(fontFile)) {
  console.error(`assemble: no ${fontFile} (install fonts-dejavu-core)`);
  process.exit(1);
}
// Only the glyphs of Latin text (every text the game draws is plain ASCII): 40 KB instead of 0.7 MB.
// The hinting is kept, so the text is drawn as on the desktop.
execFileSync('pyftsubset', [fontFile, '--unicodes=U+0020-007E,U+00A0-00FF,U+2010-2027,U+20AC',
  '--layout-features=*', '--hinting', `--output-file=${path.join(siteDir, 'assets', 'fonts', 'DejaVuSans-Bold.ttf')}`],
{ stdio: ['ignore', 'ignore', 'pipe'] });
assets.push('assets/fonts/DejaVuSans-Bold.ttf');
fs.writeFileSync(path.join(siteDir, 'files.json'), JSON.stringify({ files: assets }, null, 1) + '\n');

// Icons: the first dress in its first cloth, on a rounded square of the game's pink.
const dress = fs.readFileSync(path.join(root, 'assets', 'art', 'dress1.svg'), 'utf8');
const palLine = fs.readFileSync(path.join(root, 'assets', 'art', 'dress1.pal'), 'utf8')
  .split('\n').find((l) => /^\s*1\s*:/.test(l));
const colours = palLine.split(':')[1].trim().split(/\s+/);
let dressBody = dress.replace(/^[\s\S]*?<svg[^>]*>/, '').replace(/<\/svg>\s*$/, '');
colours.forEach((c, i) => { dressBody = dressBody.split(`"#0000f${i + 1}"`).join(`"${c}"`); });
const icon = `<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
<rect x="0" y="0" width="512" height="512" rx="96" fill="${backgroundColour}"/>
<g transform="translate(106 56) scale(1)">${dressBody}</g>
</svg>
`;
fs.writeFileSync(path.join(siteDir, 'icon.svg'), icon);
for (const size of [192, 512]) {
  execFileSync('rsvg-convert', ['-w', String(size), '-h', String(size), '-o',
    path.join(siteDir, `icon-${size}.png`), path.join(siteDir, 'icon.svg')]);
}

const manifest = {
  name: 'Dressmaker',
  short_name: 'Dressmaker',
  description: 'Make a dress from order to delivery: shop, pay, cut, iron, sew and hand it over.',
  start_url: './',
  scope: './',
  display: 'fullscreen',
  display_override: ['fullscreen', 'standalone'],
  orientation: 'landscape',
  background_color: backgroundColour,
  theme_color: themeColour,
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any maskable' },
    { src: 'icon.svg', sizes: 'any', type: 'image/svg+xml' },
  ],
};
fs.writeFileSync(path.join(siteDir, 'manifest.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// The service worker: every file, and a cache name from all their contents.
const files = ['index.html', 'page.js', 'game.js', 'game.wasm', 'files.json', 'manifest.webmanifest',
  'icon.svg', 'icon-192.png', 'icon-512.png', ...assets];
const hash = createHash('sha256');
for (const f of files) hash.update(f).update(fs.readFileSync(path.join(siteDir, f)));
const version = hash.digest('hex').slice(0, 16);
const sw = fs.readFileSync(path.join(pageDir, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(['./', ...files]));
fs.writeFileSync(path.join(siteDir, 'sw.js'), sw);
fs.writeFileSync(path.join(siteDir, 'version.txt'), version + '\n');
console.log(`web build: ${siteDir} (${files.length + 2} files, version ${version})`);
