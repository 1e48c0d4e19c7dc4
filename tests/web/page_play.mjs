// Playing the page as a child would, for the web tests: the event lines it prints, the
// design's points on the page, taps until a scene comes, and where the native program puts
// a node (its dump), and which case of a test's table to run.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join } from 'node:path';

export const kRealTimeout = 60000;

export const sceneIs = (name) => (l) => l.includes('"ev":"scene"') && l.includes(`"scene":"${name}"`);

// The native program's lines for a headless run with `args` (script text on `input`).
export function nativeLines(clinic, args, input) {
  const out = execFileSync(clinic, ['--headless', ...args], { input, maxBuffer: 1 << 28, stdio: 'pipe' }).toString();
  return out.split('\n').filter((l) => l.length > 0);
}

// The centre (design points) of the node at `path` once `script` has run natively.
export function nodeCentre(clinic, script, path) {
  const dump = nativeLines(clinic, ['--script', '-'], `${script}\ndump ${path}\n`).find((l) => l.includes('"dump"'));
  const [x, y, w, h] = JSON.parse(dump).node.wbox;
  return { x: x + w / 2, y: y + h / 2 };
}

// Resolves with the first console line that satisfies `test`.
export async function lineMatching(run, test, what) {
  const until = Date.now() + kRealTimeout;
  while (!run.lines.find(test)) {
    if (Date.now() > until) throw new Error(`no ${what} line in ${kRealTimeout / 1000} s`);
    await run.page.waitForTimeout(100);
  }
  return run.lines.find(test);
}

// A point of the design (points, y up) as the page's pixels.
export async function pagePoint(page, x, y) {
  const r = await page.evaluate(() => {
    const b = document.getElementById('canvas').getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + (x / 768) * r.width, y: r.top + (1 - y / 1024) * r.height };
}

export async function tapUntil(run, point, test, what) {
  const p = await pagePoint(run.page, point.x, point.y);
  const until = Date.now() + kRealTimeout;
  while (!run.lines.find(test)) {
    if (Date.now() > until) throw new Error(`tapping did not reach ${what}`);
    await run.page.mouse.click(p.x, p.y);
    await run.page.waitForTimeout(700);
  }
}

// The case named on the command line, from a table of cases: an unknown name stops the run
// (status 2); a build without the site skips (status 77: make test builds the site first).
export function chosenCase(cases, caseName, site, what) {
  const test = cases[caseName];
  if (!test) {
    console.error(`unknown case '${caseName}'; cases: ${Object.keys(cases).join(', ')}`);
    process.exit(2);
  }
  if (!existsSync(join(site, 'index.html'))) {
    console.error(`${what} ${caseName}: skipped, no site in ${site} (make web builds it)`);
    process.exit(77);
  }
  return test;
}
