// A cold first visit on a slow link, this site against another one side by side (medians of
// interleaved runs):
//   node bench/web_load_bench.mjs [SITE] [REFERENCE_SITE] [RUNS]   (after make web)
// Each run is a fresh browser profile on 4 Mbit/s down, 2 Mbit/s up and 40 ms latency
// (chromium's own network emulation), served compressed as a static host would. From the
// navigation, in seconds: the first paint, the first picture drawn (the splash), the
// progress bar first moving, the game's first frame (the loading screen) and the main
// menu's scene line. Then, for this site alone, an
// offline reload after that visit: whether it reaches the menu, and when.
import { existsSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { serve, launch } from '../tests/web/page_driver.mjs';

const [site = 'build/web', reference = '', runsText = '3'] = process.argv.slice(2);
const runs = Number(runsText);
const kLink = { offline: false, latency: 40, downloadThroughput: 4e6 / 8, uploadThroughput: 2e6 / 8 };
const kGiveUpMs = 60000;

const median = (xs) => {
  const ok = xs.filter((x) => Number.isFinite(x)).sort((a, b) => a - b);
  return ok.length ? ok[Math.floor(ok.length / 2)] : NaN;
};

// Page times (ms from navigation) of the moments above, kept by the page itself.
function watchMoments() {
  window.clinicMoments = {};
  const mark = (name) => { if (!(name in window.clinicMoments)) window.clinicMoments[name] = performance.now(); };
  const log = console.log.bind(console);
  console.log = (text, ...rest) => {
    if (typeof text === 'string' && text.includes('"scene":"HelloWorld"')) mark('menu');
    log(text, ...rest);
  };
  new PerformanceObserver((list) => list.getEntries().forEach((e) => {
    if (e.name === 'first-paint' && !('paint' in window.clinicMoments)) window.clinicMoments.paint = e.startTime;
  })).observe({ type: 'paint', buffered: true });
  new PerformanceObserver((list) => list.getEntries().forEach((e) => {
    if (e.element && e.element.tagName === 'IMG' && !('picture' in window.clinicMoments)) window.clinicMoments.picture = e.startTime;
  })).observe({ type: 'largest-contentful-paint', buffered: true });
  (function poll() {
    const bar = document.getElementById('progress');
    if (bar && Number(bar.getAttribute('aria-valuenow')) > 0) mark('progress');
    if (window.clinicFirstFrame) window.clinicMoments.frame = window.clinicFirstFrame;
    if (!window.clinicMoments.menu) requestAnimationFrame(poll);
  })();
}

async function coldVisit(browser, url) {
  const context = await browser.newContext({ viewport: { width: 768, height: 1024 } });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', kLink);
  await page.addInitScript(watchMoments);
  await page.goto(url);
  await page.waitForFunction(() => window.clinicMoments && window.clinicMoments.menu, null, { timeout: kGiveUpMs });
  const moments = await page.evaluate(() => window.clinicMoments);
  return { context, page, moments };
}

// After the visit: the service worker's cache filled, then a reload with the link cut.
async function offlineReload(page, context, stopServer) {
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller, null, { timeout: kGiveUpMs });
  await page.evaluate(() => navigator.serviceWorker.ready);
  await stopServer();
  await context.setOffline(true);
  await page.reload();
  try {
    await page.waitForFunction(() => window.clinicMoments && window.clinicMoments.menu, null, { timeout: kGiveUpMs });
    return (await page.evaluate(() => window.clinicMoments.menu)) / 1000;
  } catch (e) { return NaN; }
}

const siteBytes = (dir) => readdirSync(dir).reduce((n, f) => n + statSync(join(dir, f)).size, 0);
const seconds = (ms) => (Number.isFinite(ms) ? (ms / 1000).toFixed(2) + ' s' : '-');

async function main() {
  const sites = [{ name: 'this site', dir: site }];
  if (reference && existsSync(join(reference, 'index.html'))) sites.push({ name: 'reference', dir: reference });
  const browser = await launch();
  const results = sites.map(() => ({ paint: [], picture: [], progress: [], frame: [], menu: [] }));
  for (let i = 0; i < runs; i++) {
    for (const [k, s] of sites.entries()) {
      const server = await serve([s.dir], 0, { gzip: true });
      const { context, moments } = await coldVisit(browser, server.url).catch((e) => {
        console.error(`${s.name}: ${e.message}`);
        return { context: null, moments: {} };
      });
      for (const key of Object.keys(results[k])) results[k][key].push(moments[key] ?? NaN);
      if (context) await context.close();
      await server.close();
    }
  }
  const rows = [['first paint', 'paint'], ['a picture drawn', 'picture'], ['progress moving', 'progress'], ['first game frame', 'frame'], ['main menu', 'menu']];
  console.log(`cold load, 4 Mbit/s and 40 ms, medians of ${runs}: ${sites.map((s) => s.name).join(' | ')}`);
  for (const [label, key] of rows) {
    const m = results.map((r) => median(r[key]));
    const ratio = m.length > 1 && Number.isFinite(m[0]) && Number.isFinite(m[1]) ? `  (${(m[0] / m[1]).toFixed(2)}x)` : '';
    console.log(`  ${label.padEnd(18)} ${m.map(seconds).join(' | ')}${ratio}`);
  }
  for (const s of sites) console.log(`  site size ${s.name}: ${(siteBytes(s.dir) / 1e6).toFixed(2)} MB`);

  const server = await serve([site], 0, { gzip: true });
  let stopped = false;
  const { context, page } = await coldVisit(browser, server.url);
  const offline = await offlineReload(page, context, async () => { stopped = true; await server.close(); });
  console.log(`  offline reload, this site: ${Number.isFinite(offline) ? 'menu at ' + offline.toFixed(2) + ' s' : 'did not reach the menu'}`);
  await context.close();
  if (!stopped) await server.close();
  await browser.close();
}

await main();
