// Serves the site on 127.0.0.1 and drives Debian's chromium on it, for the web tests and
// the web benchmarks. Each caller starts and stops its own server and browser.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain', '.png': 'image/png',
  '.pack': 'application/octet-stream', '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};
// Sent gzipped to a browser that takes it, as static hosts do.
const kCompressed = new Set(['.html', '.js', '.wasm', '.webmanifest', '.json', '.txt']);

// Serves the files of `roots` (first match wins); resolves to {url, close}. `cacheControl`
// gives each file's Cache-Control header (default: nothing kept); `gzip` compresses the
// kinds of file a static host would.
export function serve(roots, port = 0, { cacheControl = () => 'no-store', gzip = false } = {}) {
  const zipped = new Map();
  const server = createServer(async (req, res) => {
    let path;
    try { path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)); }
    catch (e) { res.writeHead(400); res.end(); return; }  // an address that is not one
    const file = path.endsWith('/') ? path + 'index.html' : path;
    for (const root of roots) {
      try {
        let body = await readFile(join(root, file));
        const headers = { 'Content-Type': kTypes[extname(file)] || 'application/octet-stream',
                          'Cache-Control': cacheControl(file) };
        if (gzip && kCompressed.has(extname(file)) && /\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
          const key = join(root, file);
          if (!zipped.has(key) || zipped.get(key).source !== body.length) zipped.set(key, { source: body.length, bytes: gzipSync(body) });
          body = zipped.get(key).bytes;
          headers['Content-Encoding'] = 'gzip';
          headers['Vary'] = 'Accept-Encoding';
        }
        res.writeHead(200, headers);
        res.end(body);
        return;
      } catch (e) { /* next root */ }
    }
    res.writeHead(404);
    res.end();
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => { server.closeAllConnections?.(); server.close(done); }),
  })));
}

// Headless chromium with WebGL on SwiftShader; no sandbox only when running as root.
// `extra`: switches of the caller's own.
function chromiumOptions(extra = []) {
  // CLINIC_CHROMIUM_FLAGS: extra switches for measuring (e.g. "--js-flags=--no-liftoff").
  const args = [...(process.env.CLINIC_CHROMIUM_FLAGS ? process.env.CLINIC_CHROMIUM_FLAGS.split(' ') : []), ...extra, '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return { executablePath: process.env.CLINIC_CHROMIUM || '/usr/bin/chromium', headless: true, args };
}

export function launch() {
  return chromium.launch(chromiumOptions());
}

// The same browser with a profile kept in `userDataDir` (not incognito), with the switches
// `extra` besides; resolves to its context.
export function launchPersistent(userDataDir, extra = []) {
  return chromium.launchPersistentContext(userDataDir, chromiumOptions(extra));
}

// Opens `query` on the site and collects the console lines; resolves once the page says
// it is done (headless runs and held frames), or after `timeoutMs`. `page`: a page of the
// caller's own (its routes already set) instead of a new one.
export async function openPage(browser, url, { width = 768, height = 1024, timeoutMs = 120000, waitDone = true, page: given } = {}) {
  const page = given || await browser.newPage({ viewport: { width, height } });
  const lines = [];
  const errors = [], told = [];  // faults of the page; what the program told on stderr
  page.on('console', (m) => (m.type() === 'error' ? told : lines).push(m.text()));
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('response', (r) => { if (r.status() >= 400) errors.push(`${r.status()} ${r.url()}`); });
  await page.goto(url);
  if (waitDone) await page.waitForFunction(() => document.body.dataset.done === '1', null, { timeout: timeoutMs });
  return { page, lines, errors, told };
}

// Event lines without the wall-clock speed figure of the autoplay's last line.
export function withoutSpeed(lines) {
  return lines.map((l) => l.replace(/,"speed":[-0-9.e+]+/, ''));
}
