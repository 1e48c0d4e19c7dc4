// The web build in a real chromium: node web_test.mjs CASE SITE CLINIC. Each case starts
// its own server and browser; the native program CLINIC gives the expected lines and frame.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, openPage, withoutSpeed } from './page_driver.mjs';
import { nativeLines as playedNatively, nodeCentre, lineMatching, pagePoint, tapUntil, sceneIs, kRealTimeout } from './page_play.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const [caseName, site, clinic] = process.argv.slice(2);

const nativeLines = (args, input) => playedNatively(clinic, args, input);

function expectSameLines(got, want, what) {
  const a = withoutSpeed(got), b = withoutSpeed(want);
  const n = Math.max(a.length, b.length);
  for (let i = 0; i < n; i++) {
    if (a[i] !== b[i]) {
      throw new Error(`${what}: line ${i + 1} differs\n  browser: ${a[i]}\n  native:  ${b[i]}`);
    }
  }
}

// The play button's centre once it has come out, as the native dump tells it.
const playButtonCentre = () => nodeCentre(clinic, 'wait 8', 'playButton');

// Mean difference per channel (0..255) between the canvas and the PNG at `pngUrl`.
function meanFrameError(page, pngUrl) {
  return page.evaluate(async (url) => {
    const pixels = (source, w, h) => {
      const c = document.createElement('canvas');
      c.width = w; c.height = h;
      const g = c.getContext('2d');
      g.drawImage(source, 0, 0, w, h);
      return g.getImageData(0, 0, w, h).data;
    };
    const img = new Image();
    img.src = url;
    await img.decode();
    const w = img.naturalWidth, h = img.naturalHeight;
    const a = pixels(img, w, h), b = pixels(document.getElementById('canvas'), w, h);
    let sum = 0;
    for (let i = 0; i < a.length; i += 4) {
      sum += Math.abs(a[i] - b[i]) + Math.abs(a[i + 1] - b[i + 1]) + Math.abs(a[i + 2] - b[i + 2]);
    }
    return sum / (w * h * 3);
  }, pngUrl);
}

const kMaxMeanFrameError = 3;  // of 255: filtering and rounding differ, the picture must not

const cases = {
  // The page starts, loads and shows the main menu.
  async menu(browser, url) {
    const run = await openPage(browser, url, { waitDone: false });
    await lineMatching(run, sceneIs('HelloWorld'), 'main menu scene');
    if (run.errors.length) throw new Error('page errors: ' + run.errors.join('; '));
  },
  async 'headless-tour'(browser, url) {
    const run = await openPage(browser, url + '?autoplay&headless&seed=1');
    expectSameLines(run.lines, nativeLines(['--autoplay', '--seed', '1']), 'tour, seed 1');
  },
  async 'script-taps'(browser, url) {
    const run = await openPage(browser, url + '?script=taps.txt');
    expectSameLines(run.lines, nativeLines(['--script', join(here, 'scripts', 'taps.txt')]), 'taps.txt');
  },
  // A bad line stops the run with the native message, and the page still says it is done.
  async 'script-error'(browser, url) {
    const run = await openPage(browser, url + '?script=bad_line.txt');
    let native = '';
    try { nativeLines(['--script', join(here, 'scripts', 'bad_line.txt')]); } catch (e) { native = e.stderr.toString(); }
    const reason = native.trim().split(': ').slice(2).join(': ');
    const want = `clinic: bad_line.txt: ${reason}`;
    if (!reason || !run.told.includes(want)) throw new Error(`page told ${JSON.stringify(run.told)}, not "${want}"`);
    if (run.errors.length) throw new Error('page errors: ' + run.errors.join('; '));
  },
  async 'frame-at-8'(browser, url, shots) {
    nativeLines(['--script', '-'], `wait 8\nscreenshot ${join(shots, 'native-8.png')}\n`);
    const run = await openPage(browser, url + '?at=8');
    const error = await meanFrameError(run.page, url + 'native-8.png');
    console.log(`mean frame error at 8 s: ${error.toFixed(3)} of 255`);
    if (!(error <= kMaxMeanFrameError)) throw new Error(`frame at 8 s differs from the native one by ${error}`);
  },
  async 'tap-play'(browser, url) {
    const run = await openPage(browser, url, { waitDone: false });
    await lineMatching(run, sceneIs('HelloWorld'), 'main menu scene');
    await tapUntil(run, playButtonCentre(), sceneIs('LevelScreen'), 'the waiting room');
  },
  async 'sound-after-tap'(browser, url) {
    const run = await openPage(browser, url, { waitDone: false });
    await lineMatching(run, sceneIs('LoadingScreen'), 'loading scene');
    // A browser that lets sound start without a tap is made to hold it, as most do.
    await run.page.evaluate(() => window.clinicAudio.ctx.suspend());
    await new Promise((r) => setTimeout(r, 300));  // decodes under way when it was held land
    const held = await run.page.evaluate(() => window.clinicAudio.started);
    // While the sound is held the menu comes with its title and voice; no sound is started then.
    await lineMatching(run, sceneIs('HelloWorld'), 'main menu scene');
    await new Promise((r) => setTimeout(r, 3000));
    const startedWhileHeld = await run.page.evaluate(() => window.clinicAudio.started);
    if (startedWhileHeld !== held) throw new Error(`${startedWhileHeld - held} sounds started on a held context`);
    const p = await pagePoint(run.page, 384, 512);
    await run.page.mouse.click(p.x, p.y);
    await run.page.waitForFunction(() => window.clinicAudio.ctx.state === 'running' &&
                                          window.clinicAudio.started > 0 && window.clinicAudio.musicSource,
                                   null, { timeout: kRealTimeout });
  },
  async 'settings-storage'(browser, url) {
    const run = await openPage(browser, url, { waitDone: false });
    await run.page.waitForFunction(() => localStorage.getItem('kroShowPopupAds') === '1', null,
                                   { timeout: kRealTimeout });
  },
};

const test = cases[caseName];
if (!test) {
  console.error(`unknown case '${caseName}'; cases: ${Object.keys(cases).join(', ')}`);
  process.exit(2);
}
// A bare ctest in a build without the site skips (make test builds the site first).
const kSkipped = 77;
if (!existsSync(join(site, 'index.html'))) {
  console.error(`web ${caseName}: skipped, no site in ${site} (make web builds it)`);
  process.exit(kSkipped);
}
const shots = mkdtempSync(join(tmpdir(), 'clinic-web-'));
const server = await serve([site, join(here, 'scripts'), shots]);
const browser = await launch();
let failed = false;
try {
  await test(browser, server.url, shots);
  console.log(`web ${caseName}: ok`);
} catch (e) {
  console.error(`web ${caseName}: ${e.message}`);
  failed = true;
} finally {
  await browser.close();
  await server.close();
  rmSync(shots, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
