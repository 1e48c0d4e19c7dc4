// node serve.mjs SITE [PORT]: serves the site on 127.0.0.1 until interrupted.
import { serve } from './page_driver.mjs';

const [site = 'build/web', port = '8642'] = process.argv.slice(2);
const server = await serve([site], Number(port));
console.log(`Smile Clinic is served at ${server.url} (Ctrl-C to stop)`);
