// The browser build in headless Chromium (WebGL 2 through ANGLE on SwiftShader), driven over the
// DevTools protocol on a pipe: the page loads and draws the meter, a mouse tap and a touch tap each
// play a shot to the result, and after a reload the coins are still there (IndexedDB).
//   node tests/web/browser.mjs BUILD_DIR [SCREENSHOT_DIR]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from '../../scripts/web-server.mjs';

const [buildDir = 'build/web', shotDir = ''] = process.argv.slice(2);
const ratio = Number(process.env.SIXER_WEB_PIXEL_RATIO || 1);
const collect = 'Canvas/ResultPopup/Panel/CollectButton';
const claimPath = 'Canvas/OnboardingPopup/Panel/ClaimButton';
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let failures = 0, passes = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) passes++; else failures++;
  return ok;
}

// --- a DevTools session over --remote-debugging-pipe (JSON messages ended by NUL bytes) ---
class DevTools {
  constructor(toBrowser, fromBrowser) {
    this.out = toBrowser;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    let buffer = '';
    fromBrowser.on('data', (chunk) => {
      buffer += chunk.toString('utf8');
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const msg = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (msg.id && this.waiting.has(msg.id)) {
          const { resolve, reject, method } = this.waiting.get(msg.id);
          this.waiting.delete(msg.id);
          if (msg.error) reject(new Error(`${method}: ${msg.error.message}`)); else resolve(msg.result);
        } else if (msg.method) {
          for (const l of this.listeners) l(msg);
        }
      }
    });
  }
  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    this.out.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
  }
  on(listener) { this.listeners.push(listener); }
}

// --- PNG pixels, to tell a drawn frame from a blank one ---
function decodePng(buf) {
  let pos = 8, width = 0, height = 0, bpp = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos), type = buf.toString('ascii', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0); height = data.readUInt32BE(4);
      bpp = { 2: 3, 6: 4 }[data[9]];
      if (data[8] !== 8 || !bpp) throw new Error('unexpected PNG format');
    } else if (type === 'IDAT') idat.push(data);
    pos += 12 + len;
  }
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp, px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? px[y * stride + x - bpp] : 0, b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? px[(y - 1) * stride + x - bpp] : 0;
      let v = line[x];
      if (f === 1) v += a; else if (f === 2) v += b; else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      px[y * stride + x] = v & 255;
    }
  }
  return { width, height, bpp, px };
}
function pictureStats(png) {
  const { width, height, bpp, px } = decodePng(png);
  const colours = new Map();
  for (let i = 0; i < width * height; i++) {
    const key = (px[i * bpp] << 16) | (px[i * bpp + 1] << 8) | px[i * bpp + 2];
    colours.set(key, (colours.get(key) || 0) + 1);
  }
  const commonest = Math.max(...colours.values());
  return { width, height, colours: colours.size, commonestShare: commonest / (width * height) };
}

function findChromium() {
  for (const c of ['/usr/bin/chromium', '/usr/bin/chromium-browser', '/usr/bin/google-chrome'])
    if (fs.existsSync(c)) return c;
  throw new Error('no Chromium found (Debian package chromium: scripts/install-deps web)');
}

const server = await serve(buildDir, 0);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sixer-chromium-'));
const args = ['--headless', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-quic', `--user-data-dir=${profile}`, '--remote-debugging-pipe', '--window-size=405,720',
  '--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const chrome = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let chromeLog = '';
chrome.stderr.on('data', (d) => { chromeLog += d; });
const cdp = new DevTools(chrome.stdio[3], chrome.stdio[4]);
const deadline = setTimeout(() => { console.log('FAIL the browser test ran past 6 minutes'); finish(1); }, 360000);

function finish(code) {
  clearTimeout(deadline);
  chrome.kill();
  server.close();
  try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }); } catch { /* Chromium still closing */ }
  process.exit(code);
}

const consoleLines = [];
try {
  const { targetId } = await cdp.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await cdp.send('Target.attachToTarget', { targetId, flatten: true });
  const page = (method, params) => cdp.send(method, params, sessionId);
  cdp.on((msg) => {
    if (msg.sessionId !== sessionId) return;
    if (msg.method === 'Runtime.consoleAPICalled')
      consoleLines.push(msg.params.args.map((a) => a.value ?? a.description ?? '').join(' '));
    if (msg.method === 'Runtime.exceptionThrown')
      consoleLines.push('exception: ' + (msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text));
  });
  // Waits for a console line containing `text` (or `other`) that came after line `from`; its
  // index, or -1.
  async function waitConsole(text, from, seconds, other = text) {
    for (let t = 0; t < seconds * 10; t++) {
      for (let i = from; i < consoleLines.length; i++)
        if (consoleLines[i].includes(text) || consoleLines[i].includes(other)) return i;
      await sleep(100);
    }
    return -1;
  }
  const evaluate = async (expression) =>
    (await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true })).result.value;
  const screenshot = async (name) => {
    const png = Buffer.from((await page('Page.captureScreenshot', { format: 'png' })).data, 'base64');
    if (shotDir) fs.writeFileSync(path.join(shotDir, name), png);
    return png;
  };
  const state = (name) => `GamePlayState_ is :- ${name}`;
  const centre = { x: 405 / 2, y: 720 / 2 };
  // A real mouse moves to the spot first (SDL presses where the pointer last moved).
  const mouseTap = async ({ x, y }) => {
    await page('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await sleep(80);
    await page('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
    await sleep(80);
    await page('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
  };
  const touchTap = async ({ x, y }) => {
    await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await sleep(80);
    await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  // A popup bounces in: its button's spot once it holds still, or null.
  const stillPointOf = async (uiPath) => {
    for (let last = null, i = 0; i < 60; i++, await sleep(400)) {
      const p = await pointOf(uiPath);
      if (p && last && Math.abs(p.x - last.x) < 0.5 && Math.abs(p.y - last.y) < 0.5) return p;
      last = p;
    }
    return null;
  };
  const pointOf = async (uiPath) => {
    const text = await evaluate(`Module.ccall('sixer_page_point', 'string', ['string'], [${JSON.stringify(uiPath)}])`);
    if (!text) return null;
    const [x, y] = text.split(' ').map(Number);
    return { x, y };
  };

  await page('Runtime.enable');
  await page('Page.enable');
  // A phone-sized page. One CSS pixel per device pixel: SwiftShader draws on the CPU, and at a
  // phone's ratio of 2 it manages only a few frames a second.
  await page('Emulation.setDeviceMetricsOverride', { width: 405, height: 720, deviceScaleFactor: ratio, mobile: true });
  await page('Page.navigate', { url });

  // 1. The page loads and the meter is drawn.
  let at = await waitConsole(state('METERTAP'), 0, 60);
  if (!check(at >= 0, 'the page loads and the round reaches the meter')) throw new Error(consoleLines.slice(-20).join('\n'));
  await sleep(1500);
  const meter = pictureStats(await screenshot('web_meter.png'));
  check(meter.colours > 200 && meter.commonestShare < 0.6,
    `the meter's screenshot is a drawn picture (${meter.width}x${meter.height}, ${meter.colours} colours, ` +
    `commonest ${(100 * meter.commonestShare).toFixed(0)}%)`);
  const fps = await evaluate(`new Promise((done) => { let n = 0; const t0 = performance.now();
      const tick = () => { n++; if (performance.now() - t0 < 3000) requestAnimationFrame(tick);
        else done(n * 1000 / (performance.now() - t0)); }; requestAnimationFrame(tick); })`);
  console.log(`     frame rate on the meter: ${fps.toFixed(1)} frames per second (SwiftShader, ${405 * ratio}x${720 * ratio} pixels)`);
  const coinsAtStart = await evaluate('Module._sixer_coins()');

  // 2. A mouse tap and then a touch tap each play a shot: flight, result, collect, next meter.
  const shots = [['mouse', mouseTap], ['touch', touchTap]];
  for (const [kind, tap] of shots) {
    const from = consoleLines.length;
    await tap(centre);
    const flight = await waitConsole(state('BALLHIT'), from, 20);
    check(flight >= 0, `a ${kind} tap plays a shot (the ball is in flight)`);
    if (kind === 'mouse' && flight >= 0) {
      await sleep(700);
      await screenshot('web_flight.png');
    }
    const result = await waitConsole(state('RESULTUI'), from, 90);
    check(result >= 0, `the ${kind} shot reaches its result`);
    const button = await stillPointOf(collect);
    if (!check(button !== null, `the result popup's collect button is on the page`)) continue;
    if (kind === 'mouse') await screenshot('web_result.png');
    const before = consoleLines.length;
    await tap(button);
    // A level reached can bring the onboarding reward first: claim it.
    const next = await waitConsole(state('METERTAP'), before, 60, state('ONBOARDING_UI'));
    if (next >= 0 && consoleLines[next].includes('ONBOARDING_UI')) {
      const claim = await stillPointOf(claimPath);
      if (claim) await tap(claim);
    }
    check(await waitConsole(state('METERTAP'), before, 60) >= 0, `a ${kind} tap on collect starts the next round`);
    await sleep(1200);
  }
  const coinsEarned = await evaluate('Module._sixer_coins()');
  check(coinsEarned > coinsAtStart, `the shots earned coins (${coinsAtStart} -> ${coinsEarned})`);

  // 3. Reload: the save comes back from IndexedDB.
  await sleep(1000);
  const from = consoleLines.length;
  await page('Page.reload', { ignoreCache: true });
  at = await waitConsole(state('METERTAP'), from, 60);
  check(at >= 0, 'after a reload the game starts again');
  const coinsAfter = await evaluate('Module._sixer_coins()');
  check(coinsAfter === coinsEarned, `the coins are kept over the reload (${coinsAfter})`);
  const problems = consoleLines.filter((l) => /exception|Aborted|error/i.test(l));
  check(problems.length === 0, 'the console reports no error' + (problems.length ? ':\n  ' + problems.join('\n  ') : ''));
} catch (e) {
  console.log('FAIL ' + e.message);
  if (chromeLog) console.log(chromeLog.split('\n').slice(-15).join('\n'));
  failures++;
}
if (process.env.SIXER_WEB_CONSOLE) fs.writeFileSync(process.env.SIXER_WEB_CONSOLE, consoleLines.join('\n') + '\n');
console.log(`browser: ${passes} passed, ${failures} failed`);
finish(failures ? 1 : 0);
