// node serve.mjs SITE [PORT]: serves the site on 127.0.0.1 until interrupted, as a static
// host should: compressed, the files with a hash in their name kept for good, the page, its
// service worker, manifest and pictures asked again each visit.
import { serve } from './page_driver.mjs';

const [site = 'build/web', port = '8642'] = process.argv.slice(2);
const hashed = /\.[0-9a-f]{12}\.[a-z]+$/;
const cacheControl = (file) => (hashed.test(file) ? 'public, max-age=31536000, immutable' : 'no-cache');
const server = await serve([site], Number(port), { cacheControl, gzip: true });
console.log(`Smile Clinic is served at ${server.url} (Ctrl-C to stop)`);
