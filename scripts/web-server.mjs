// The page's server: `node scripts/web-server.mjs SITE_DIR PORT [HOST]` serves the site that
// scripts/web-pack made (build/web/site) on HOST (127.0.0.1 unless given) and prints the address;
// PORT 0 takes a free one. Only the site's own files are served, each as the brotli or gzip copy
// beside it when the browser takes one, with its type and cache rules: the files named by their
// content (sixer.HASH.*) are kept for good, the rest are checked on every visit.
import crypto from 'node:crypto';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};
const immutable = /^sixer\.[0-9a-f]{12}\.\w+$/;

// br or gzip, whichever the request takes (and the site has), else none.
function encodingFor(header) {
  const take = {};
  for (const part of String(header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    take[name] = q ? Number(q.slice(2)) > 0 : true;
  }
  return ['br', 'gzip'].filter((e) => take[e] ?? (take['*'] === true));
}

export function serve(dir, port = 0, host = '127.0.0.1') {
  const root = path.resolve(dir);
  let sent = 0;
  const server = http.createServer((req, res) => {
    const finish = (status, text) => {
      res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'X-Content-Type-Options': 'nosniff' });
      res.end(req.method === 'HEAD' ? undefined : text + '\n');
    };
    if (req.method !== 'GET' && req.method !== 'HEAD') return finish(405, 'only GET and HEAD');
    let name;
    try {
      name = decodeURIComponent(new URL(req.url, 'http://x').pathname).slice(1);
    } catch {
      return finish(400, 'bad address');
    }
    if (name === '') name = 'index.html';
    // One level, no hidden files, no stored encodings asked for by name.
    if (!/^[\w-]+(\.[\w-]+)+$/.test(name) || !types[path.extname(name)]) return finish(404, 'not found');
    const file = path.join(root, name);
    let stat;
    try { stat = fs.statSync(file); } catch { return finish(404, 'not found'); }
    if (!stat.isFile()) return finish(404, 'not found');
    let body = null, encoding = null;
    for (const e of encodingFor(req.headers['accept-encoding'])) {
      try { body = fs.readFileSync(`${file}.${e === 'gzip' ? 'gz' : 'br'}`); encoding = e; break; } catch { /* none */ }
    }
    if (!body) {
      try { body = fs.readFileSync(file); } catch { return finish(404, 'not found'); }
    }
    const headers = {
      'Content-Type': types[path.extname(name)], 'X-Content-Type-Options': 'nosniff', Vary: 'Accept-Encoding',
      'Cache-Control': immutable.test(name) ? 'public, max-age=31536000, immutable' : 'no-cache',
      ETag: `"${crypto.createHash('sha1').update(body).digest('hex').slice(0, 16)}${encoding ? '-' + encoding : ''}"`,
    };
    if (encoding) headers['Content-Encoding'] = encoding;
    if (req.headers['if-none-match'] === headers.ETag) {
      res.writeHead(304, headers);
      return res.end();
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  // Every byte the server wrote, headers included: what a first load really costs.
  server.on('connection', (socket) => socket.on('close', () => { sent += socket.bytesWritten; }));
  const live = new Set();
  server.on('connection', (socket) => { live.add(socket); socket.on('close', () => live.delete(socket)); });
  server.bytesSent = () => sent + [...live].reduce((n, s) => n + s.bytesWritten, 0);
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [dir = 'build/web/site', port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!fs.existsSync(path.join(dir, 'index.html'))) {
    console.error(`web-server: ${dir} has no index.html (make web makes it)`);
    process.exit(1);
  }
  const server = await serve(dir, Number(port), host);
  const { port: bound } = server.address();
  console.log(`serving ${path.resolve(dir)} at http://${host}:${bound}/ (Ctrl-C stops)`);
  if (host === '0.0.0.0') console.log('on a phone on the same network, open http://<this machine\'s address>:' + bound + '/');
}
