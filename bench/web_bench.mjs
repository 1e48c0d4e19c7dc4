// The web build against the desktop, side by side in one run (medians of interleaved runs):
//   node bench/web_bench.mjs [BUILD] [RUNS]     (after make web; needs xvfb-run for the window)
// - the headless tour's simulation speed (simulated s per wall s): wasm in chromium / native
// - page load to the first drawn frame, from localhost
// - the busiest frame of the tour presented with a blank one in turn: WebGL / the SDL window
// - WebGL draw calls: the busiest frame's, and the most of a frame in each scene (every 30th
//   frame of the tour drawn)
// - every picture decoded: stb_image in the module / the browser's own decoder
// - the site's size
import { execFileSync } from 'node:child_process';
import { readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { serve, launch, openPage } from '../tests/web/page_driver.mjs';

const [build = 'build', runsText = '5'] = process.argv.slice(2);
const runs = Number(runsText);
const site = join(build, 'web');
const clinic = join(build, 'runner', 'clinic');

// NaN (a run that could not be made) sorts last and is left out.
const median = (xs) => {
  const ok = xs.filter((x) => !Number.isNaN(x)).sort((a, b) => a - b);
  return ok.length ? ok[Math.floor(ok.length / 2)] : NaN;
};
const speedOf = (lines) => JSON.parse(lines.find((l) => l.includes('"autoplay-done"'))).speed;

function nativeSpeed() {
  const out = execFileSync(clinic, ['--headless', '--autoplay', '--seed', '1'], { maxBuffer: 1 << 28 });
  return speedOf(out.toString().split('\n'));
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

const server = await serve([site, build]);  // build/assets/ too, for the browser decoder
const browser = await launch();
const browserSpeeds = [], nativeSpeeds = [], firstFrames = [], webPairs = [], windowPairs = [];
const moduleDecodes = [], browserDecodes = [];
let pictures = 0, calls = null;
for (let i = 0; i < runs; i++) {
  nativeSpeeds.push(nativeSpeed());
  const tour = await openPage(browser, server.url + '?autoplay&headless&seed=1');
  browserSpeeds.push(speedOf(tour.lines));
  await tour.page.close();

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
await browser.close();
await server.close();

const ratio = median(browserSpeeds) / median(nativeSpeeds);
console.log(`headless tour speed   wasm ${median(browserSpeeds).toFixed(0)}x real time, native ${median(nativeSpeeds).toFixed(0)}x: ` +
            `${ratio.toFixed(2)} of native (goal >= 0.5)`);
console.log(`load to first frame   ${median(firstFrames).toFixed(0)} ms (goal <= 1500)`);
console.log(`busiest frame + blank WebGL ${median(webPairs).toFixed(1)} ms, SDL window ${median(windowPairs).toFixed(1)} ms per pair`);
console.log(`WebGL draw calls      busiest frame ${calls.busiest} for ${calls.quads} quads; most a frame: ` +
            Object.entries(calls.byScene).map(([scene, n]) => `${scene} ${n}`).join(', '));
console.log(`decode ${pictures} pictures  stb_image in wasm ${median(moduleDecodes).toFixed(0)} ms, browser ${median(browserDecodes).toFixed(0)} ms`);
console.log(`site                  ${(siteBytes(site) / 1e6).toFixed(2)} MB (goal <= 10)`);
console.log(`(${runs} interleaved runs, medians; chromium headless on SwiftShader, the window on Xvfb)`);
