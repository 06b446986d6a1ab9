// The page without a network: the edition for offline use opened as a file, and the served page
// kept by its service worker (installable, a reload without the server, a new build arriving).
'use strict';
const fs = require('node:fs');
const crypto = require('node:crypto');
const os = require('node:os');
const path = require('node:path');
const {spawn} = require('node:child_process');
const {test} = require('node:test');
const d = require('./driver');
const {expect} = d;

let browser;
d.withSiteAndChromium(opened => ({browser} = opened));

test('the edition for offline use, opened as a file: Enter, Enter, and a reload asks nothing', async () => {
  const size = fs.statSync(path.join(d.config.site, 'ondrevi2.html')).size;
  console.log(`# ondrevi2.html: ${size} bytes`);
  const {page, close} = await d.freshPage(browser);
  const file = 'file://' + path.resolve(d.config.site, 'ondrevi2.html');
  await page.goto(file);
  await d.firstRunToMainScreen(page);
  await d.expectAnimating(page, 'the offline edition');
  await d.expectPlotting(page, 'the offline edition');
  expect(await page.$eval('#offline-copy', element => element.hidden), 'it offers a copy of itself');
  // Its address is a file's: "share this run" gives the run's part, and says where it goes.
  await page.click('#share-run');
  const shared = await page.$eval('#share-link', field => field.value);
  const said = await page.$eval('#share-note', note => note.textContent);
  expect(/^#run=vga,ask,[^,]*%7Benter%7D[^,]*,[0-9a-f]{8}$/.test(shared), `the offline file shares ${shared}`);
  expect(said.includes('after the address of Ondrevi2\'s page on the web'), `the offline file says: ${said}`);
  await page.reload();
  const text = await d.waitForText(page, 'double pendulum', 'after the reload');
  expect(!text.includes('Graphics adapter'), `asked for the adapter again:\n${text}`);
  await close();
});

// Runs tools/serve_site.py (what scripts/web serves with) on `port` (0: a free one); resolves
// to the process and its port once it serves. Whatever still runs at the end is stopped.
const siteServers = new Set();
process.on('exit', () => { for (const server of siteServers) server.kill('SIGTERM'); });
function startSiteServer(folder, port) {
  const server = spawn('python3', [path.join(__dirname, '../../tools/serve_site.py'), folder,
                                   '--port', String(port)], {stdio: ['ignore', 'pipe', 'inherit']});
  siteServers.add(server);
  server.on('exit', () => siteServers.delete(server));
  return new Promise((resolve, reject) => {
    let output = '';
    server.stdout.on('data', chunk => {
      output += chunk;
      const found = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(output);
      if (found) resolve({server, port: Number(found[1])});
    });
    server.on('exit', code => reject(new Error(`serve_site.py ended (${code}): ${output}`)));
  });
}
function stopSiteServer({server}) {
  return new Promise(resolve => {
    server.once('exit', resolve);
    server.kill('SIGTERM');
  });
}

test('offline: installable, and after one visit a reload starts without the server; a new build arrives', async t => {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-site-'));
  t.after(() => {
    for (const server of siteServers) server.kill('SIGTERM');
    fs.rmSync(copy, {recursive: true, force: true});
  });
  fs.cpSync(d.config.site, copy, {recursive: true});
  // Files a year old, as on a host where they have long stood: the browser's HTTP cache then
  // keeps them fresh for weeks, and a new build must still arrive past it.
  const yearAgo = new Date(Date.now() - 365 * 24 * 3600 * 1000);
  for (const name of fs.readdirSync(copy, {recursive: true})) fs.utimesSync(path.join(copy, name), yearAgo, yearAgo);
  let hosted = await startSiteServer(copy, 0);
  const siteUrl = `http://127.0.0.1:${hosted.port}/`;
  // Not in a context of its own: nothing is installed from an incognito window. The port,
  // and so the storage, is this check's own.
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', error => problems.push(error.message));
  await page.setViewport({width: 1280, height: 800});
  await page.goto(siteUrl);
  await d.waitForText(page, 'Graphics adapter = ', 'first visit');
  // Kept once the worker that cached the files controls the page.
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
  const session = await page.createCDPSession();
  const {installabilityErrors} = await session.send('Page.getInstallabilityErrors');
  expect(installabilityErrors.length === 0, `not installable: ${JSON.stringify(installabilityErrors)}`);
  await stopSiteServer(hosted);
  await page.reload();
  await d.waitForText(page, 'Graphics adapter = ', 'offline');
  // "Download for offline use" works without the network too.
  const offlineCopy = await page.evaluate(() => fetch('ondrevi2.html').then(
      response => response.ok && response.text(), () => '').then(text => text || ''));
  expect(offlineCopy.includes('content="offline"'), 'offline, "Download for offline use" fetches nothing');
  expect(await page.$('#measure .plot-area') !== null, 'offline, the page has no plot');
  await page.goto(`${siteUrl}index.html?embed`);
  await d.waitForText(page, 'Graphics adapter = ', 'offline, embedded');
  // A new build: another page and so another service worker, which names the page's new bytes.
  const index = path.join(copy, 'index.html');
  const oldPage = fs.readFileSync(index, 'utf8');
  const newPage = oldPage.replace('<title>Ondrevi2</title>', '<title>Ondrevi2 rebuilt</title>');
  const sha256 = text => crypto.createHash('sha256').update(text).digest('hex');
  const worker = path.join(copy, 'sw.js');
  fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(/\b[0-9a-f]{16}\b/, 'rebuilt')
      .split(sha256(oldPage)).join(sha256(newPage)));
  // The browser pauses its checks for a newer worker a while after those that failed while the
  // server was away: without this pause the new build was not seen in a minute of visits, after
  // it at the first (the checks before this one in a longer file used to give it the time).
  await d.lasting(15000);
  hosted = await startSiteServer(copy, hosted.port);
  // Uploaded file by file, sw.js first: visited half-way, the new worker finds the page of the
  // build before and keeps nothing of it; the old build stays.
  const halfWay = await page.evaluate(async () => {
    const registration = await navigator.serviceWorker.getRegistration();
    await registration.update().catch(() => {});
    // The install, refused or not, is over once no worker installs.
    while (registration.installing) await new Promise(resolve => setTimeout(resolve, 50));
    return {waiting: registration.waiting !== null, caches: await caches.keys()};
  });
  expect(!halfWay.waiting && !halfWay.caches.some(name => name.endsWith('-rebuilt')),
         `half-way through the upload the new build was kept: ${JSON.stringify(halfWay)}`);
  await page.goto(siteUrl);
  expect(await page.title() === 'Ondrevi2', `half-way through the upload the page is "${await page.title()}"`);
  fs.writeFileSync(index, newPage);
  // The worker updates in the background after a visit that reaches the server, which a
  // loaded machine may take a while to do: each visit gives it another chance.
  await d.waitFor(async () => {
    await page.goto(siteUrl);
    return await page.title() === 'Ondrevi2 rebuilt';
  }, 'the new build did not arrive', {timeout: 60000, every: 250, shown: () => page.title()});
  await d.waitForText(page, 'Graphics adapter = ', 'the new build');
  await page.close();
  await stopSiteServer(hosted);
  expect(problems.length === 0, `errors on the page: ${problems.join('; ')}`);
});

test('two sites on one origin keep their own offline copies', async t => {
  // Last term's site and this term's, two folders of one school's web space.
  const space = fs.mkdtempSync(path.join(os.tmpdir(), 'ondrevi2-space-'));
  for (const folder of ['last-term', 'this-term']) fs.cpSync(d.config.site, path.join(space, folder), {recursive: true});
  const host = await d.serve(space);
  t.after(() => {
    fs.rmSync(space, {recursive: true, force: true});
    return host.close();
  });
  const {page, close} = await d.freshPage(browser);
  const cacheNames = () => page.evaluate(() => caches.keys());
  for (const folder of ['last-term', 'this-term']) {
    await page.goto(`${host.url}${folder}/`);
    await d.waitForText(page, 'Graphics adapter = ', `${folder}: first visit`);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
    await d.waitFor(async () => (await cacheNames()).some(name => name.includes(`/${folder}/`)),
                    `${folder}: no cache of its own`, {shown: async () => JSON.stringify(await cacheNames())});
  }
  const names = await cacheNames();
  for (const folder of ['last-term', 'this-term']) {
    expect(names.some(name => name.includes(`/${folder}/`)), `${folder}'s offline copy is gone: ${JSON.stringify(names)}`);
  }
  await close();
});
