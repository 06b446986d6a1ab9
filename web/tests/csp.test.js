// The served page under a strict Content-Security-Policy, as a course host may set it: scripts
// from the site only and the program's WebAssembly compiled, nothing inline.
'use strict';
const {test} = require('node:test');
const d = require('./driver');
const {expect} = d;

let browser;
d.withSiteAndChromium(opened => ({browser} = opened));

test('under Content-Security-Policy: script-src \'self\' \'wasm-unsafe-eval\' the page and the program run', async t => {
  // Scripts from the site only, and the WebAssembly compiled; nothing inline.
  const strict = await d.serve(d.config.site, {'Content-Security-Policy': "script-src 'self' 'wasm-unsafe-eval'"});
  t.after(() => strict.close());
  const {page, close} = await d.freshPage(browser);
  await page.evaluateOnNewDocument(() => {
    window.refused = [];
    document.addEventListener('securitypolicyviolation',
                              event => window.refused.push(`${event.violatedDirective} ${event.blockedURI}`));
  });
  await page.goto(strict.url);
  await d.firstRunToMainScreen(page);
  await d.expectPlotting(page, 'under the policy');
  const refused = await page.evaluate(() => window.refused);
  expect(refused.length === 0, `the policy refused: ${refused.join('; ')}`);
  // The policy is in force: an inline script does not run.
  const inlineRan = await page.evaluate(() => new Promise(resolve => {
    document.addEventListener('securitypolicyviolation', () => resolve(window.inlineRan === true), {once: true});
    const script = document.createElement('script');
    script.textContent = 'window.inlineRan = true;';
    document.body.appendChild(script);
  }));
  expect(!inlineRan, 'an inline script ran: the policy was not in force');
  await close();
});
