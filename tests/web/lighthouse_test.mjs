// Lighthouse on the built site: node lighthouse_test.mjs SITE. A phone (Lighthouse's mobile
// form factor, simulated throttling) in Debian's chromium, the site served compressed as a
// static host serves it. Accessibility, best practices and layout shift must reach the
// marks; the performance score must exist (a page that is one canvas had none) and is
// printed, since speed belongs to the benchmarks.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import lighthouse from 'lighthouse';
import * as chromeLauncher from 'chrome-launcher';
import { chromium } from 'playwright-core';
import { serve } from './page_driver.mjs';

const [site] = process.argv.slice(2);
const kMarks = { accessibility: 0.9, 'best-practices': 0.95 };
const kMaxLayoutShift = 0.1;

const kSkipped = 77;
if (!site || !existsSync(join(site, 'index.html'))) {
  console.error(`lighthouse: skipped, no site in ${site} (make web builds it)`);
  process.exit(kSkipped);
}

const hashed = /\.[0-9a-f]{12}\.[a-z]+$/;
const server = await serve([site], 0, {
  gzip: true, cacheControl: (file) => (hashed.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache'),
});
const flags = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
const chrome = await chromeLauncher.launch({ chromePath: process.env.CLINIC_CHROMIUM || '/usr/bin/chromium', chromeFlags: flags });
// A browser that has just started brings its graphics process up in the background; the
// first WebGL context waits for it (most of a second here, on SwiftShader). A tablet's
// browser is long up when the game is opened: the page is measured after that wait.
async function graphicsUp(port) {
  const cdp = await chromium.connectOverCDP(`http://127.0.0.1:${port}`);
  const page = await cdp.contexts()[0].newPage();
  await page.evaluate(() => !!document.createElement('canvas').getContext('webgl'));
  await page.close();
  await cdp.close();
}

let failures = [];
try {
  await graphicsUp(chrome.port);
  const result = await lighthouse(server.url, {
    port: chrome.port, output: 'json', logLevel: 'error',
    onlyCategories: ['performance', 'accessibility', 'best-practices'],
  });
  const lhr = result.lhr;
  if (lhr.runtimeError) failures.push(`lighthouse could not run: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
  const score = (id) => lhr.categories[id]?.score;
  const shift = lhr.audits['cumulative-layout-shift']?.numericValue;
  const audit = (id) => lhr.audits[id]?.displayValue ?? '-';
  console.log(`lighthouse: performance ${score('performance')}, accessibility ${score('accessibility')}, ` +
              `best practices ${score('best-practices')}, layout shift ${shift}, ` +
              `largest contentful paint ${audit('largest-contentful-paint')}, total blocking ${audit('total-blocking-time')}`);
  if (typeof score('performance') !== 'number') failures.push('the page\'s performance has no score');
  for (const [id, mark] of Object.entries(kMarks)) {
    if (!(score(id) >= mark)) {
      const failed = lhr.categories[id]?.auditRefs.map((r) => lhr.audits[r.id])
        .filter((a) => a && a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative').map((a) => a.id);
      failures.push(`${id} ${score(id)} below ${mark} (failing: ${failed?.join(', ')})`);
    }
  }
  if (!(shift <= kMaxLayoutShift)) failures.push(`layout shift ${shift} above ${kMaxLayoutShift}`);
} catch (e) {
  failures.push(e.message);
} finally {
  await chrome.kill();
  await server.close();
}
if (failures.length) {
  console.error('lighthouse: ' + failures.join('; '));
  process.exit(1);
}
console.log('lighthouse: ok');
