// The page as an app on a tablet: node lifecycle_test.mjs CASE SITE CLINIC. Hidden and
// shown again, a finger held as it hides, a lost WebGL context, idle frames repainting only
// what changed, and the grown-up check before an address opens. Each case starts its own
// server and browser (touch and a 2x screen, as a tablet); CLINIC gives the native layout.
import { execFileSync } from 'node:child_process';
import { serve, launch } from './page_driver.mjs';
import { chosenCase } from './page_play.mjs';

const [caseName, site, clinic] = process.argv.slice(2);
const kRealTimeout = 60000;
const kBegan = 0, kEnded = 2;
let lastRun = null;  // the lines of a failed case, with CLINIC_TEST_LINES set

function nativeBox(node) {
  const out = execFileSync(clinic, ['--headless', '--script', '-'], { input: `wait 8\ndump ${node}\n` }).toString();
  const [x, y, w, h] = JSON.parse(out.split('\n').find((l) => l.includes('"dump"'))).node.wbox;
  return { x: x + w / 2, y: y + h / 2 };
}

async function openTablet(browser, url) {
  const context = await browser.newContext({ viewport: { width: 768, height: 1024 }, deviceScaleFactor: 2,
                                             hasTouch: true, isMobile: true });
  // Store pages are answered here: the tests run without network.
  await context.route(/^https?:\/\/(?!127\.0\.0\.1)/, (r) => r.fulfill({ contentType: 'text/html', body: 'store' }));
  const page = await context.newPage();
  const run = lastRun = { context, page, lines: [], errors: [], opened: [] };
  page.on('console', (m) => { if (m.type() !== 'error') run.lines.push(m.text()); });
  page.on('pageerror', (e) => run.errors.push(String(e)));
  context.on('page', (p) => { run.opened.push(p.url() || 'pending'); p.close().catch(() => {}); });
  await page.goto(url);
  await page.evaluate(() => {
    window.readCanvas = () => {
      const canvas = document.getElementById('canvas');
      const c = document.createElement('canvas');
      c.width = canvas.width; c.height = canvas.height;
      const g = c.getContext('2d');
      g.drawImage(canvas, 0, 0);
      return g.getImageData(0, 0, c.width, c.height).data;
    };
  });
  return run;
}

async function until(what, test, ms = kRealTimeout) {
  const end = Date.now() + ms;
  for (;;) {
    const got = await test();
    if (got) return got;
    if (Date.now() > end) throw new Error(`${what}: not within ${ms / 1000} s`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

const lineOf = (run, test) => run.lines.find(test);
const events = (run, ev) => run.lines.filter((l) => l.includes(`"ev":"${ev}"`)).map((l) => JSON.parse(l));
const sceneIs = (name) => (l) => l.includes('"ev":"scene"') && l.includes(`"scene":"${name}"`);
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// The main menu with its buttons out (they grow in after the scene comes).
async function menu(browser, url) {
  const run = await openTablet(browser, url);
  await until('the main menu', () => lineOf(run, sceneIs('HelloWorld')));
  await pause(4000);
  return run;
}

async function pagePoint(page, design) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + (design.x / 768) * r.width, y: r.top + (1 - design.y / 1024) * r.height };
}

async function tap(page, design) {
  const p = await pagePoint(page, design);
  await page.mouse.click(p.x, p.y);
}

// The page hidden or shown as a tablet does it (headless chromium never hides a page).
function setHidden(page, hidden) {
  return page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

const states = (page) => page.evaluate(() => window.clinicAudioContexts.map((c) => c.state));
const painted = (page) => page.evaluate(() => ({ ...window.clinicPaint }));
const inputs = (page) => page.evaluate(() => [...(window.clinicInputs || [0, 0, 0, 0])]);

// Counts WebGL's draws and clears from now on (window.glCalls).
function countGlCalls(page) {
  return page.evaluate(() => {
    const gl = document.getElementById('canvas').getContext('webgl');
    window.glCalls = 0;
    for (const name of ['drawElements', 'drawArrays', 'clear']) {
      const own = gl[name].bind(gl);
      gl[name] = (...args) => { window.glCalls++; return own(...args); };
    }
  });
}

// The canvas's pixels as shown now, then after the same frame is drawn again whole: how
// many bytes differ, and the mean brightness (a black canvas is no picture).
function repaintAgainstWhole(page) {
  return page.evaluate(() => {
    const shown = window.readCanvas();
    Module._clinic_web_redraw_whole();
    const whole = window.readCanvas();
    let differ = 0, light = 0;
    for (let i = 0; i < shown.length; i++) {
      if (shown[i] !== whole[i]) differ++;
      if (i % 4 !== 3) light += whole[i];
    }
    return { differ, brightness: light / (shown.length * 0.75) };
  });
}

// Keeps the canvas's pixels in the page (window.keptPixels), or tells the mean difference
// per channel (0..255) of the canvas now from those kept.
function keepPixels(page) {
  return page.evaluate(() => { window.keptPixels = window.readCanvas(); });
}
function differenceFromKept(page) {
  return page.evaluate(() => {
    const a = window.keptPixels, b = window.readCanvas();
    let sum = 0;
    for (let i = 0; i < a.length; i++) if (i % 4 !== 3) sum += Math.abs(a[i] - b[i]);
    return sum / (a.length * 0.75);
  });
}

// Repainted boxes must give the pixels of the whole frame, in the menu and the waiting room,
// at moments spread over their animations.
async function expectRepaintsWhole(run, where) {
  for (let i = 0; i < 6; i++) {
    await pause(350);
    const r = await repaintAgainstWhole(run.page);
    if (r.differ !== 0) throw new Error(`${where}, look ${i + 1}: ${r.differ} bytes differ from a whole redraw`);
    if (r.brightness < 10) throw new Error(`${where}: the canvas is black`);
  }
}

// The words of "What is seven plus five?" back to their sum.
function answerOf(question) {
  const words = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine', 'ten'];
  const m = /What is (\w+) plus (\w+)\?/.exec(question);
  if (!m) throw new Error(`the check asks "${question}"`);
  return words.indexOf(m[1]) + words.indexOf(m[2]);
}

const gateUp = (page) => page.evaluate(() => {
  const g = document.getElementById('grown-up-gate');
  return !!g && getComputedStyle(g).display !== 'none';
});
const gateQuestion = (page) => page.evaluate(() => document.getElementById('grown-up-gate-question').textContent);
const digitKey = (page, d) => page.locator(`#grown-up-gate button[data-digit="${d}"]`);

// What a grown-up or a child does at the check, and whether the address opens after it.
const kGateActions = [
  { name: 'taps beside the card', opens: false, staysUp: true,
    async act(page) { for (const [x, y] of [[10, 10], [760, 20], [20, 1000], [750, 1010], [384, 40]]) await page.mouse.click(x, y); } },
  { name: 'a wrong first digit', opens: false,
    async act(page, answer) { await digitKey(page, (Math.floor(answer / 10) + 1) % 10).click(); } },
  { name: 'the first digit right, the second wrong', opens: false,
    async act(page, answer) { await digitKey(page, 1).click(); await digitKey(page, (answer + 1) % 10).click(); } },
  { name: 'the cancel button', opens: false, async act(page) { await page.locator('#grown-up-gate-cancel').click(); } },
  { name: 'Escape', opens: false, async act(page) { await page.keyboard.press('Escape'); } },
  { name: 'the browser\'s Back', opens: false, async act(page) { await page.goBack(); } },
  { name: 'the right answer tapped', opens: true,
    async act(page, answer) { for (const d of String(answer)) await digitKey(page, Number(d)).click(); } },
  { name: 'the right answer typed', opens: true,
    async act(page, answer) { await page.keyboard.type(String(answer)); } },
];

const cases = {
  // Hidden: the game stops drawing and every context is suspended within a second; shown:
  // both come back. A context the tablet stopped (a call) resumes at the next tap.
  async 'hidden-audio'(browser, url) {
    const run = await menu(browser, url);
    await tap(run.page, { x: 384, y: 700 });
    await until('sound after a tap', async () => (await states(run.page)).every((s) => s === 'running'));
    const hiddenAt = Date.now();
    await setHidden(run.page, true);
    await until('every context suspended once hidden', async () => (await states(run.page)).every((s) => s === 'suspended'), 1000);
    console.log(`every context suspended ${Date.now() - hiddenAt} ms after the page hid`);
    const before = await painted(run.page);
    await pause(600);
    if ((await painted(run.page)).frames !== before.frames) throw new Error('the hidden page went on drawing');
    await setHidden(run.page, false);
    await until('sound once shown', async () => (await states(run.page)).every((s) => s === 'running'), 2000);
    await until('drawing once shown', async () => (await painted(run.page)).frames > before.frames, 2000);
    await run.page.evaluate(() => window.clinicAudioContexts.forEach((c) => c.suspend()));
    await until('stopped from outside', async () => (await states(run.page)).every((s) => s === 'suspended'), 2000);
    await tap(run.page, { x: 384, y: 700 });
    await until('sound after the next tap', async () => (await states(run.page)).every((s) => s === 'running'), 2000);
  },

  // A mouse button or a finger held as the page hides is let go in the game at once, and the
  // next press after the page comes back is a new touch.
  async 'release-on-hide'(browser, url) {
    const run = await menu(browser, url);
    const at = await pagePoint(run.page, { x: 120, y: 600 });
    const cdp = await run.context.newCDPSession(run.page);
    const finger = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const kinds = [
      { name: 'mouse', press: () => run.page.mouse.move(at.x, at.y).then(() => run.page.mouse.down()),
        drag: () => run.page.mouse.move(at.x + 30, at.y + 30), lift: () => run.page.mouse.up() },
      { name: 'finger', press: () => finger('touchStart', [{ x: at.x, y: at.y, id: 1 }]),
        drag: () => finger('touchMove', [{ x: at.x + 30, y: at.y + 30, id: 1 }]), lift: () => finger('touchEnd', []) },
    ];
    for (const kind of kinds) {
      const start = await inputs(run.page);
      await kind.press();
      await kind.drag();
      await until(`${kind.name}: the press reaches the game`, async () => (await inputs(run.page))[kBegan] === start[kBegan] + 1, 2000);
      await setHidden(run.page, true);
      const hidden = await inputs(run.page);
      if (hidden[kEnded] !== start[kEnded] + 1) throw new Error(`${kind.name}: held as the page hid, it was not let go`);
      await setHidden(run.page, false);
      await kind.lift();
      await pause(200);
      if ((await inputs(run.page))[kEnded] !== hidden[kEnded]) throw new Error(`${kind.name}: let go twice`);
      await kind.press();
      await until(`${kind.name}: a new press once shown`, async () => (await inputs(run.page))[kBegan] === start[kBegan] + 2, 2000);
      await kind.lift();
      await until(`${kind.name}: its release`, async () => (await inputs(run.page))[kEnded] === start[kEnded] + 2, 2000);
    }
  },

  // Lost and restored, the context draws the menu again with its pictures uploaded anew.
  async 'context-loss'(browser, url) {
    const run = await menu(browser, url);
    await keepPixels(run.page);
    await run.page.evaluate(() => {
      window.loseContext = document.getElementById('canvas').getContext('webgl').getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await pause(500);
    await run.page.evaluate(() => window.loseContext.restoreContext());
    await pause(800);
    const drawn = (await painted(run.page)).drawn;
    const difference = await differenceFromKept(run.page);
    console.log(`mean difference after the restore: ${difference.toFixed(2)} of 255`);
    if (!(difference < 4)) throw new Error(`after the restore the menu differs by ${difference.toFixed(2)} of 255`);
    await until('frames after the restore', async () => (await painted(run.page)).drawn > drawn, 2000);
    await expectRepaintsWhole(run, 'menu after the restore');
    if (run.errors.length) throw new Error('page errors: ' + run.errors.join('; '));
  },

  // Idle, the menu repaints its moving character only, each repaint equal to a whole redraw;
  // so does the waiting room.
  async 'idle-repaint'(browser, url) {
    const run = await menu(browser, url);
    const a = await painted(run.page);
    await pause(2000);
    const b = await painted(run.page);
    const drawn = b.drawn - a.drawn, share = b.share - a.share;
    console.log(`idle menu: ${b.frames - a.frames} frames presented, ${drawn} drew, ${(share / 2).toFixed(2)} canvases a second`);
    if (drawn === 0) throw new Error('the idle menu drew nothing: its character stands still');
    if (!(share / drawn < 0.25)) throw new Error(`the idle menu repaints ${(share / drawn).toFixed(2)} of the canvas a frame`);
    await expectRepaintsWhole(run, 'menu');
    await tap(run.page, nativeBox('playButton'));
    await until('the waiting room', () => lineOf(run, sceneIs('LevelScreen')));
    await pause(1500);
    await expectRepaintsWhole(run, 'waiting room');
  },

  // The more-games and rate buttons open their address only past the check; while it is up
  // the game stands still (its clock too) and draws nothing.
  async gate(browser, url) {
    const run = await menu(browser, url);
    await countGlCalls(run.page);
    const buttons = [nativeBox('moreGamesButton'), nativeBox('rateButton')];
    let opened = 0;
    for (const [i, action] of kGateActions.entries()) {
      const what = `gate, ${action.name}`;
      const asked = events(run, 'open-url').length, told = events(run, 'gate').length;
      await tap(run.page, buttons[i % 2]);
      await until(`${what}: the check comes up`, () => gateUp(run.page), 5000);
      const answer = answerOf(await gateQuestion(run.page));
      const still = await painted(run.page);
      const calls = await run.page.evaluate(() => window.glCalls);
      await pause(700);
      if ((await painted(run.page)).frames !== still.frames) throw new Error(`${what}: the game went on under the check`);
      if ((await run.page.evaluate(() => window.glCalls)) !== calls) throw new Error(`${what}: frames drawn under the check`);
      await action.act(run.page, answer);
      await pause(400);
      if (action.staysUp) {
        if (!(await gateUp(run.page))) throw new Error(`${what}: the check went away`);
        if (events(run, 'gate').length !== told || run.opened.length !== opened) throw new Error(`${what}: the check was passed`);
        await digitKey(run.page, 0).click();  // a wrong digit: shut, for the next action
        // Shut by the wrong digit, and told so (the line may come a moment after the card goes).
        await until(`${what}: shut`, async () => !(await gateUp(run.page)) && events(run, 'gate').length === told + 1, 2000);
        continue;
      }
      await until(`${what}: the check goes away`, async () => !(await gateUp(run.page)), 2000);
      const urls = events(run, 'open-url');
      const gates = events(run, 'gate');
      if (urls.length !== asked + 1 || gates.length !== told + 1) throw new Error(`${what}: ${urls.length - asked} open-url and ${gates.length - told} gate lines`);
      const gate = gates.at(-1), request = urls.at(-1);
      if (gate.url !== request.url || gate.passed !== action.opens) throw new Error(`${what}: ${JSON.stringify(gate)}`);
      if (gate.t !== request.t) throw new Error(`${what}: the game's clock ran from ${request.t} to ${gate.t} under the check`);
      if (action.opens) opened++;
      await until(`${what}: ${opened} tabs opened`, async () => run.opened.length === opened, 3000);
      const resumed = (await painted(run.page)).frames;
      await until(`${what}: the game goes on`, async () => (await painted(run.page)).frames > resumed, 2000);
      await pause(600);
      if (run.opened.length !== opened) throw new Error(`${what}: a tab opened`);
    }
    if (run.errors.length) throw new Error('page errors: ' + run.errors.join('; '));
  },

  // A tablet turned while the game stands still (under the check): the new canvas shows the
  // frame again at once, as a whole redraw does.
  async 'turn-redraws'(browser, url) {
    const run = await menu(browser, url);
    await tap(run.page, nativeBox('moreGamesButton'));
    await until('the check comes up', () => gateUp(run.page), 5000);
    for (const [width, height] of [[1024, 768], [768, 1024]]) {
      await run.page.setViewportSize({ width, height });
      await pause(500);
      const r = await repaintAgainstWhole(run.page);
      if (r.brightness < 10) throw new Error(`turned to ${width}x${height}: the canvas is black`);
      if (r.differ !== 0) throw new Error(`turned to ${width}x${height}: ${r.differ} bytes differ from a whole redraw`);
    }
  },

  // Going away (closed, navigated off) writes the settings.
  async 'save-on-pagehide'(browser, url) {
    const run = await openTablet(browser, url);
    await until('the settings stored', () => run.page.evaluate(() => localStorage.getItem('kroShowPopupAds') === '1'));
    await run.page.evaluate(() => { localStorage.clear(); window.dispatchEvent(new PageTransitionEvent('pagehide')); });
    if (!(await run.page.evaluate(() => localStorage.getItem('kroShowPopupAds') === '1'))) throw new Error('pagehide wrote no settings');
  },
};

const test = chosenCase(cases, caseName, site, 'web');
const server = await serve([site]);
const browser = await launch();
let failed = false;
try {
  await test(browser, server.url);
  console.log(`web ${caseName}: ok`);
} catch (e) {
  console.error(`web ${caseName}: ${e.message}`);
  if (process.env.CLINIC_TEST_LINES) console.error(lastRun?.lines.slice(-15).join("\n"));
  failed = true;
} finally {
  await browser.close();
  await server.close();
}
process.exit(failed ? 1 : 0);
