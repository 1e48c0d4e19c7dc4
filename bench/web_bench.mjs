// The web build against the desktop, side by side in one run (medians of interleaved runs):
//   node bench/web_bench.mjs [BUILD] [RUNS]     (after make web; needs xvfb-run for the window)
// - the headless tour's simulation speed (simulated s per wall s): wasm in chromium / native,
//   on a first visit (the program compiled as it runs: each function compiled at its first
//   call, the busy ones optimised after a while) and loaded again in the same tab (the
//   browser keeps the compiled program while the tab lives)
// - page load to the first drawn frame, from localhost
// - the busiest frame of the tour presented with a blank one in turn: WebGL / the SDL window
// - WebGL draw calls: the busiest frame's, and the most of a frame in each scene (every 30th
//   frame of the tour drawn)
// - every picture decoded: stb_image in the module / the browser's own decoder
// - the site's size
// - idle frames, in the main menu and in an operation at rest (no finger): frames a second
//   that draw, and the canvas's area repainted a second (in whole canvases), read off the
//   WebGL calls themselves; with REF_SITE (e.g. an earlier build's site) side by side with it
//     node bench/web_bench.mjs [BUILD] [RUNS] [REF_SITE] [--idle-only]
// - with --tour-only, the headless tour's speed alone; with REF_SITE (and REF_CLINIC, that
//   build's native program; default this build's) the reference's tour in the same runs
import { execFileSync } from 'node:child_process';
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { serve, launch, openPage } from '../tests/web/page_driver.mjs';

const idleOnly = process.argv.includes('--idle-only');
const tourOnly = process.argv.includes('--tour-only');
const [build = 'build', runsText = '5', refSite = ''] = process.argv.slice(2).filter((a) => !a.startsWith('--'));
const runs = Number(runsText);
const site = join(build, 'web');
const clinic = join(build, 'runner', 'clinic');

// NaN (a run that could not be made) sorts last and is left out.
const median = (xs) => {
  const ok = xs.filter((x) => !Number.isNaN(x)).sort((a, b) => a - b);
  return ok.length ? ok[Math.floor(ok.length / 2)] : NaN;
};
const speedOf = (lines) => JSON.parse(lines.find((l) => l.includes('"autoplay-done"'))).speed;

function nativeSpeed(program = clinic) {
  const out = execFileSync(program, ['--headless', '--autoplay', '--seed', '1'], { maxBuffer: 1 << 28 });
  return speedOf(out.toString().split('\n'));
}

// The tour on a first visit, then loaded again in the same tab: [first, again].
async function pageSpeeds(browser, url) {
  const tourUrl = url + '?autoplay&headless&seed=1';
  const tour = await openPage(browser, tourUrl);
  const again = await openPage(browser, tourUrl, { page: tour.page });
  await tour.page.close();
  return [speedOf(tour.lines), speedOf(again.lines)];
}

function tourLine(label, native, first, again) {
  const ofNative = (speeds) => (median(speeds) / median(native)).toFixed(2);
  return `${label.padEnd(21)} wasm ${median(first).toFixed(0)}x real time on a first visit, ` +
         `${median(again).toFixed(0)}x loaded again in the tab, native ${median(native).toFixed(0)}x: ` +
         `${ofNative(first)} and ${ofNative(again)} of native (goal >= 0.8)`;
}

async function tourBench(browser) {
  const builds = [{ label: 'headless tour speed', server: await serve([site]), program: clinic },
                  ...(refSite ? [{ label: 'reference', server: await serve([refSite]),
                                   program: process.env.REF_CLINIC || clinic }] : [])];
  for (const b of builds) b.native = [], b.first = [], b.again = [];
  for (let i = 0; i < runs; i++)
    for (const b of builds) {
      b.native.push(nativeSpeed(b.program));
      const [first, again] = await pageSpeeds(browser, b.server.url);
      b.first.push(first);
      b.again.push(again);
    }
  for (const b of builds) {
    await b.server.close();
    console.log(tourLine(b.label, b.native, b.first, b.again));
  }
}

function windowPairMs() {
  const out = execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1100x24',
    join(build, 'bench', 'window_frame_bench'), '--benchmark_format=json'], { maxBuffer: 1 << 26 });
  const run = JSON.parse(out.toString()).benchmarks[0];
  return run.error_occurred ? NaN : run.real_time;  // milliseconds per iteration
}

const pngNames = () => readdirSync(join(build, 'web-assets')).filter((f) => f.endsWith('.png'));

// The browser's decoder on the same files, fetched first so that only decoding is timed.
async function browserDecodeMs(names) {
  const blobs = await Promise.all(names.map((n) => fetch('assets/' + n).then((r) => r.blob())));
  const start = performance.now();
  for (const blob of blobs) (await createImageBitmap(blob, { premultiplyAlpha: 'premultiply' })).close();
  return performance.now() - start;
}

function siteBytes(dir) {
  return readdirSync(dir).reduce((n, f) => n + statSync(join(dir, f)).size, 0);
}

// Counts, from now on, the frames (animation frames) in which WebGL drew, and the area its
// clears covered: scissored, the box; else the whole canvas (window.glPaint).
function watchPaint(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl');
    const s = window.glPaint = { frames: 0, drawing: 0, area: 0, scissor: false, box: [0, 0, 0, 0], drew: false };
    const wrap = (name, before) => {
      const own = gl[name].bind(gl);
      gl[name] = (...args) => { before(...args); return own(...args); };
    };
    wrap('enable', (cap) => { if (cap === gl.SCISSOR_TEST) s.scissor = true; });
    wrap('disable', (cap) => { if (cap === gl.SCISSOR_TEST) s.scissor = false; });
    wrap('scissor', (x, y, w, h) => { s.box = [x, y, w, h]; });
    wrap('clear', () => {
      s.drew = true;
      s.area += s.scissor ? (s.box[2] * s.box[3]) / (canvas.width * canvas.height) : 1;
    });
    wrap('drawElements', () => { s.drew = true; });
    const tick = () => { s.frames++; if (s.drew) s.drawing++; s.drew = false; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
}

const kIdleSeconds = 3;
async function idleFigures(page) {
  await watchPaint(page);
  await page.waitForTimeout(kIdleSeconds * 1000);
  const s = await page.evaluate(() => window.glPaint);
  return { fps: s.frames / kIdleSeconds, drawing: s.drawing / kIdleSeconds, canvases: s.area / kIdleSeconds };
}

// Where a node is once it has come out, as the native dump tells it.
function nativeCentre(script) {
  const out = execFileSync(clinic, ['--headless', '--script', '-'], { input: script }).toString();
  const [x, y, w, h] = JSON.parse(out.split('\n').find((l) => l.includes('"dump"'))).node.wbox;
  return { x: x + w / 2, y: y + h / 2 };
}

async function tapDesign(page, p) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return [b.left, b.top, b.width, b.height];
  });
  await page.mouse.click(r[0] + (p.x / 768) * r[2], r[1] + (1 - p.y / 1024) * r[3]);
}

// The idle menu, then the first operation at rest; each as {fps, drawing, canvases}.
async function idleRun(browser, url) {
  const run = await openPage(browser, url, { waitDone: false });
  const scene = (name) => run.page.waitForFunction((n) => [...document.getElementById('events').textContent
    .matchAll(/"scene":"(\w+)"/g)].some((m) => m[1].startsWith(n)), name, { timeout: 60000 });
  await scene('HelloWorld');
  await run.page.waitForTimeout(5000);  // the menu's buttons have come out
  const menu = await idleFigures(run.page);
  await tapDesign(run.page, playButton);
  await scene('LevelScreen');
  await run.page.waitForTimeout(6000);  // the bubbles have grown
  await tapDesign(run.page, firstBubble);
  await scene('Surgery');
  await run.page.waitForTimeout(4000);  // the operation has come in
  const operation = await idleFigures(run.page);
  await run.page.close();
  return { menu, operation };
}

const playButton = nativeCentre('wait 8\ndump playButton\n');
const firstBubble = nativeCentre('wait 8\ntap-node HelloWorld/playButton\nwait 6\ndump bubbles[1]\n');

async function idleBench(browser) {
  const sites = { now: await serve([site]), ...(refSite ? { ref: await serve([refSite]) } : {}) };
  const figures = Object.fromEntries(Object.keys(sites).map((k) => [k, []]));
  for (let i = 0; i < runs; i++)
    for (const [k, server] of Object.entries(sites)) figures[k].push(await idleRun(browser, server.url));
  for (const server of Object.values(sites)) await server.close();
  const of = (k, where, field) => median(figures[k].map((f) => f[where][field]));
  for (const where of ['menu', 'operation']) {
    const line = (k) => `${of(k, where, 'drawing').toFixed(1)} of ${of(k, where, 'fps').toFixed(1)} frames/s draw, ` +
                        `${of(k, where, 'canvases').toFixed(2)} canvases/s repainted`;
    let text = `idle ${where.padEnd(10)}  ${line('now')}`;
    if (refSite) {
      text += `; reference ${line('ref')}; ${(of('now', where, 'canvases') / of('ref', where, 'canvases')).toFixed(3)} of its area`;
    }
    console.log(text + (where === 'menu' ? ' (goal < 15 canvases/s)' : ''));
  }
}

if (idleOnly || tourOnly) {
  const browser = await launch();
  await (idleOnly ? idleBench(browser) : tourBench(browser));
  await browser.close();
  console.log(`(${runs} interleaved runs, medians; chromium headless on SwiftShader)`);
  process.exit(0);
}

const server = await serve([site, build]);  // build/assets/ too, for the browser decoder
const browser = await launch();
const browserSpeeds = [], againSpeeds = [], nativeSpeeds = [], firstFrames = [], webPairs = [], windowPairs = [];
const moduleDecodes = [], browserDecodes = [];
let pictures = 0, calls = null;
for (let i = 0; i < runs; i++) {
  nativeSpeeds.push(nativeSpeed());
  const [first, again] = await pageSpeeds(browser, server.url);
  browserSpeeds.push(first);
  againSpeeds.push(again);

  const menu = await openPage(browser, server.url, { waitDone: false });
  await menu.page.waitForFunction(() => window.clinicFirstFrame, null, { timeout: 30000 });
  firstFrames.push(await menu.page.evaluate(() => window.clinicFirstFrame));
  await menu.page.close();

  const frame = await openPage(browser, server.url + '?bench');
  const bench = JSON.parse(frame.lines.find((l) => l.includes('"bench"')));
  webPairs.push(bench.pairMs);
  moduleDecodes.push(bench.decodeMs);
  pictures = bench.pictures;
  const byScene = JSON.parse(frame.lines.find((l) => l.includes('"bench-calls"'))).calls;
  calls = { quads: bench.quads, busiest: bench.drawCalls, byScene };
  browserDecodes.push(await frame.page.evaluate(browserDecodeMs, pngNames()));
  await frame.page.close();
  windowPairs.push(windowPairMs());
}
await idleBench(browser);
await browser.close();
await server.close();

console.log(tourLine('headless tour speed', nativeSpeeds, browserSpeeds, againSpeeds));
console.log(`load to first frame   ${median(firstFrames).toFixed(0)} ms (goal <= 1500)`);
console.log(`busiest frame + blank WebGL ${median(webPairs).toFixed(1)} ms, SDL window ${median(windowPairs).toFixed(1)} ms per pair`);
console.log(`WebGL draw calls      busiest frame ${calls.busiest} for ${calls.quads} quads; most a frame: ` +
            Object.entries(calls.byScene).map(([scene, n]) => `${scene} ${n}`).join(', '));
console.log(`decode ${pictures} pictures  stb_image in wasm ${median(moduleDecodes).toFixed(0)} ms, browser ${median(browserDecodes).toFixed(0)} ms`);
console.log(`site                  ${(siteBytes(site) / 1e6).toFixed(2)} MB (goal <= 10)`);
console.log(`(${runs} interleaved runs, medians; chromium headless on SwiftShader, the window on Xvfb)`);
