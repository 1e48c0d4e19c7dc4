// The page as a tablet app in a real chromium: node app_test.mjs CASE SITE CLINIC. The
// splash and progress before the game, the packages arriving while the first scenes play,
// the compiled program kept by the browser, the service worker (offline, a new build),
// installability, the page's parameters, the touch hardening and the picture for a tablet
// held sideways. Each case starts its own server and browser; the native program CLINIC
// says where the game's buttons are.
import { cpSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, symlinkSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve, launch, launchPersistent, openPage } from './page_driver.mjs';
import { chosenCase, kRealTimeout, lineMatching, nodeCentre, sceneIs, tapUntil } from './page_play.mjs';

const [caseName, site, clinic] = process.argv.slice(2);

const playButton = () => nodeCentre(clinic, 'wait 8', 'playButton');
const firstBubble = () => nodeCentre(clinic, 'wait 8\ntap-node playButton\nwait 3', 'bubbles[1]');
const isOperation = (l) => /"ev":"scene".*"scene":"Surgery[1-4]"/.test(l);
// Log lines of a file that is missing or unreadable.
const missingFiles = (run) => run.lines.filter((l) => l.includes('"ev":"log"') && /cannot|missing|unreadable|corrupt|placeholder/i.test(l));

function expect(condition, message) {
  if (!condition) throw new Error(message);
}

const later = (ms) => new Promise((r) => setTimeout(r, ms));

// The bytes of the files in `dir` and below (0 when it is not there).
function folderBytes(dir) {
  if (!existsSync(dir)) return 0;
  return readdirSync(dir, { withFileTypes: true }).reduce((n, e) =>
    n + (e.isDirectory() ? folderBytes(join(dir, e.name)) : statSync(join(dir, e.name)).size), 0);
}
// Far more than the code cache's own index: the tour's optimised functions.
const kCompiledBytes = 256 * 1024;

// Evaluates the (async) `fn` in the page until it gives something true.
async function until(page, fn, arg, what) {
  const end = Date.now() + kRealTimeout;
  while (!(await page.evaluate(fn, arg))) {
    if (Date.now() > end) throw new Error(`no ${what} in ${kRealTimeout / 1000} s`);
    await later(200);
  }
}

// Holds the responses of the packages named in `names` until release(name) (all with no name).
async function holdPackages(page, names) {
  const gates = {};
  for (const name of names) {
    let open;
    gates[name] = { opened: new Promise((r) => { open = r; }), open: () => open() };
    await page.route(new RegExp(`/${name}\\.[0-9a-f]{12}\\.pack$`), async (route) => {
      await gates[name].opened;
      await route.continue();
    });
  }
  return (name) => (name ? [name] : names).forEach((n) => gates[n].open());
}

// Waits until the page's service worker runs and its cache holds the build; the cache's names.
async function cachedBuild(page) {
  await until(page, () => navigator.serviceWorker.getRegistration()
    .then((r) => !!(r && r.active && r.active.state === 'activated')), null, 'the service worker');
  return page.evaluate(async () => {
    const keys = await caches.keys();
    const counts = await Promise.all(keys.map(async (k) => (await (await caches.open(k)).keys()).length));
    return keys.map((k, i) => ({ name: k, files: counts[i] }));
  });
}

// Into the waiting room and on into an operation, tapping as a child would.
async function playIntoAnOperation(run) {
  await lineMatching(run, sceneIs('HelloWorld'), 'main menu scene');
  await tapUntil(run, playButton(), sceneIs('LevelScreen'), 'the waiting room');
  await tapUntil(run, firstBubble(), isOperation, 'an operation');
}

// A copy of the site in `dir` as the next build would be: another build id throughout.
function rebuiltCopy(from, dir) {
  cpSync(from, dir, { recursive: true, dereference: true });
  const oldBuild = JSON.parse(/var site = (.*);/.exec(readFileSync(join(from, 'index.html'), 'utf8'))[1]).build;
  const newBuild = oldBuild.split('').reverse().join('');
  for (const file of ['index.html', 'sw.js']) {
    writeFileSync(join(dir, file), readFileSync(join(dir, file), 'utf8').replaceAll(oldBuild, newBuild));
  }
  return { oldBuild, newBuild };
}

const cases = {
  // The splash and a moving progress bar are there before the game's first package, and the
  // canvas takes the splash's place without moving anything. The splash's picture counts as
  // the page's largest paint even where the game's shape fills the window (a 768 x 1024
  // tablet): browsers pass over a picture as large as the window.
  async splash(browser, url) {
    const page = await browser.newPage({ viewport: { width: 768, height: 1024 } });
    await page.addInitScript(() => {
      window.clinicShift = 0;
      window.clinicLargest = [];
      new PerformanceObserver((list) => list.getEntries().forEach((e) => { window.clinicShift += e.value; }))
        .observe({ type: 'layout-shift', buffered: true });
      new PerformanceObserver((list) => list.getEntries().forEach((e) => window.clinicLargest.push(e.element && e.element.tagName)))
        .observe({ type: 'largest-contentful-paint', buffered: true });
    });
    const release = await holdPackages(page, ['loading']);
    await page.goto(url);
    await page.waitForFunction(() => Number(document.getElementById('progress').getAttribute('aria-valuenow')) > 0,
                               null, { timeout: kRealTimeout });
    await page.waitForFunction(() => window.clinicLargest.length > 0, null, { timeout: 5000 }).catch(() => {});
    const held = await page.evaluate(() => {
      const img = document.querySelector('#splash img');
      const box = document.getElementById('splash').getBoundingClientRect();
      return { drawn: img.complete && img.naturalWidth > 0, box: [box.x, box.y, box.width, box.height],
               largest: window.clinicLargest,
               progress: Number(document.getElementById('progress').getAttribute('aria-valuenow')) };
    });
    expect(held.drawn, 'the splash picture is not drawn while the game loads');
    expect(held.largest.includes('IMG'), `the largest paints while loading: ${JSON.stringify(held.largest)}, not the splash's picture`);
    expect(held.progress > 0 && held.progress < 100, `progress ${held.progress}% while the first package is held`);
    release();
    await page.waitForFunction(() => document.body.classList.contains('playing'), null, { timeout: kRealTimeout });
    const after = await page.evaluate(() => {
      const b = document.getElementById('canvas').getBoundingClientRect();
      return { box: [b.x, b.y, b.width, b.height], shift: window.clinicShift,
               onTop: document.elementFromPoint(b.x + b.width / 2, b.y + b.height / 2).id,
               progress: getComputedStyle(document.getElementById('progress')).display };
    });
    expect(after.onTop === 'canvas' && after.progress === 'none', `once drawn, ${after.onTop} is on top, progress ${after.progress}`);
    after.box.forEach((v, i) => expect(Math.abs(v - held.box[i]) <= 1,
                                       `the canvas ${after.box} is not where the splash was ${held.box}`));
    expect(after.shift <= 0.01, `layout shift ${after.shift} when the game appeared`);
  },

  // The menu plays on its own packages; the waiting room and the operations wait on the
  // loading screen for theirs, and no scene ever misses a file.
  async packages(browser, url) {
    const page = await browser.newPage({ viewport: { width: 768, height: 1024 } });
    const release = await holdPackages(page, ['room', 'play']);
    const run = await openPage(browser, url, { waitDone: false, page });
    await lineMatching(run, sceneIs('HelloWorld'), 'main menu scene');
    const tapped = run.lines.length;
    await tapUntil(run, playButton(), (l) => run.lines.indexOf(l) >= tapped && sceneIs('LoadingScreen')(l), 'the loading screen');
    await later(6000);  // longer than the loading screen's own time
    expect(!run.lines.find(sceneIs('LevelScreen')), 'the waiting room opened before its files arrived');
    release('room');
    await lineMatching(run, sceneIs('LevelScreen'), 'waiting room scene');
    const chosen = run.lines.length;
    await tapUntil(run, firstBubble(), (l) => run.lines.indexOf(l) >= chosen && sceneIs('LoadingScreen')(l), 'the loading screen');
    await later(6000);
    expect(!run.lines.find(isOperation), 'an operation opened before its files arrived');
    release('play');
    await lineMatching(run, isOperation, 'operation scene');
    expect(missingFiles(run).length === 0, 'files missing on the way: ' + missingFiles(run).join('; '));
    expect(run.errors.length === 0, 'page errors: ' + run.errors.join('; '));
  },

  // A package whose download fails is asked for again; the game goes on once it comes.
  async 'package-retry'(browser, url) {
    const page = await browser.newPage({ viewport: { width: 768, height: 1024 } });
    const failedOnce = new Set();
    await page.route(/\/(loading|menu|room)\.[0-9a-f]{12}\.pack$/, (route) => {
      const name = new URL(route.request().url()).pathname;
      if (failedOnce.has(name)) return route.continue();
      failedOnce.add(name);
      return route.abort('connectionreset');
    });
    const run = await openPage(browser, url, { waitDone: false, page });
    await lineMatching(run, sceneIs('HelloWorld'), 'main menu scene');
    await tapUntil(run, playButton(), sceneIs('LevelScreen'), 'the waiting room');
    expect(failedOnce.size === 3, `${failedOnce.size} packages failed once, not 3`);
    const told = run.lines.concat(run.told).filter((l) => /cannot fetch .*again in/.test(l));
    expect(told.length >= 3, `the console told ${told.length} failed downloads: ${told.join('; ')}`);
    expect(missingFiles(run).length === 0, 'files missing: ' + missingFiles(run).join('; '));
  },

  // The browser keeps the program's compiled code for the next visit (its code cache), which
  // it does only for a response it fetched itself, never for one the page made up. V8 writes
  // it once its optimised code has been quiet for a while; the switch asks for it at once.
  async 'code-cache'(browser, url, { root }) {
    const kept = await serve([site], 0, { cacheControl: (f) => (/\.[0-9a-f]{12}\./.test(f) ? 'max-age=31536000, immutable' : 'no-cache') });
    const profile = join(root, 'profile');
    const context = await launchPersistent(profile, ['--js-flags=--wasm-caching-timeout-ms=0']);
    try {
      const run = await openPage(null, kept.url + '?autoplay&headless', { page: await context.newPage() });
      expect(run.lines.some((l) => l.includes('"autoplay-done"')), 'the tour did not end');
      const wasmCache = join(profile, 'Default', 'Code Cache', 'wasm');
      let bytes = 0;
      for (const end = Date.now() + kRealTimeout; bytes < kCompiledBytes && Date.now() < end; await later(500)) {
        bytes = folderBytes(wasmCache);
      }
      expect(bytes >= kCompiledBytes, `the browser kept ${bytes} bytes of compiled code, not the program's`);
    } finally {
      await context.close();
      await kept.close();
    }
  },

  // After one visit from a sub-folder of the host, the game reloads with no server at all
  // and plays on into an operation.
  async offline(browser, url, { stopServer }) {
    const run = await openPage(browser, url + 'games/clinic/', { waitDone: false });
    await lineMatching(run, sceneIs('HelloWorld'), 'main menu scene');
    const cachesHeld = await cachedBuild(run.page);
    expect(cachesHeld.length === 1 && cachesHeld[0].files > 5, `caches after one visit: ${JSON.stringify(cachesHeld)}`);
    await stopServer();
    await run.page.context().setOffline(true);
    run.lines.length = 0;
    await run.page.reload();
    await playIntoAnOperation(run);
    expect(missingFiles(run).length === 0, 'offline: ' + missingFiles(run).join('; '));
  },

  // A visit after a rebuild gets the new page, and the old build's cache is gone.
  async 'new-build'(browser, url, { root }) {
    const next = join(root, 'next');
    const { oldBuild, newBuild } = rebuiltCopy(site, next);
    const run = await openPage(browser, url + 'games/clinic/', { waitDone: false });
    const before = await cachedBuild(run.page);
    expect(before.map((c) => c.name).join() === `smile-clinic-${oldBuild}`, `first visit caches ${JSON.stringify(before)}`);
    rmSync(join(root, 'games', 'clinic'));
    symlinkSync(next, join(root, 'games', 'clinic'));
    await run.page.reload();
    const seen = await run.page.evaluate(() => window.site.build);
    expect(seen === newBuild, `the page after a rebuild is build ${seen}, not ${newBuild}`);
    await until(run.page, (want) => caches.keys().then((k) => k.join() === want), `smile-clinic-${newBuild}`,
                'cache of the new build alone');
  },

  // Chromium finds nothing against installing the page, and every icon is what it claims.
  async installable(browser, url, { root }) {
    // An incognito window cannot install: a profile of its own.
    const context = await launchPersistent(join(root, 'profile'));
    const run = await openPage(browser, url, { waitDone: false, page: context.pages()[0] || await context.newPage() });
    await lineMatching(run, sceneIs('HelloWorld'), 'main menu scene');
    await cachedBuild(run.page);
    const cdp = await run.page.context().newCDPSession(run.page);
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    expect(installabilityErrors.length === 0, 'installability errors: ' + JSON.stringify(installabilityErrors));
    const manifest = JSON.parse(readFileSync(join(site, 'manifest.webmanifest'), 'utf8'));
    expect(manifest.display === 'fullscreen' && manifest.orientation === 'portrait', 'manifest: not fullscreen portrait');
    expect(manifest.icons.some((i) => i.purpose === 'maskable'), 'manifest: no maskable icon');
    const icons = [...manifest.icons.map((i) => [i.src, i.sizes]),
                   ...(await run.page.evaluate(() => [...document.querySelectorAll('link[rel~="icon"], link[rel="apple-touch-icon"]')]
                     .map((l) => [l.getAttribute('href'), l.getAttribute('sizes') || '180x180'])))];
    for (const [src, sizes] of icons) {
      const got = await run.page.evaluate(async (s) => {
        const img = new Image();
        img.src = s;
        try { await img.decode(); } catch (e) { return 'not a picture'; }
        return `${img.naturalWidth}x${img.naturalHeight}`;
      }, src);
      expect(got === sizes, `icon ${src}: ${got}, the page says ${sizes}`);
    }
    expect(run.errors.length === 0, 'page errors: ' + run.errors.join('; '));
    await context.close();
  },

  // An empty or unusable script parameter is named on the console and the game is played,
  // without the event panel over it.
  async 'script-param'(browser, url) {
    const rows = [
      { query: '?script=', told: /\?script= names no file/ },
      { query: '?script=no-such-script.txt', told: /script no-such-script\.txt cannot be fetched/ },
      { query: '?script=empty_script.txt', told: /script empty_script\.txt is empty/ },
    ];
    for (const row of rows) {
      const run = await openPage(browser, url + row.query, { waitDone: false });
      await lineMatching(run, sceneIs('HelloWorld'), `main menu scene (${row.query})`);
      expect(run.told.some((t) => row.told.test(t)), `${row.query}: the console said ${JSON.stringify(run.told)}`);
      const panel = await run.page.evaluate(() => ({
        headless: document.body.classList.contains('headless'),
        shown: getComputedStyle(document.getElementById('events')).display !== 'none',
      }));
      expect(!panel.headless && !panel.shown, `${row.query}: the event panel is over the game`);
      await tapUntil(run, playButton(), sceneIs('LevelScreen'), `the waiting room (${row.query})`);
      await run.page.close();
    }
  },

  // No scrolling, zooming, selecting, callout or tap flash anywhere, bars included; zoom
  // is not switched off in the viewport (checkers flag it, some browsers ignore it).
  async 'touch-css'(browser, url) {
    const context = await browser.newContext({ viewport: { width: 820, height: 1180 }, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.goto(url);
    const found = await page.evaluate(() => {
      const probe = document.createElement('div');  // a bar: any element of the page
      document.body.appendChild(probe);
      const out = {};
      for (const [name, el] of [['html', document.documentElement], ['body', document.body], ['bar', probe],
                                ['canvas', document.getElementById('canvas')], ['upright', document.getElementById('upright')]]) {
        const s = getComputedStyle(el);
        out[name] = { touchAction: s.touchAction, userSelect: s.userSelect || s.webkitUserSelect,
                      tapHighlight: s.webkitTapHighlightColor, overscroll: s.overscrollBehaviorY };
      }
      // Chromium has no callout to switch off (the style sheet drops the property), so the
      // page's own style text is read.
      const sheet = [...document.querySelectorAll('style')].map((x) => x.textContent).join('\n');
      out.callout = /\*\s*\{[^}]*-webkit-touch-callout:\s*none/.test(sheet);
      out.viewport = document.querySelector('meta[name="viewport"]').content;
      return out;
    });
    for (const name of ['html', 'body', 'bar', 'canvas', 'upright']) {
      const s = found[name];
      expect(s.touchAction === 'none', `${name}: touch-action ${s.touchAction}`);
      expect(s.userSelect === 'none', `${name}: user-select ${s.userSelect}`);
      expect(s.tapHighlight === 'rgba(0, 0, 0, 0)', `${name}: tap highlight ${s.tapHighlight}`);
    }
    for (const name of ['html', 'body']) expect(found[name].overscroll === 'none', `${name}: overscroll ${found[name].overscroll}`);
    expect(found.callout, 'the long-press callout is not switched off');
    expect(!/user-scalable\s*=\s*(no|0)|maximum-scale/.test(found.viewport), `viewport: ${found.viewport}`);
    // A pinch does not zoom the page.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Input.synthesizePinchGesture', { x: 400, y: 600, scaleFactor: 2, gestureSourceType: 'touch' });
    const zoom = await page.evaluate(() => window.visualViewport.scale);
    expect(zoom === 1, `a pinch zoomed the page to ${zoom}`);
  },

  // In fullscreen the page asks the browser to hold the screen upright; not before.
  async 'portrait-lock'(browser, url) {
    const context = await browser.newContext({ viewport: { width: 820, height: 1180 }, hasTouch: true, isMobile: true });
    const page = await context.newPage();
    await page.addInitScript(() => {
      window.clinicLocks = [];
      if (screen.orientation) screen.orientation.lock = (to) => { window.clinicLocks.push(to); return Promise.resolve(); };
    });
    await page.goto(url);
    await page.waitForFunction(() => document.body.classList.contains('playing'), null, { timeout: kRealTimeout });
    const before = await page.evaluate(() => window.clinicLocks.slice());
    expect(before.length === 0, `asked for ${before} before fullscreen`);
    await page.evaluate(() => document.documentElement.requestFullscreen());
    await page.waitForFunction(() => window.clinicLocks.length > 0, null, { timeout: 5000 }).catch(() => {});
    const asked = await page.evaluate(() => window.clinicLocks);
    expect(asked.join() === 'portrait', `in fullscreen the page asked for ${JSON.stringify(asked)}`);
    await context.close();
  },

  // Held sideways, a touch screen shows "turn me upright" in a bar beside the game; turned
  // upright, or on a mouse screen, it is gone.
  async sideways(browser, url, { shots }) {
    const rows = [
      { what: 'a phone held sideways', viewport: { width: 844, height: 390 }, touch: true, shown: true },
      { what: 'a tablet held sideways', viewport: { width: 1180, height: 820 }, touch: true, shown: true },
      { what: 'a phone held upright', viewport: { width: 390, height: 844 }, touch: true, shown: false },
      { what: 'a wide desktop window', viewport: { width: 1400, height: 800 }, touch: false, shown: false },
    ];
    for (const row of rows) {
      const context = await browser.newContext({ viewport: row.viewport, hasTouch: row.touch, isMobile: row.touch });
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForFunction(() => document.body.classList.contains('playing'), null, { timeout: kRealTimeout });
      const seen = await page.evaluate(() => {
        const u = document.getElementById('upright');
        const r = u.getBoundingClientRect(), c = document.getElementById('canvas').getBoundingClientRect();
        return { shown: getComputedStyle(u).display !== 'none' && r.width > 0 && u.complete && u.naturalWidth > 0,
                 inBar: r.left >= 0 && r.right <= c.left && r.top >= 0 && r.bottom <= innerHeight };
      });
      expect(seen.shown === row.shown, `${row.what}: the upright picture is ${seen.shown ? 'shown' : 'not shown'}`);
      if (row.shown) {
        expect(seen.inBar, `${row.what}: the upright picture is not inside the bar beside the game`);
        await page.screenshot({ path: join(shots, `sideways-${row.viewport.width}.png`) });
        await page.setViewportSize({ width: row.viewport.height, height: row.viewport.width });
        const turned = await page.evaluate(() => getComputedStyle(document.getElementById('upright')).display);
        expect(turned === 'none', `${row.what}, turned upright: the picture is still shown`);
      }
      await context.close();
    }
  },
};

const test = chosenCase(cases, caseName, site, 'app');
// The site is served at the host's root and in a sub-folder (games/clinic/), beside the
// test scripts.
const root = mkdtempSync(join(tmpdir(), 'clinic-app-'));
cpSync(join(dirname(fileURLToPath(import.meta.url)), 'scripts'), root, { recursive: true });
cpSync(site, root, { recursive: true });
mkdirSync(join(root, 'games'));
symlinkSync(site, join(root, 'games', 'clinic'));
writeFileSync(join(root, 'empty_script.txt'), '\n  \n');
// CLINIC_SHOTS: a folder to keep the screenshots in, to look at them.
const shots = process.env.CLINIC_SHOTS || root;
const server = await serve([root]);
const browser = await launch();
let failed = false, stopped = false;
const stopServer = async () => { stopped = true; await server.close(); };
try {
  await test(browser, server.url, { root, shots, stopServer });
  console.log(`app ${caseName}: ok`);
} catch (e) {
  console.error(`app ${caseName}: ${e.message}`);
  failed = true;
} finally {
  await browser.close();
  if (!stopped) await server.close();
  rmSync(root, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
