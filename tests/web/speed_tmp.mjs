import { serve, launch } from './page_driver.mjs';
const sites = process.argv.slice(2);
const browser = await launch();
const res = sites.map(() => []);
for (let r = 0; r < 15; r++) for (let i = 0; i < sites.length; i++) {
  const server = await serve([sites[i]]);
  const page = await browser.newPage();
  await page.goto(server.url + '?autoplay&headless&seed=1');
  await page.waitForFunction(() => document.body.dataset.done === '1', null, { timeout: 120000 });
  const line = await page.evaluate(() => document.getElementById('events').textContent.split('\n').find(l => l.includes('autoplay-done')));
  res[i].push(JSON.parse(line).speed); await page.close(); await server.close();
}
for (let i = 0; i < sites.length; i++) { const s = [...res[i]].sort((a, b) => a - b); console.log(sites[i], 'median', s[7], res[i].join(' ')); }
await browser.close();
