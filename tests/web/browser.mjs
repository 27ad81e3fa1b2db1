// The browser build in headless Chromium (WebGL 2 through ANGLE on SwiftShader), driven over the
// DevTools protocol on a pipe, the page served by scripts/web-server.mjs from the site:
//  - the page loads within its byte budget, picks the software drawing path and draws the meter;
//  - a mouse tap and a touch tap each play a shot to the result, and the coins grow;
//  - a second tab says the game is open elsewhere and takes over on "Play here instead" with every
//    coin; the old tab, its save older than the stored one, writes nothing (also when it is shown,
//    hidden or closed), and picks the game up again with the newer save once the other tab closes;
//  - a design file dropped on the page is refused when broken and read again at the meter when good;
//  - with the server gone, a new visit plays from the offline copy with the same coins;
//  - nothing on the console or in the browser's own log is a warning or an error.
//   node tests/web/browser.mjs SITE_DIR [SCREENSHOT_DIR]
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { serve } from '../../scripts/web-server.mjs';

const [siteDir = 'build/web/site', shotDir = ''] = process.argv.slice(2);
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

// Chromium from SIXER_CHROMIUM, else the first on PATH.
function findChromium() {
  const named = process.env.SIXER_CHROMIUM;
  if (named) return named;
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      if (dir && fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  throw new Error('no Chromium on PATH (Debian package chromium: scripts/install-deps web; or set SIXER_CHROMIUM)');
}

let server = await serve(siteDir, 0);
const port = server.address().port;
const url = `http://127.0.0.1:${port}/?log=1`;
const budget = Number(process.env.WEB_SIZE_BUDGET || 1200000);
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sixer-chromium-'));
const args = ['--headless', '--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--disable-quic', `--user-data-dir=${profile}`, '--remote-debugging-pipe', '--window-size=405,720',
  '--mute-audio'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // Chromium's sandbox refuses root
const chrome = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
let chromeLog = '';
chrome.stderr.on('data', (d) => { chromeLog += d; });
const cdp = new DevTools(chrome.stdio[3], chrome.stdio[4]);
const deadline = setTimeout(() => { console.log('FAIL the browser test ran past 9 minutes'); finish(1); }, 540000);

function finish(code) {
  clearTimeout(deadline);
  chrome.kill();
  server.close();
  try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }); } catch { /* Chromium still closing */ }
  process.exit(code);
}

const state = (name) => `GamePlayState_ is :- ${name}`;
const centre = { x: 405 / 2, y: 720 / 2 };
const problems = [];  // warnings and errors: the page's console and the browser's own log

// A tab: its DevTools session, console lines and helpers.
async function openTab(name, { metrics = true } = {}) {
  const { targetId } = await cdp.send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await cdp.send('Target.attachToTarget', { targetId, flatten: true });
  const tab = { name, targetId, sessionId, lines: [] };
  tab.send = (method, params) => cdp.send(method, params, sessionId);
  cdp.on((msg) => {
    if (msg.sessionId !== sessionId) return;
    if (msg.method === 'Runtime.consoleAPICalled') {
      const text = msg.params.args.map((a) => a.value ?? a.description ?? '').join(' ');
      tab.lines.push(text);
      // "Time Require To land" is the game's report of each landing-point search on its error log,
      // not a failure.
      if (['warning', 'error', 'assert'].includes(msg.params.type) && !text.startsWith('Time Require To land '))
        problems.push(`${name} console ${msg.params.type}: ${text}`);
    }
    if (msg.method === 'Runtime.exceptionThrown')
      problems.push(`${name} exception: ${msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text}`);
    // The test's own screenshots read the canvas back, which ANGLE reports as a stall.
    if (msg.method === 'Log.entryAdded' && ['warning', 'error'].includes(msg.params.entry.level) &&
        !msg.params.entry.text.includes('GPU stall due to ReadPixels'))
      problems.push(`${name} browser ${msg.params.entry.level} (${msg.params.entry.source}): ${msg.params.entry.text} ${msg.params.entry.url ?? ''}`);
  });
  await tab.send('Runtime.enable');
  await tab.send('Log.enable');
  await tab.send('Page.enable');
  // A phone-sized page. One CSS pixel per device pixel unless asked: SwiftShader draws on the CPU.
  if (metrics) await tab.send('Emulation.setDeviceMetricsOverride', { width: 405, height: 720, deviceScaleFactor: ratio, mobile: true });
  tab.evaluate = async (expression) =>
    (await tab.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true })).result.value;
  // Waits for a console line containing `text` (or `other`) after line `from`; its index, or -1.
  tab.waitLine = async (text, from, seconds, other = text) => {
    for (let t = 0; t < seconds * 10; t++) {
      for (let i = from; i < tab.lines.length; i++)
        if (tab.lines[i].includes(text) || tab.lines[i].includes(other)) return i;
      await sleep(100);
    }
    return -1;
  };
  tab.waitFor = async (expression, seconds) => {
    for (let t = 0; t < seconds * 10; t++, await sleep(100)) if (await tab.evaluate(expression)) return true;
    return false;
  };
  tab.screenshot = async (file) => {
    const png = Buffer.from((await tab.send('Page.captureScreenshot', { format: 'png' })).data, 'base64');
    if (shotDir) fs.writeFileSync(path.join(shotDir, file), png);
    return png;
  };
  // A real mouse moves to the spot first (SDL presses where the pointer last moved).
  tab.mouseTap = async ({ x, y }) => {
    await tab.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await sleep(80);
    await tab.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', clickCount: 1 });
    await sleep(80);
    await tab.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', clickCount: 1 });
  };
  tab.touchTap = async ({ x, y }) => {
    await tab.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await sleep(80);
    await tab.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  };
  tab.pointOf = async (uiPath) => {
    const text = await tab.evaluate(`Module.ccall('sixer_page_point', 'string', ['string'], [${JSON.stringify(uiPath)}])`);
    if (!text) return null;
    const [x, y] = text.split(' ').map(Number);
    return { x, y };
  };
  // A popup bounces in: its button's spot once it holds still, or null.
  tab.stillPointOf = async (uiPath) => {
    for (let last = null, i = 0; i < 60; i++, await sleep(400)) {
      const p = await tab.pointOf(uiPath);
      if (p && last && Math.abs(p.x - last.x) < 0.5 && Math.abs(p.y - last.y) < 0.5) return p;
      last = p;
    }
    return null;
  };
  tab.coins = () => tab.evaluate('window.Module && Module._sixer_coins ? Module._sixer_coins() : -1');
  tab.pageState = () => tab.evaluate('window.sixerPage && sixerPage.state');
  tab.close = () => cdp.send('Target.closeTarget', { targetId });
  return tab;
}

// One shot by `tap` in `tab`: flight, result, collect, the next meter. True when it got there.
async function playShot(tab, kind, tap, shots = false) {
  await sleep(1500);  // the meter takes taps a second after it starts
  await tab.evaluate('window.vibrations = []; navigator.vibrate = (p) => { vibrations.push(p); return true; }');
  // The first shot listens to the game's sound where it leaves the page's AudioWorklet.
  const listening = shots && await tab.evaluate(`(() => { const out = sixerPage.soundOut; if (!out) return false;
      const a = out.context.createAnalyser(), buf = new Float32Array(2048);
      a.fftSize = buf.length; out.connect(a); window.soundPeak = 0;
      window.soundTimer = setInterval(() => { a.getFloatTimeDomainData(buf);
        for (const v of buf) soundPeak = Math.max(soundPeak, Math.abs(v)); }, 40);
      return true; })()`);
  const from = tab.lines.length;
  await tap(centre);
  const flight = await tab.waitLine(state('BALLHIT'), from, 20);
  check(flight >= 0, `${tab.name}: a ${kind} tap plays a shot (the ball is in flight)`);
  const buzz = await tab.evaluate('JSON.stringify(vibrations)');
  check(buzz === '[20]' || buzz === '[60]', `${tab.name}: the hit vibrates the phone (${buzz} ms)`);
  if (shots && flight >= 0) {
    await sleep(700);
    await tab.screenshot('web_flight.png');
  }
  const result = await tab.waitLine(state('RESULTUI'), from, 90);
  check(result >= 0, `${tab.name}: the ${kind} shot reaches its result`);
  if (shots) {
    const [peak, running, short] = listening ? await tab.evaluate(`(() => { clearInterval(soundTimer);
        return [soundPeak, sixerPage.soundOut.context.state, sixerPage.soundShort]; })()`) : [0, 'no worklet', 0];
    // The meter's tap, the hit and the coins peak at 0.2-0.6; the crowd alone stays under 0.05.
    check(peak > 0.1 && running === 'running', `${tab.name}: the tap starts the sound and the shot is heard through ` +
      `the AudioWorklet (peak level ${peak.toFixed(2)}, ${running}, ${short} of its 128-frame quanta short)`);
  }
  const button = await tab.stillPointOf(collect);
  if (!check(button !== null, `${tab.name}: the result popup's collect button is on the page`)) return false;
  if (shots) await tab.screenshot('web_result.png');
  const before = tab.lines.length;
  await tap(button);
  // A level reached can bring the onboarding reward first: claim it.
  const next = await tab.waitLine(state('METERTAP'), before, 60, state('ONBOARDING_UI'));
  if (next >= 0 && tab.lines[next].includes('ONBOARDING_UI')) {
    const claim = await tab.stillPointOf(claimPath);
    if (claim) await tap(claim);
  }
  const ok = check(await tab.waitLine(state('METERTAP'), before, 60) >= 0, `${tab.name}: a ${kind} tap on collect starts the next round`);
  await sleep(1200);
  return ok;
}

const elsewhereShown = `(() => { const e = document.getElementById('elsewhere');
  return getComputedStyle(e).display !== 'none' && e.innerText.includes('Sixer is open in another tab'); })()`;

try {
  // 1. The page loads, within its budget, on the software drawing path, and draws the meter.
  const a = await openTab('tab A');
  await a.send('Page.navigate', { url });
  let at = await a.waitLine(state('METERTAP'), 0, 90);
  if (!check(at >= 0, 'the page loads and the round reaches the meter')) throw new Error(a.lines.slice(-20).join('\n'));
  const drawing = a.lines.find((l) => l.startsWith('drawing with ')) || '(no "drawing with" line)';
  check(/swiftshader/i.test(drawing) && drawing.includes('(software)') && drawing.includes('no multisampling'),
    `SwiftShader is seen through WebGL and gets the software drawing path: ${drawing}`);
  await sleep(1500);
  const sent = server.bytesSent();
  check(sent <= budget, `the first load sent ${sent} bytes, headers included (budget ${budget})`);
  const meter = pictureStats(await a.screenshot('web_meter.png'));
  check(meter.colours > 200 && meter.commonestShare < 0.6,
    `the meter's screenshot is a drawn picture (${meter.width}x${meter.height}, ${meter.colours} colours, ` +
    `commonest ${(100 * meter.commonestShare).toFixed(0)}%)`);
  const fps = await a.evaluate(`new Promise((done) => { let n = 0; const t0 = performance.now();
      const tick = () => { n++; if (performance.now() - t0 < 3000) requestAnimationFrame(tick);
        else done(n * 1000 / (performance.now() - t0)); }; requestAnimationFrame(tick); })`);
  console.log(`     frame rate on the meter: ${fps.toFixed(1)} frames per second (SwiftShader, ${405 * ratio}x${720 * ratio} pixels)`);
  const coinsAtStart = await a.coins();

  // 2. A mouse tap and then a touch tap each play a shot.
  await playShot(a, 'mouse', a.mouseTap, true);
  await playShot(a, 'touch', a.touchTap);
  const coinsA = await a.coins();
  check(coinsA > coinsAtStart, `the shots earned coins (${coinsAtStart} -> ${coinsA})`);
  check(await a.waitFor('navigator.serviceWorker.controller !== null', 20), 'the offline copy is in place (a service worker controls the page)');
  // Hidden, the page stops its sound; shown again, it plays on (the page's own visibility handler,
  // with the document told it is hidden: headless Chromium never hides a tab).
  const sound = await a.evaluate(`(async () => {
      const ctx = sixerPage.soundOut && sixerPage.soundOut.context, pause = () => new Promise((r) => setTimeout(r, 500));
      if (!ctx) return 'no worklet';
      Object.defineProperty(document, 'visibilityState', { get: () => 'hidden', configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
      await pause();
      const hidden = ctx.state;
      delete document.visibilityState;
      document.dispatchEvent(new Event('visibilitychange'));
      await pause();
      return hidden + ' -> ' + ctx.state; })()`);
  check(sound === 'suspended -> running', `the sound is suspended while the page is hidden and resumes on return (${sound})`);

  // 2b. A design file dropped on the page: a broken one is refused with the loader's message (the
  // one error this test expects), a good one is read again at the meter.
  const design = fs.readFileSync(new URL('../../content/data/GameData.json', import.meta.url), 'utf8');
  const drop = (text) => a.evaluate(`(() => { const dt = new DataTransfer();
    dt.items.add(new File([${JSON.stringify(text)}], 'GameData.json'));
    window.dispatchEvent(new DragEvent('drop', { dataTransfer: dt, cancelable: true })); return true; })()`);
  let dropped = a.lines.length;
  const problemsBefore = problems.length;
  await drop('{ "broken": ');
  const refused = await a.waitLine('design data: /content/data/GameData.json refused', dropped, 10);
  check(refused >= 0 && a.lines[refused].includes('GameData.json:1:13'), 'a broken design file dropped on the page is refused with its line and column');
  if (problems.length === problemsBefore + 1 && problems[problemsBefore].includes('refused')) problems.pop();
  dropped = a.lines.length;
  await drop(design + '\n');
  check(await a.waitLine('design data: reloaded /content/data/GameData.json', dropped, 10) >= 0, 'a good design file dropped on the page is applied at the meter');

  // 3. A second tab: the game is open elsewhere; "Play here instead" moves it with every coin.
  const b = await openTab('tab B');
  await b.send('Page.navigate', { url });
  check(await b.waitFor(elsewhereShown, 30), 'a second tab says "Sixer is open in another tab"');
  await b.screenshot('web_elsewhere.png');
  check(await a.pageState() === 'playing', 'the first tab plays on meanwhile');
  await b.evaluate("document.getElementById('play-here').click()");
  check(await a.waitFor(elsewhereShown, 30), 'after "Play here instead" the first tab says the game is open elsewhere');
  check(await b.waitLine(state('METERTAP'), 0, 90) >= 0, 'the second tab starts the game');
  const coinsB0 = await b.coins();
  // Coins carried over may only grow (the offline earnings of the seconds between), never shrink.
  check(coinsB0 >= coinsA, `the second tab has every coin of the first (${coinsA} -> ${coinsB0})`);
  await playShot(b, 'mouse', b.mouseTap);
  const coinsB = await b.coins();
  check(coinsB > coinsB0, `the second tab earned coins (${coinsB0} -> ${coinsB})`);

  // 4. The old tab's copy is older than the stored one: storing it (after a change, as when it is
  // shown, hidden or closed) writes nothing, whatever the tab believes.
  const stale = await a.evaluate(`(async () => {
      document.dispatchEvent(new Event('visibilitychange'));
      window.dispatchEvent(new Event('pagehide'));
      sixerPage.stale = false;  // as if it had missed the hand-over
      const f = '/data/USERMODEL.sav';
      FS.writeFile(f, FS.readFile(f));
      return await sixerPage.store();
    })()`);
  check(stale === 'stale', `a store from the old tab is refused (${stale})`);
  check(await b.coins() === coinsB && await b.pageState() === 'playing', 'the second tab plays on untouched');

  // 5. The second tab closes: the first takes the game up again with the newer save.
  const aLines = a.lines.length;
  await b.close();
  check(await a.waitLine(state('METERTAP'), aLines, 90) >= 0, 'when the second tab closes, the first starts again');
  const coinsA2 = await a.coins();
  check(coinsA2 >= coinsB, `... with the second tab's coins (${coinsA2}, stored ${coinsB})`);
  await a.close();

  // 6. Offline: with the server gone, a new visit plays from the offline copy, coins and all.
  await new Promise((r) => server.close(r));
  const c = await openTab('tab C');
  await c.send('Page.navigate', { url });
  check(await c.waitLine(state('METERTAP'), 0, 90) >= 0, 'with the server gone a new visit plays (the offline copy)');
  const coinsC = await c.coins();
  check(coinsC >= coinsA2, `... and no coin was lost over the tabs (${coinsC}, at least ${coinsA2})`);
  await c.close();
  check(problems.length === 0, 'no warning or error on the console or in the browser\'s log' +
    (problems.length ? ':\n  ' + problems.join('\n  ') : ''));
} catch (e) {
  console.log('FAIL ' + e.message);
  if (chromeLog) console.log(chromeLog.split('\n').slice(-15).join('\n'));
  failures++;
}
console.log(`browser: ${passes} passed, ${failures} failed`);
finish(failures ? 1 : 0);
