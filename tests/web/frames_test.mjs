// The browser draws the picture the headless renderer draws: node frames_test.mjs SITE CLINIC
// SCRIPT. Each moment of SCRIPT (its screenshot lines: one of every scene of the tour) is
// run in the page as far as that screenshot, whose frame the page draws on its canvas with
// WebGL, and held against the native headless screenshot of the same moment, tile by tile,
// so that one picture drawn wrong, cut or left out fails it even when the whole frame's
// mean error is small.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { serve, launch, openPage } from './page_driver.mjs';

const [site, clinic, script] = process.argv.slice(2);
const kFrame = { width: 768, height: 1024 };
// The same bounds as the window's frame test: a tile of 32 x 32 pixels may differ by a mean
// of 4 levels (of 255) and have 4 % of its pixels off by more than 64 on a channel.
const kTile = 32, kMostTileMean = 4, kMostTileFarShare = 0.04, kFar = 64;

// The script's lines up to each screenshot: [{name, text}].
function moments(text) {
  const lines = text.split('\n');
  const out = [];
  lines.forEach((line, i) => {
    const m = line.match(/^screenshot\s+(\S+)/);
    if (m) out.push({ name: m[1], text: lines.slice(0, i + 1).join('\n') + '\n' });
  });
  return out;
}

// The canvas against the PNG at `pngUrl`: the whole frame's RMSE (0..1) and the worst tile.
function compareTiles(page, pngUrl) {
  return page.evaluate(async ({ url, tile, far }) => {
    const canvas = document.getElementById('canvas');
    const img = new Image();
    img.src = url;
    await img.decode();
    const w = img.naturalWidth, h = img.naturalHeight;
    if (canvas.width !== w || canvas.height !== h) return { size: `${canvas.width}x${canvas.height}` };
    const pixels = (source) => {
      const c = document.createElement('canvas');
      c.width = w; c.height = h;
      const g = c.getContext('2d');
      g.drawImage(source, 0, 0);
      return g.getImageData(0, 0, w, h).data;
    };
    const want = pixels(img), got = pixels(canvas);
    let squares = 0;
    const worst = { mean: 0, far: 0, x: 0, y: 0 };
    for (let ty = 0; ty < h; ty += tile) {
      for (let tx = 0; tx < w; tx += tile) {
        let sum = 0, farOff = 0, n = 0;
        for (let y = ty; y < Math.min(ty + tile, h); y++) {
          for (let x = tx; x < Math.min(tx + tile, w); x++) {
            const i = (y * w + x) * 4;
            let most = 0;
            for (let c = 0; c < 3; c++) {
              const d = Math.abs(got[i + c] - want[i + c]);
              sum += d;
              squares += d * d;
              most = Math.max(most, d);
            }
            farOff += most > far;
            n++;
          }
        }
        const mean = sum / (3 * n), share = farOff / n;
        if (mean > worst.mean || share > worst.far) {
          worst.mean = Math.max(worst.mean, mean);
          worst.far = Math.max(worst.far, share);
          worst.x = tx; worst.y = ty;
        }
      }
    }
    return { rmse: Math.sqrt(squares / (3 * w * h)) / 255, worst };
  }, { url: pngUrl, tile: kTile, far: kFar });
}

// A bare ctest in a build without the site skips (make test builds the site first).
const kSkipped = 77;
if (!existsSync(join(site, 'index.html'))) {
  console.error(`web frames: skipped, no site in ${site} (make web builds it)`);
  process.exit(kSkipped);
}
const shots = mkdtempSync(join(tmpdir(), 'clinic-frames-'));
const all = moments(readFileSync(script, 'utf8'));
// The native headless screenshots, written into the served folder by their names.
execFileSync(clinic, ['--headless', '--script', script], { cwd: shots, stdio: 'pipe', maxBuffer: 1 << 28 });
all.forEach((m, i) => writeFileSync(join(shots, `moment-${i}.txt`), m.text));

const server = await serve([site, shots]);
const browser = await launch();
const failed = [];
try {
  for (const [i, m] of all.entries()) {
    const run = await openPage(browser, `${server.url}?script=moment-${i}.txt`, kFrame);
    if (run.errors.length || run.told.length) throw new Error(`${m.name}: ${[...run.errors, ...run.told].join('; ')}`);
    const r = await compareTiles(run.page, server.url + m.name);
    await run.page.close();
    if (r.size) throw new Error(`${m.name}: the canvas is ${r.size}, not ${kFrame.width}x${kFrame.height}`);
    const { worst } = r;
    console.log(`browser ${m.name.padEnd(18)} rmse ${r.rmse.toFixed(4)}  worst tile (${worst.x},${worst.y}): ` +
                `mean ${worst.mean.toFixed(2)}, far ${worst.far.toFixed(3)}`);
    if (!(worst.mean <= kMostTileMean && worst.far <= kMostTileFarShare)) failed.push(m.name);
  }
  if (failed.length) throw new Error(`frames unlike the headless ones: ${failed.join(', ')}`);
  console.log('web frames: ok');
} catch (e) {
  console.error(`web frames: ${e.message}`);
  failed.push(e.message);
} finally {
  await browser.close();
  await server.close();
  rmSync(shots, { recursive: true, force: true });
}
process.exit(failed.length ? 1 : 0);
