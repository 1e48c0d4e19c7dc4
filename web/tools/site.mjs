// node site.mjs STAGE PROGRAM PICTURES SITE: puts the browser site together in SITE from the
// staged game files (STAGE), the emscripten program (PROGRAM/app.js, PROGRAM/app.wasm) and
// the page's own pictures (in PICTURES, the generated assets).
//
// The assets go into packages in the order the game first needs them (the loading screen,
// the menu, the waiting room, everything else), so the page starts on the first one and the
// rest arrive while the child is in the first scenes. Every file but the page, its service
// worker and its manifest carries a hash of its content in its name, so a new build never
// mixes with an old one in any cache. The page's own pictures (icons, splash, the picture
// for a tablet held sideways) sit beside the page.
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { basename, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const web = join(dirname(fileURLToPath(import.meta.url)), '..');

// The game's files by the scene that first needs them; a scene needs its own package and
// every one before it. A file no row takes goes into the last package.
const kPacks = [
  { name: 'loading', scenes: ['LoadingScreen'],
    takes: (f) => /^loading\./.test(f) || f === 'picture-sizes.tsv' || f === 'BGSound.mp3' },
  { name: 'menu', scenes: ['HelloWorld'],
    takes: (f) => /^(mainscreen|MainScrn\.|MSTitle\.)/.test(f) ||
                  ['ZInOut.mp3', 'TitleVac.mp3', 'Other button.mp3'].includes(f) },
  { name: 'room', scenes: ['LevelScreen'],
    takes: (f) => /^(LS|LSurgP|(girl|boy)_\d\.|Indication)/.test(f) ||
                  ['UI_Home.png', 'UI_MoreGames.png', 'ToolFin_5.plist', 'ParticleStar.png',
                   'when_picking_pliers.mp3', 'aaah_sound.mp3', 'entry_sfx.mp3', 'ZoomIn2.mp3',
                   'ParticleSound2.mp3'].includes(f) },
  { name: 'play', scenes: [], takes: () => true },
];

// The page's own pictures, generated with the game's art.
const kPagePictures = ['WebIcon192.png', 'WebIcon512.png', 'WebIconMaskable512.png', 'WebTouchIcon.png',
                       'WebFavicon.png', 'WebSplash.png', 'WebUpright.png'];

const hashOf = (bytes) => createHash('sha256').update(bytes).digest('hex').slice(0, 12);

function fail(message) {
  console.error(`site: ${message}`);
  process.exit(1);
}

// Writes `bytes` as NAME.HASH.EXT in the site; returns the file name.
function writeHashed(site, name, bytes) {
  const dot = name.lastIndexOf('.');
  const file = `${name.slice(0, dot)}.${hashOf(bytes)}${name.slice(dot)}`;
  writeFileSync(join(site, file), bytes);
  return file;
}

// The packages: each one the files of its row laid end to end, with an index of
// [name, offset, length]. Files are taken in name order, so a build is repeatable.
function writePacks(stage, site) {
  const names = readdirSync(stage).filter((f) => statSync(join(stage, f)).isFile() && !kPagePictures.includes(f)).sort();
  const left = new Set(names);
  return kPacks.map((row) => {
    const files = [], parts = [];
    let offset = 0;
    for (const name of names) {
      if (!left.has(name) || !row.takes(name)) continue;
      left.delete(name);
      const bytes = readFileSync(join(stage, name));
      files.push([name, offset, bytes.length]);
      parts.push(bytes);
      offset += bytes.length;
    }
    const body = Buffer.concat(parts);
    return { name: row.name, scenes: row.scenes, file: writeHashed(site, `${row.name}.pack`, body),
             bytes: body.length, files };
  });
}

function fill(template, values) {
  return template.replace(/@([A-Z_]+)@/g, (whole, key) => {
    if (!(key in values)) fail(`no value for ${whole} in a template`);
    return values[key];
  });
}

function main() {
  const [stage, program, pictures, site] = process.argv.slice(2);
  if (!stage || !program || !pictures || !site) fail('usage: node site.mjs STAGE PROGRAM PICTURES SITE');
  rmSync(site, { recursive: true, force: true });
  mkdirSync(site, { recursive: true });

  const wasmBytes = readFileSync(join(program, 'app.wasm'));
  const wasm = writeHashed(site, 'app.wasm', wasmBytes);
  const script = writeHashed(site, 'app.js', readFileSync(join(program, 'app.js')));
  const packs = writePacks(stage, site);
  for (const picture of kPagePictures) {
    try { writeFileSync(join(site, picture), readFileSync(join(pictures, picture))); }
    catch (e) { fail(`the page's picture ${picture} is missing from ${pictures} (${e.code})`); }
  }
  writeFileSync(join(site, 'manifest.webmanifest'), readFileSync(join(web, 'manifest.webmanifest')));

  const siteData = { script, wasm, wasmBytes: wasmBytes.length, packs };
  const build = hashOf(JSON.stringify(siteData) + readFileSync(join(web, 'index.html')) +
                       readFileSync(join(web, 'service_worker.js')) + readFileSync(join(web, 'manifest.webmanifest')) +
                       kPagePictures.map((p) => hashOf(readFileSync(join(site, p)))).join());
  writeFileSync(join(site, 'index.html'), fill(readFileSync(join(web, 'index.html'), 'utf8'),
                                               { SITE: JSON.stringify({ build, ...siteData }) }));
  // Everything the game needs to play without network, the page first.
  const files = ['./', 'manifest.webmanifest', ...kPagePictures, script, wasm, ...packs.map((p) => p.file)];
  writeFileSync(join(site, 'sw.js'), fill(readFileSync(join(web, 'service_worker.js'), 'utf8'),
                                          { BUILD: build, FILES: JSON.stringify(files) }));
  const sizes = packs.map((p) => `${p.name} ${(p.bytes / 1024).toFixed(0)} KiB`).join(', ');
  console.log(`site: build ${build}; packages: ${sizes}`);
}

main();
