// Makes the page's site from the browser build: node scripts/web-pack.mjs BUILD_DIR
// BUILD_DIR/site/ then holds only what the page loads, nothing else of the build folder:
//   index.html, sw.js, manifest.webmanifest   (checked on every visit)
//   sixer.HASH.js, sixer.HASH.wasm, sixer.HASH.data   (named by their content: cached for good)
//   favicon.png, icon-192.png, icon-512.png   (drawn by the game's code art, sixer_web_icons.js)
// and a gzip and a brotli copy of each file that they make smaller, for the server to send as is.
import { execFileSync } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const here = path.dirname(new URL(import.meta.url).pathname);
const source = path.join(here, '..', 'web');
const build = path.resolve(process.argv[2] || 'build/web');
const site = path.join(build, 'site');
const staging = fs.mkdtempSync(path.join(build, '.site-'));
const hash = (bytes) => crypto.createHash('sha256').update(bytes).digest('hex').slice(0, 12);

function fail(text) {
  fs.rmSync(staging, { recursive: true, force: true });
  console.error('web-pack: ' + text);
  process.exit(1);
}
function read(file) {
  try { return fs.readFileSync(file); } catch (e) { fail(`cannot read ${file}: ${e.message}`); }
}
// Replaces what stands between /*NAME*/ and /*NAME_END*/ in a template.
function fillIn(text, name, value, file) {
  const open = `/*${name}*/`, close = `/*${name}_END*/`;
  const start = text.indexOf(open), end = text.indexOf(close, start);
  if (start < 0 || end < 0) fail(`${file} has no ${open}...${close} spot`);
  return text.slice(0, start) + value + text.slice(end + close.length);
}

// --- PNG from RGBA rows, top row first (zlib from node).
function crc32(buf) {
  let c, crc = 0xffffffff;
  for (let n = 0; n < buf.length; n++) {
    c = (crc ^ buf[n]) & 0xff;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crc = (crc >>> 8) ^ c;
  }
  return (crc ^ 0xffffffff) >>> 0;
}
function png(size, rgba) {
  const chunk = (type, data) => {
    const len = Buffer.alloc(4), crc = Buffer.alloc(4), body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    len.writeUInt32BE(data.length);
    crc.writeUInt32BE(crc32(body));
    return Buffer.concat([len, body, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; ihdr[9] = 6;  // 8 bits, RGBA
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; y++) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const out = {};  // name in the site -> bytes
const files = {};  // the game's files as the page knows them: name -> { url, size }
for (const name of ['sixer.js', 'sixer.wasm', 'sixer.data']) {
  const bytes = read(path.join(build, name));
  const url = name.replace(/\.(\w+)$/, `.${hash(bytes)}.$1`);
  out[url] = bytes;
  files[name] = { url, size: bytes.length };
}

const iconDir = path.join(staging, 'icons');
fs.mkdirSync(iconDir);
try {
  // Without fetch, emscripten's node code reads the wasm from the disk.
  execFileSync('node', ['--no-experimental-fetch', path.join(build, 'sixer_web_icons.js'), iconDir, '32', '192', '512'], { stdio: ['ignore', 'ignore', 'inherit'] });
} catch { fail('sixer_web_icons.js could not draw the icons'); }
for (const [size, name] of [[32, 'favicon.png'], [192, 'icon-192.png'], [512, 'icon-512.png']])
  out[name] = png(size, read(path.join(iconDir, `icon-${size}.rgba`)));
fs.rmSync(iconDir, { recursive: true });

out['manifest.webmanifest'] = Buffer.from(JSON.stringify({
  name: 'Sixer', short_name: 'Sixer', description: 'Hit the ball as far as you can.',
  start_url: './', scope: './', display: 'fullscreen', orientation: 'portrait',
  background_color: '#0b3d1e', theme_color: '#0b3d1e',
  icons: [
    { src: 'icon-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
    { src: 'icon-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  ],
}, null, 2) + '\n');

// The version covers every file the page and the worker name.
const version = hash(Buffer.concat(Object.keys(out).sort().map((n) => Buffer.concat([Buffer.from(n), out[n]]))).toString() +
                     read(path.join(source, 'index.html')) + read(path.join(source, 'sw.js')));
const indexFile = path.join(source, 'index.html');
out['index.html'] = Buffer.from(fillIn(read(indexFile).toString(), 'SIXER_BUILD',
  JSON.stringify({ version, files }), indexFile));
const swFile = path.join(source, 'sw.js');
const cached = ['./', 'index.html', ...Object.keys(out).filter((n) => n !== 'index.html').sort()];
let sw = read(swFile).toString();
sw = fillIn(sw, 'SIXER_VERSION', JSON.stringify(version), swFile);
sw = fillIn(sw, 'SIXER_FILES', JSON.stringify(cached), swFile);
out['sw.js'] = Buffer.from(sw);

for (const [name, bytes] of Object.entries(out)) {
  fs.writeFileSync(path.join(staging, name), bytes);
  if (name.endsWith('.png')) continue;  // already compressed
  const gz = zlib.gzipSync(bytes, { level: 9 });
  const br = zlib.brotliCompressSync(bytes, { params: {
    [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  if (gz.length < bytes.length) fs.writeFileSync(path.join(staging, name + '.gz'), gz);
  if (br.length < bytes.length) fs.writeFileSync(path.join(staging, name + '.br'), br);
}
fs.rmSync(site, { recursive: true, force: true });
fs.renameSync(staging, site);
console.log(`web-pack: ${Object.keys(out).length} files in ${site} (version ${version})`);
