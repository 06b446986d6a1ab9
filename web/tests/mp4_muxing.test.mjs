// How the page hands an H.264 encoder's output to the MP4 muxer, by table: the avcC record made
// sound from the key frame's own parameter sets (firefox's encoder doubles their NAL headers in
// its record), or the encoder's record where it is sound and the key frame has none (chromium's),
// a record without a sound SPS and PPS refused; and the samples' decode times for an encoder
// that reorders frames. The byte strings are what the two browsers' encoders gave.
//
//   node --test web/tests/mp4_muxing.test.mjs
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {avcConfigFor} from '../page/avc_config.js';
import {decodeTimes} from '../page/decode_times.js';

const bytes = hex => Uint8Array.from(hex.split(/\s+/).filter(Boolean), byte => parseInt(byte, 16));
const hexOf = array => Array.from(array, byte => byte.toString(16).padStart(2, '0')).join(' ');

const kFirefoxSps = '67 4d 40 28 ec a0 28 03 cd 08 00 00 03 00 08 00 f4 24 00 78 c1 8c b0';
const kFirefoxPps = '68 eb ec b2';
const kFirefoxRecord = `01 4d 40 28 03 01 00 18 67 ${kFirefoxSps} 01 00 05 68 ${kFirefoxPps}`;
// SPS, PPS, an SEI and the IDR slice's start.
const kFirefoxKeyFrame = `00 00 00 17 ${kFirefoxSps} 00 00 00 04 ${kFirefoxPps} 00 00 00 02 06 05 00 00 02 c1 65 88 84`;
const kSoundFirefoxRecord = `01 4d 40 28 ff e1 00 17 ${kFirefoxSps} 01 00 04 ${kFirefoxPps}`;
const kChromiumRecord = '01 4d 4c 28 ff e1 00 12 67 4d 4c 28 8c 8d 40 28 03 cd 37 01 0d 01 07 84 42 35 01 00 04 68 ce 3c 80';
const kChromiumKeyFrame = '00 00 03 f2 65 b8 00 04 00 00 08 7f ff fe';  // the IDR slice alone
const kHighSps = '67 64 00 28 ac d9 40';

const kRecords = [
  {what: 'firefox: the key frame\'s SPS and PPS, each header once', record: kFirefoxRecord,
   keyFrame: kFirefoxKeyFrame, written: kSoundFirefoxRecord},
  {what: 'chromium: no sets in the key frame, its sound record stands', record: kChromiumRecord,
   keyFrame: kChromiumKeyFrame, written: kChromiumRecord},
  {what: 'a High profile record keeps its extension', record: `01 64 00 28 ff e1 00 07 ${kHighSps} 01 00 04 ${kFirefoxPps} fd f8 f8 00`,
   keyFrame: `00 00 00 07 ${kHighSps} 00 00 00 04 ${kFirefoxPps} 00 00 00 03 65 88 84`,
   written: `01 64 00 28 ff e1 00 07 ${kHighSps} 01 00 04 ${kFirefoxPps} fd f8 f8 00`},
  {what: 'a doubled record and a key frame without sets', record: kFirefoxRecord, keyFrame: kChromiumKeyFrame,
   refused: /no sound SPS and PPS/},
  {what: 'a record without a PPS', record: '01 4d 4c 28 ff e1 00 04 67 4d 4c 28 00', keyFrame: kChromiumKeyFrame,
   refused: /no sound SPS and PPS/},
  {what: 'sets in the wrong places', record: `01 4d 40 28 ff e1 00 04 ${kFirefoxPps} 01 00 04 67 4d 40 28`,
   keyFrame: kChromiumKeyFrame, refused: /no sound SPS and PPS/},
  {what: 'a record cut short', record: '01 4d 40 28 ff e1 00 18 67 4d', keyFrame: kFirefoxKeyFrame, refused: /cut short/},
  {what: 'a record of another version', record: kChromiumRecord.replace(/^01/, '02'), keyFrame: kFirefoxKeyFrame,
   refused: /version 1/},
  {what: 'a key frame cut inside its SPS: the record is not trusted without it', record: kFirefoxRecord,
   keyFrame: '00 00 00 17 67 4d 40 28', refused: /no sound SPS and PPS/},
];

for (const {what, record, keyFrame, written, refused} of kRecords) {
  test(`the avcC record: ${what}`, () => {
    const make = () => hexOf(avcConfigFor(bytes(record), bytes(keyFrame)));
    if (refused) assert.throws(make, refused);
    else assert.equal(make(), written);
  });
}

const kOrders = [
  {what: 'frames in order', shown: [0, 20000, 40000], decoded: [0, 20000, 40000], shift: 0},
  {what: 'one B-frame after each P-frame', shown: [0, 40000, 20000, 80000, 60000],
   decoded: [0, 20000, 40000, 60000, 80000], shift: 20000},
  {what: 'B-frames among frames of unequal length', shown: [0, 60000, 20000, 120000, 80000],
   decoded: [0, 20000, 60000, 80000, 120000], shift: 40000},
  {what: 'one frame', shown: [0], decoded: [0], shift: 0},
];

for (const {what, shown, decoded, shift} of kOrders) {
  test(`decode times: ${what}`, () => {
    const times = decodeTimes(shown);
    assert.deepEqual(times.map(time => time.decoded), decoded);
    assert.deepEqual(times.map(time => time.shown), shown.map(time => time + shift));
    assert.ok(times.every(time => time.shown >= time.decoded), 'a sample shown before it is decoded');
  });
}
