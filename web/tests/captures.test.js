// "save picture" and "record": the picture saved is the desktop's --scale 2 picture of the same
// run, a recording of the paused screen is a still GIF, one stopped at once a GIF of one frame,
// a recording of the animation a GIF whose every frame is a picture of the run in order, and
// where the browser encodes H.264 an MP4 of 1280 x 960 with a duration, its avcC box sound and
// ffmpeg decoding it. The buttons never reach the program.
'use strict';
const fs = require('node:fs');
const {test} = require('node:test');
const d = require('./driver');
const {expect} = d;

let site, browser;
d.withSiteAndChromium(opened => ({site, browser} = opened));

// A page on the main screen, its downloads watched.
async function mainScreen() {
  const opened = await d.freshPage(browser, {width: 1280, height: 1000});
  await opened.page.goto(site.url);
  await d.firstRunToMainScreen(opened.page);
  return {...opened, ...await d.watchDownloads(opened.page)};
}

// The headless program's --scale 2 picture of the run `page` shows now (by its link), decoded.
function pictureOfRun(link) {
  return d.readPng(d.headless(['--run', link, '--scale', '2', '--screenshot', 'run.png'], ['run.png'])['run.png']);
}

test('"save picture" saves the paused picture, the --scale 2 picture of that step', async () => {
  const {page, close, downloaded} = await mainScreen();
  await d.framesPass(page, 30);  // the pendulums well under way
  const steps = await d.pause(page);
  const text = await d.screenText(page);
  await page.click('#save-picture');
  const saved = await downloaded('ondrevi2.png');
  const png = d.desktopPicture(`paused-${steps}`, `{enter}{enter}{idle ${steps - 1}}P`, null);
  const result = d.comparePictures(saved, png);
  expect(JSON.stringify(result.sizes) === '[[1280,960],[1280,960]]',
         `sizes ${JSON.stringify(result.sizes)} (the page shows it at ${await page.$eval('#screen', c => c.dataset.picture)})`);
  expect(result.differing === 0, `${result.differing} channel values differ from ${png}`);
  expect(await d.screenText(page) === text, 'the button reached the program: the pause ended');
  // The same picture as the run's link replays it.
  const replayed = pictureOfRun(await d.shareLink(page));
  expect(d.rgbDigest(replayed) === d.rgbDigest(d.readPng(saved)), 'the picture is not the link\'s run');
  await close();
});

test('"record" of the paused screen is a still GIF, and stopped at once a GIF of one frame', async () => {
  const {page, close, downloaded} = await mainScreen();
  await d.pause(page);
  const text = await d.screenText(page);
  const paused = d.rgbDigest(pictureOfRun(await d.shareLink(page)));
  await page.click('#record');
  expect(await page.title() === 'Ondrevi2 - recording', `the title is "${await page.title()}"`);
  await d.lasting(600);  // a still picture held 0.6 s
  await page.click('#record');
  const still = await d.gifFrames(page, await downloaded('ondrevi2.gif'));
  expect(await page.title() === 'Ondrevi2', `the title is "${await page.title()}" after`);
  expect(still.length === 1 && still[0].hundredths >= 50,
         `the still GIF: ${JSON.stringify(still.map(f => f.hundredths))}`);
  expect(JSON.stringify(still[0].size) === '[1280,960]', `its size ${still[0].size}`);
  expect(still[0].digest === paused, 'its picture is not the run\'s');
  await page.evaluate(() => {
    document.getElementById('record').click();
    document.getElementById('record').click();
  });
  const instant = await d.gifFrames(page, await downloaded('ondrevi2.gif'));
  expect(instant.length === 1 && instant[0].digest === paused, `the instant GIF has ${instant.length} frames`);
  expect(await d.screenText(page) === text, 'the buttons reached the program: the pause ended');
  await close();
});

test('"record" saves a GIF of the animation, every frame a picture of the run', async () => {
  const {page, close, downloaded} = await mainScreen();
  await page.click('#record');
  await d.framesPass(page, 70);  // about 1.2 s of the animation
  const steps = await d.pause(page);
  await d.lasting(300);  // the pause shown a while, as the last frame
  await page.click('#record');
  const frames = await d.gifFrames(page, await downloaded('ondrevi2.gif'));
  const link = await d.shareLink(page);
  const total = frames.reduce((sum, frame) => sum + frame.hundredths, 0);
  const held = frames[frames.length - 1].hundredths;
  console.log(`# the GIF of ${frames.length} frames, ${total} hundredths (the pause ${held}), up to step ${steps}`);
  expect(frames.length >= 20 && total - held >= 100 && total - held <= 400,
         `${frames.length} frames in ${total - held} hundredths before the pause for about 1 s`);
  // Stopped in the pause, the GIF holds the paused screen two seconds before it loops.
  expect(held >= 200, `the paused screen is held for ${held} hundredths`);
  // Each frame is the run's screen at some frame, in order, and the last is the pause.
  const pictures = new Map();
  pictures.set(d.rgbDigest(pictureOfRun(link)), steps + 1);
  for (let frame = Math.max(1, steps - 150); frame <= steps; frame++) {
    const shot = d.headless(['--run', link, '--frames', String(frame), '--scale', '2', '--screenshot', 'frame.png'],
                            ['frame.png']);
    pictures.set(d.rgbDigest(d.readPng(shot['frame.png'])), frame);
  }
  let previous = 0;
  for (const [index, frame] of frames.entries()) {
    const at = pictures.get(frame.digest);
    expect(at !== undefined, `GIF frame ${index} is no picture of the run's last 150 frames`);
    expect(at >= previous, `GIF frame ${index} shows frame ${at}, after frame ${previous}`);
    previous = at;
  }
  expect(previous === steps + 1, 'the last GIF frame is not the paused screen');
  await close();
});

test('"record" as MP4 where the browser encodes H.264: a sound video of 1280 x 960 with a duration', async t => {
  const {page, close, downloaded} = await mainScreen();
  const offered = await page.$$eval('#record-format option', options => options.map(o => o.value));
  if (!offered.includes('mp4')) {
    t.skip('no MP4: this browser has no H.264 encoder');
    await close();
    return;
  }
  await page.select('#record-format', 'mp4');
  await page.click('#record');
  await d.framesPass(page, 70);  // about 1.2 s of the animation
  await page.click('#record');
  const file = await downloaded('ondrevi2.mp4', 20000);
  const bytes = fs.readFileSync(file);
  expect(bytes.toString('latin1', 4, 8) === 'ftyp', 'not an MP4 file');
  console.log(`# the MP4's avcC: ${d.expectSoundMp4(bytes, file)}`);
  const video = await d.videoMetadata(page, bytes);
  console.log(`# the MP4: ${bytes.length} bytes, ${JSON.stringify(video)}`);
  expect(JSON.stringify(video.size) === '[1280,960]', `the video is ${video.size}`);
  expect(video.duration > 0.7 && video.duration < 3, `its duration is ${video.duration} s`);
  await d.waitForText(page, "Press 'H' for Help Menu", 'main screen after recording');
  await close();
});

test('one recording at a time: clicks while it starts or saves count for nothing, every encoder is closed', async t => {
  const {page, close, downloaded} = await mainScreen();
  // Every encoder the page makes, and whether it was closed.
  await page.evaluate(() => {
    window.testEncoders = [];
    const Original = window.VideoEncoder;
    if (!Original) return;
    window.VideoEncoder = class extends Original {
      constructor(init) {
        super(init);
        window.testEncoders.push(this);
      }
    };
    window.VideoEncoder.isConfigSupported = Original.isConfigSupported.bind(Original);
  });
  const offered = await page.$$eval('#record-format option', options => options.map(o => o.value));
  if (!offered.includes('mp4')) {
    t.skip('no MP4: this browser has no H.264 encoder');
    await close();
    return;
  }
  await page.select('#record-format', 'mp4');
  const buttonState = () => page.$eval('#record', button => [button.dataset.state, button.textContent]);
  // Three clicks at once: the first starts, the others fall while it starts.
  await page.evaluate(() => {
    for (let i = 0; i < 3; i++) document.getElementById('record').click();
  });
  await d.waitFor(async () => (await buttonState())[0] === 'recording', 'the recording did not start',
                  {shown: async () => JSON.stringify(await buttonState())});
  expect(JSON.stringify(await buttonState()) === '["recording","stop recording"]', `the button: ${await buttonState()}`);
  await d.framesPass(page, 30);
  // Stop, and two more clicks while it saves.
  const during = await page.evaluate(() => {
    const button = document.getElementById('record');
    button.click();
    const saving = [button.dataset.state, button.textContent];
    button.click();
    button.click();
    return saving;
  });
  expect(JSON.stringify(during) === '["saving","saving"]', `while saving the button is ${during}`);
  await downloaded('ondrevi2.mp4', 20000);
  await d.waitFor(async () => (await buttonState())[0] === 'idle', 'the button does not come back',
                  {shown: async () => JSON.stringify(await buttonState())});
  expect(JSON.stringify(await buttonState()) === '["idle","record"]', `after saving the button is ${await buttonState()}`);
  const encoders = await page.evaluate(() => window.testEncoders.map(encoder => encoder.state));
  expect(JSON.stringify(encoders) === '["closed"]', `the encoders made: ${JSON.stringify(encoders)}`);
  expect(await page.title() === 'Ondrevi2', `the title is "${await page.title()}" after`);
  await close();
});
