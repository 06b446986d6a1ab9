// Shared runs: a run typed in the page gives a link that the desktop headless program replays to
// the same screen and picture; another visitor opens it (their video.dat untouched), watches it
// again, leaves it, and is refused damaged links with what is wrong.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const {after, before, test} = require('node:test');
const d = require('./driver');
const {expect, kVideoDat} = d;

let site, browser;
// The run every test here shares, typed once: its link, its paused screen's text and the
// headless program's --scale 2 picture of it.
const typed = {};
before(async () => {
  site = await d.serve(d.config.site);
  browser = await d.chromium();
  const {page, close} = await d.freshPage(browser, {width: 1280, height: 1000});
  await page.goto(site.url);
  await d.firstRunToMainScreen(page);
  await d.framesPass(page, 20);
  await page.keyboard.press('5');
  await d.framesPass(page, 20);
  await page.keyboard.press('p');
  typed.text = await d.waitForText(page, 'integrations', 'pause line');
  typed.link = await d.shareLink(page);
  await close();
  typed.picture = path.join(d.config.out, 'typed-run-scale-2.png');
  const replay = d.headless(['--run', typed.link, '--text', 'run.txt', '--scale', '2', '--screenshot', 'run.png'],
                            ['run.txt', 'run.png']);
  typed.replayText = replay['run.txt'].toString();
  fs.writeFileSync(typed.picture, replay['run.png']);
});
after(async () => {
  await browser.close();
  await site.close();
});

test('a run typed in the page gives a link the headless program replays to its screen', () => {
  expect(typed.link.startsWith(site.url + '#run=vga,ask,') && typed.link.includes('%7Benter%7D') &&
         /%7Bidle%20\d+%7D5%7Bidle%20\d+%7Dp/.test(typed.link), `the link: ${typed.link}`);
  console.log(`# the link of the typed run, ${typed.link.length - site.url.length} characters after the address: ${typed.link}`);
  expect(typed.replayText === typed.text, `the headless replay shows\n${typed.replayText}\nthe page\n${typed.text}`);
});

// A visitor with a video.dat of their own (the ring widened three times): the page and it.
async function visitor() {
  const opened = await d.freshPage(browser, {width: 1280, height: 1000});
  const {page} = opened;
  await page.goto(site.url);
  await d.waitForText(page, 'Graphics adapter = ', 'the visitor\'s first visit', 15000);
  await d.twiceTheScreen(page);
  await page.keyboard.press('Enter');
  await d.waitForText(page, 'Use the + and - keys', 'calibration');
  for (const key of ['+', '+', '+']) await page.keyboard.press(key);
  await page.keyboard.press('Enter');
  await d.waitForText(page, 'double pendulum', 'the visitor\'s main screen', 15000);
  const own = await d.storedVideoDat(page);
  expect(own && own !== kVideoDat, `the visitor keeps ${JSON.stringify(own)}`);
  return {...opened, own};
}
const lineState = page => page.$eval('#shared-run', line => line.hidden ? 'hidden' : line.dataset.state);
const awaitLine = (page, wanted, timeout = 15000) => d.waitFor(async () => await lineState(page) === wanted,
    `the shared run's line is not ${wanted}`, {timeout, shown: () => lineState(page)});

test('the link opened by another visitor plays to the same paused frame; their video.dat stays', async () => {
  const {page, close, own} = await visitor();
  await page.goto('about:blank');
  await page.goto(typed.link);
  await awaitLine(page, 'played');
  const text = await d.waitForText(page, 'integrations', 'the shared run', 15000);
  expect(text === typed.text, `the shared run shows\n${text}\nnot\n${typed.text}`);
  // The line takes room from the picture: the page made so much larger that it is 2 x again.
  await d.twiceTheScreen(page);
  await d.expectShown(page, 'shared-run', typed.picture);
  await page.screenshot({path: path.join(d.config.out, '8-shared-run.png')});
  const stored = await d.storedVideoDat(page);
  expect(stored === own, `the visitor's video.dat is now ${JSON.stringify(stored)}`);
  await close();
});

test('"watch again" plays it again to that frame; "leave" gives the visitor their own program', async () => {
  const {page, close, own} = await visitor();
  await page.goto('about:blank');
  await page.goto(typed.link);
  await awaitLine(page, 'played');
  await d.waitForText(page, 'integrations', 'the shared run', 15000);
  await page.keyboard.press('x');  // the keys are the visitor's
  await d.waitFor(async () => !(await d.screenText(page)).includes('integrations'),
                  'the visitor\'s key did not end the pause');
  await page.click('#shared-run button:nth-of-type(1)');
  await awaitLine(page, 'playing', 5000);
  await awaitLine(page, 'played');
  expect(await d.waitForText(page, 'integrations', 'watched again', 15000) === typed.text,
         'watched again: another screen');
  await page.click('#shared-run button:nth-of-type(2)');
  const text = await d.waitForText(page, 'double pendulum', 'left', 15000);
  expect(!text.includes('Graphics adapter'), `asked for the adapter after leaving:\n${text}`);
  expect(await lineState(page) === 'hidden', 'the line stays after leaving');
  expect(!(await page.evaluate(() => location.hash)), 'the address still holds the run');
  expect(await d.storedVideoDat(page) === own, 'the visitor\'s video.dat changed');
  await close();
});

test('damaged links are refused with a message naming what is wrong, never played', async () => {
  const {page, close, own} = await visitor();
  const url = site.url;
  const link = typed.link;
  const cases = [
    [link.slice(0, -4), 'the link is cut short or altered: it does not end in its check'],
    [link.slice(0, link.indexOf('%7D') + 2), 'the link is cut short: it ends inside an escape'],
    [url + '#run=vga,2.7,%ZZ,00000000', 'bad escape "%ZZ" at character 9 of the run'],
    [d.checkedLink(url, 'mda,2.7,P'), 'unknown adapter "mda" (vga, ega, cga, hercules or none)'],
    [d.checkedLink(url, 'vga,2.7,{idle 5}{entr}'), 'keys: unknown key name "{entr}" at byte 9'],
    [d.checkedLink(url, 'vga,2.7,P{idle 5183999}P'),
      'the run is too long to replay: more than 5184000 polls, what a day\'s run makes at 60 a second'],
  ];
  const megabyte = url + '#run=vga,2.7,' + 'C'.repeat(1 << 20) + ',00000000';
  cases.push([megabyte, `the link is too long: ${megabyte.length} characters, at most 200704`]);
  for (const [damaged, message] of cases) {
    await page.goto('about:blank');
    await page.goto(damaged);
    await awaitLine(page, 'refused');
    const said = await page.$eval('#shared-run span', span => span.textContent);
    expect(said === `This link's run cannot be played: ${message}.`, `for ${damaged.slice(0, 80)}: ${said}`);
    const text = await d.waitForText(page, 'double pendulum', 'the visitor\'s own program', 15000);
    expect(!text.includes('Graphics adapter'), 'not the visitor\'s own program');
  }
  await page.screenshot({path: path.join(d.config.out, '9-refused-link.png')});
  expect(await d.storedVideoDat(page) === own, 'the visitor\'s video.dat changed');
  await close();
});

test('a shared run whose keys end the program says it was played, under the ended state', async () => {
  const {page, close} = await d.freshPage(browser);
  await page.goto(d.checkedLink(site.url, 'vga,2.7,{idle 20}E'));
  await page.waitForSelector('#ended:not([hidden])', {timeout: 15000});
  await awaitLine(page, 'played');
  const said = await page.$eval('#shared-run span', span => span.textContent);
  expect(said === 'A shared run, played to its end: the keys are yours now.', `the line says: ${said}`);
  await close();
});
