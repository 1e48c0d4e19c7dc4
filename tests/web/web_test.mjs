// The web build in a real chromium: node web_test.mjs CASE SITE CLINIC. Each case starts
// its own server and browser; the native program CLINIC gives the expected lines and frame.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, openPage, withoutSpeed } from './page_driver.mjs';
import { chosenCase, nativeLines as playedNatively, nodeCentre, lineMatching, pagePoint, tapUntil, sceneIs, kRealTimeout } from './page_play.mjs';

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

// The sound a run asked for, as its lines tell it: the launch's (up to the first scene) and
// those of the first `seconds` after the line matching `from`, times and ids counted from it.
const kAudioEvents = new Set(['sound', 'sound-stop', 'sound-stop-all', 'music', 'volume']);
function soundAround(lines, from, seconds) {
  const events = lines.map((l) => { try { return JSON.parse(l); } catch { return null; } }).filter(Boolean);
  const firstScene = events.findIndex((e) => e.ev === 'scene');
  const start = events.findIndex(from);
  if (start < 0) return null;
  const { t: t0, id: id0 } = events[start];
  const shape = (e, fromT, fromId) => {
    const { t, ...rest } = e;
    if (typeof rest.id === 'number') rest.id -= fromId;
    return JSON.stringify({ dt: Math.round((t - fromT) * 60), ...rest });
  };
  const launch = events.slice(0, firstScene).filter((e) => kAudioEvents.has(e.ev)).map((e) => shape(e, 0, 0));
  const after = events.slice(start).filter((e) => kAudioEvents.has(e.ev) && e.t - t0 <= seconds)
                      .map((e) => shape(e, t0, id0));
  return [...launch, '--- from the tap ---', ...after];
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
  // The visitor's taps on the page are heard as the native run hears the same taps: the
  // launch's music, the button's sound and the waiting room's, line for line in step.
  async 'sound-lines'(browser, url) {
    const script = 'wait 8\ntap-node playButton\nwait 3\n';
    const isButtonSound = (e) => e.ev === 'sound' && e.file === 'Other button.mp3';
    const kSeconds = 2.4;  // clear of any line's frame
    const want = soundAround(nativeLines(['--script', '-'], script), isButtonSound, kSeconds);
    if (!want) throw new Error('the native run made no button sound');
    const run = await openPage(browser, url, { waitDone: false });
    await lineMatching(run, sceneIs('HelloWorld'), 'main menu scene');
    await tapUntil(run, playButtonCentre(), sceneIs('LevelScreen'), 'the waiting room');
    await run.page.waitForTimeout((kSeconds + 1) * 1000);
    const got = soundAround(run.lines, isButtonSound, kSeconds);
    if (!got) throw new Error(`the page printed no button sound; its lines:\n  ${run.lines.join('\n  ')}`);
    expectSameLines(got, want, 'sound lines');
  },
  async 'settings-storage'(browser, url) {
    const run = await openPage(browser, url, { waitDone: false });
    await run.page.waitForFunction(() => localStorage.getItem('kroShowPopupAds') === '1', null,
                                   { timeout: kRealTimeout });
  },
};

const test = chosenCase(cases, caseName, site, 'web');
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
