// Frame rates of the browser build in headless Chromium (SwiftShader) beside the native build at
// the same pixel size and drawing settings (the software path both: Mesa's llvmpipe natively),
// both on the processors this runs on; and the first drawn frame of a warm visit.
//   node bench/web/fps.mjs SITE_DIR NATIVE_BINARY CONTENT_DIR
// Sizes: SIZES="412x915@2.625 1080x1920@1" (CSS pixels @ device pixel ratio; NO_FULL_RATIO=1 leaves
// out the runs at the full pixel ratio). The game's own --fps-log lines (one a second: frames and
// mean frame time) give both sides' figures, at the meter and in flight. Pin it: taskset -c 12,13 node bench/web/fps.mjs ... (scripts/bench-web does).
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve } from '../../scripts/web-server.mjs';

const [siteDir = 'build/web/site', native = 'build/release/sixer', contentDir = 'content'] = process.argv.slice(2);
const sizes = (process.env.SIZES || '412x915@2.625 1080x1920@1').split(/\s+/).filter(Boolean).map((s) => {
  const m = /^(\d+)x(\d+)@([\d.]+)$/.exec(s);
  if (!m) throw new Error(`bad size ${s} (want WxH@RATIO)`);
  return { w: Number(m[1]), h: Number(m[2]), ratio: Number(m[3]) };
});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Frames a second from the game's fps lines, per part of the round: the meter (METERTAP until the
// tap) and the flight (BALLHIT until the ball rests), the first second of each left out.
function phases(lines) {
  const out = { meter: [], flight: [] };
  let phase = null, skip = 0;
  for (const l of lines) {
    const s = /GamePlayState_ is :- (\w+)/.exec(l);
    if (s) {
      phase = s[1] === 'METERTAP' ? 'meter' : s[1] === 'BALLHIT' ? 'flight' : null;
      skip = 1;
      continue;
    }
    const f = /^fps: (\d+) frames, mean ([\d.]+) ms/.exec(l);
    if (f && phase) {
      if (skip > 0) { skip--; continue; }
      out[phase].push(1000 / Number(f[2]));
    }
  }
  const median = (v) => (v.length ? v.slice().sort((a, b) => a - b)[Math.floor(v.length / 2)] : NaN);
  return { meter: median(out.meter), flight: median(out.flight), seconds: out.meter.length + out.flight.length };
}

// --- The browser: Chromium over the DevTools pipe.
// SwiftShader's worker threads pin themselves to the first N processors, N being how many this
// process may use (taskset -c 12,13 puts them on 0 and 1, outside the pin, among whatever runs
// there): every thread of the browser is pinned back once the page draws.
const cores = fs.readFileSync('/proc/self/status', 'utf8').match(/^Cpus_allowed_list:\s*(\S+)/m)[1];
function pinBrowser(root) {
  const pids = [root];
  for (let i = 0; i < pids.length; i++) {
    const kids = spawnSync('pgrep', ['-P', String(pids[i])], { encoding: 'utf8' }).stdout.split('\n').filter(Boolean);
    pids.push(...kids.map(Number));
  }
  for (const pid of pids) spawnSync('taskset', ['-a', '-cp', cores, String(pid)], { stdio: 'ignore' });
}
function findChromium() {
  if (process.env.SIXER_CHROMIUM) return process.env.SIXER_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':'))
    for (const name of ['chromium', 'chromium-browser', 'google-chrome'])
      if (dir && fs.existsSync(path.join(dir, name))) return path.join(dir, name);
  throw new Error('no Chromium on PATH (or set SIXER_CHROMIUM)');
}
async function browserRun(url, size) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'sixer-bench-'));
  const args = ['--headless', '--disable-gpu', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', `--user-data-dir=${profile}`, '--remote-debugging-pipe', '--mute-audio',
    `--window-size=${size.w},${size.h}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const chrome = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
  let next = 1, buffer = '';
  const waiting = new Map(), lines = [];
  chrome.stdio[4].on('data', (chunk) => {
    buffer += chunk.toString('utf8');
    let end;
    while ((end = buffer.indexOf('\0')) >= 0) {
      const msg = JSON.parse(buffer.slice(0, end));
      buffer = buffer.slice(end + 1);
      if (msg.id && waiting.has(msg.id)) { waiting.get(msg.id)(msg.result); waiting.delete(msg.id); }
      else if (msg.method === 'Runtime.consoleAPICalled') lines.push(msg.params.args.map((a) => a.value ?? '').join(' '));
    }
  });
  const send = (method, params = {}, sessionId) => new Promise((resolve) => {
    const id = next++;
    waiting.set(id, resolve);
    chrome.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  });
  const waitLine = async (text, seconds) => {
    for (let t = 0; t < seconds * 10; t++, await sleep(100)) if (lines.some((l) => l.includes(text))) return true;
    return false;
  };
  try {
    const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
    const page = (m, p) => send(m, p, sessionId);
    await page('Runtime.enable');
    await page('Page.enable');
    await page('Emulation.setDeviceMetricsOverride', { width: size.w, height: size.h, deviceScaleFactor: size.ratio, mobile: size.ratio > 1 });
    const evaluate = async (expression) => (await page('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true })).result.value;
    // A first visit fills the caches; the second is the warm one.
    await page('Page.navigate', { url });
    if (!await waitLine('GamePlayState_ is :- METERTAP', 120)) throw new Error('the page did not reach the meter');
    pinBrowser(chrome.pid);
    await evaluate(`new Promise((r) => setTimeout(r, 2000))`);
    lines.length = 0;
    await page('Page.navigate', { url });
    if (!await waitLine('GamePlayState_ is :- METERTAP', 120)) throw new Error('the warm visit did not reach the meter');
    pinBrowser(chrome.pid);
    const firstFrameMs = await evaluate('window.sixerPage && sixerPage.firstFrameMs');
    const canvas = await evaluate('[Module.canvas.width, Module.canvas.height]');
    const drawing = lines.find((l) => l.startsWith('drawing with ')) || '';
    await sleep(6000);
    const x = size.w / 2, y = size.h / 2;
    await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await sleep(80);
    await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    if (!await waitLine('GamePlayState_ is :- BALLDISTANCEUI', 120)) throw new Error('the shot did not come to rest');
    const soundShort = await evaluate('window.sixerPage && sixerPage.soundShort');
    return { ...phases(lines), firstFrameMs, drawing, canvas, soundShort };
  } finally {
    chrome.kill();
    await sleep(300);
    fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  }
}

// --- The native game in a real window under Xvfb, as many pixels as the page's canvas has.
function nativeRun([w, h]) {
  const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'sixer-bench-native-'));
  fs.writeFileSync(path.join(tmp, 'round.txt'), 'wait-state METERTAP 60\nwait 7\ntap\nwait-state BALLDISTANCEUI 120\n');
  const run = spawnSync('xvfb-run', ['-a', '-s', `-screen 0 ${w + 64}x${h + 64}x24`, native, '--content-dir', contentDir,
    '--data-dir', path.join(tmp, 'data'), '--window-size', `${w}x${h}`, '--fps-log', '--log', path.join(tmp, 'log.txt'),
    '--script', path.join(tmp, 'round.txt'), '--quiet'], { encoding: 'utf8', timeout: 300000 });
  const log = fs.existsSync(path.join(tmp, 'log.txt')) ? fs.readFileSync(path.join(tmp, 'log.txt'), 'utf8').split('\n') : [];
  fs.rmSync(tmp, { recursive: true, force: true });
  if (run.status !== 0 && !log.length) throw new Error(`the native game failed: ${run.stderr}`);
  return { ...phases(log), drawing: log.find((l) => l.startsWith('drawing with ')) || '' };
}

const server = await serve(siteDir, 0);
const url = `http://127.0.0.1:${server.address().port}/?log=1&fps-log=1${process.env.WEB_QUERY ? '&' + process.env.WEB_QUERY : ''}`;
const f = (v) => (Number.isFinite(v) ? v.toFixed(1).padStart(5) : '    -');
console.log(`web fps: ${os.cpus().length} processors here, pinned to ${spawnSync('nproc').stdout.toString().trim()}`);
let failed = false;
// Each size as the page draws it (on SwiftShader the game's picture keeps to a small phone's pixels
// and the browser scales the canvas up), and a phone-sized one at its full pixel ratio too (?picture-pixels=0), the
// figures behind that limit; the native game in a window of as many pixels as the page's canvas.
const runs = [];
for (const size of sizes) {
  runs.push({ size, query: '' });
  if (size.ratio > 1 && !process.env.NO_FULL_RATIO) runs.push({ size, query: '&picture-pixels=0', note: ', the full pixel ratio' });
}
for (const { size, query, note = '' } of runs) {
  const px = `${Math.round(size.w * size.ratio)}x${Math.round(size.h * size.ratio)}`;
  try {
    const web = await browserRun(url + query, size);
    const nat = nativeRun(web.canvas);
    console.log(`${size.w}x${size.h}@${size.ratio}${note} (${px} device pixels; the canvas ${web.canvas.join('x')}):`);
    console.log(`  meter   browser ${f(web.meter)} fps   native ${f(nat.meter)} fps   ratio ${(web.meter / nat.meter).toFixed(2)}`);
    console.log(`  flight  browser ${f(web.flight)} fps   native ${f(nat.flight)} fps   ratio ${(web.flight / nat.flight).toFixed(2)}`);
    console.log(`  first drawn frame of a warm visit: ${web.firstFrameMs?.toFixed(0)} ms after the navigation`);
    console.log(`  sound: ${web.soundShort ?? '-'} of the AudioWorklet's 128-frame quanta short over the round`);
    console.log(`  browser: ${web.drawing}`);
    console.log(`  native:  ${nat.drawing}`);
  } catch (e) {
    console.log(`${size.w}x${size.h}@${size.ratio}${note}: FAIL ${e.message}`);
    failed = true;
  }
}
server.close();
process.exit(failed ? 1 : 0);
