// A small static server for the browser build: node tools/web/serve.mjs SITE_DIR [PORT]
//
// Listens on 127.0.0.1 only (port 0: any free one) and prints the address. Sends each file with its
// type (application/wasm for the module, which browsers need to compile it while it downloads),
// compressed with gzip when the browser accepts it, as a static host would; nothing outside SITE_DIR is
// served.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm', '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.png': 'image/png', '.ttf': 'font/ttf', '.pal': 'text/plain; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
};

export function startServer(siteDir, port = 0, host = '127.0.0.1') {
  const root = path.resolve(siteDir);
  const gzipCache = new Map();
  const server = http.createServer((req, res) => {
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(req.url, 'http://localhost').pathname);
    } catch {
      res.writeHead(400).end();
      return;
    }
    if (pathname.endsWith('/')) pathname += 'index.html';
    const file = path.resolve(root, '.' + pathname);
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile() || (req.method !== 'GET' && req.method !== 'HEAD')) {
        res.writeHead(err || !st.isFile() ? 404 : 405, { 'Content-Type': 'text/plain' }).end('not found\n');
        return;
      }
      const headers = {
        'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',  // the service worker keeps the offline copy; always revalidate
        'X-Content-Type-Options': 'nosniff',
      };
      let body = fs.readFileSync(file);
      if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
        const key = file + ':' + st.mtimeMs;
        if (!gzipCache.has(key)) gzipCache.set(key, zlib.gzipSync(body, { level: 9 }));
        body = gzipCache.get(key);
        headers['Content-Encoding'] = 'gzip';
        headers['Vary'] = 'Accept-Encoding';
      }
      headers['Content-Length'] = body.length;
      res.writeHead(200, headers);
      res.end(req.method === 'HEAD' ? undefined : body);
    });
  });
  return new Promise((resolve) => server.listen(port, host, () => resolve(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [siteDir, port] = process.argv.slice(2);
  if (!siteDir || !fs.existsSync(path.join(siteDir, 'index.html'))) {
    console.error('usage: node tools/web/serve.mjs SITE_DIR [PORT]   (SITE_DIR: a built site, see tools/web.sh)');
    process.exit(2);
  }
  const server = await startServer(siteDir, Number(port || 0));
  const { port: p } = server.address();
  console.log(`Dressmaker in the browser: http://127.0.0.1:${p}/  (Ctrl-C stops the server)`);
}
