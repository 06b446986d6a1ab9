// The H.264 decoder configuration that an MP4's avcC box holds (an AVCDecoderConfigurationRecord),
// made from the parameter sets the encoder itself puts before a key frame where it does. Firefox's
// WebCodecs encoder hands a record whose SPS and PPS each begin with their NAL header twice
// (67 67 4d ..., 68 68 ...): players read a broken SPS from it. Its key frames carry the true
// ones, and those are what the record gets. Where a key frame carries none (chromium's), the
// encoder's record stands. Either way a record without a sound SPS and PPS is refused, so that a
// recording fails rather than saving a file no player reads.

const kSps = 7;
const kPps = 8;

const nalType = unit => unit[0] & 0x1f;

function readerOf(bytes) {
  let at = 0;
  const need = count => {
    if (at + count > bytes.length) throw new Error('the H.264 configuration is cut short');
  };
  return {
    u8() {
      need(1);
      return bytes[at++];
    },
    u16() {
      need(2);
      at += 2;
      return (bytes[at - 2] << 8) | bytes[at - 1];
    },
    take(count) {
      need(count);
      at += count;
      return bytes.subarray(at - count, at);
    },
    rest: () => bytes.subarray(at),
  };
}

// The record's fields: the NAL length size, the SPS and PPS units, and what follows them (the
// extension of the High profiles), kept as it is.
export function parseAvcConfig(bytes) {
  const read = readerOf(bytes);
  if (read.u8() !== 1) throw new Error('the H.264 configuration is not of version 1');
  // Profile, compatibility and level: the SPS's own bytes 1 to 3, which it is written from.
  const profile = read.take(3);
  const lengthSize = (read.u8() & 3) + 1;
  const sets = count => Array.from({length: count}, () => read.take(read.u16()));
  const sps = sets(read.u8() & 0x1f);
  const pps = sets(read.u8());
  return {profile, lengthSize, sps, pps, extension: read.rest()};
}

// The SPS and PPS units at the start of a sample of `lengthSize`-byte-length NAL units (none
// when it holds none, or is not such a sample).
export function leadingParameterSets(sample, lengthSize) {
  const sps = [];
  const pps = [];
  for (let at = 0; at + lengthSize <= sample.length;) {
    let length = 0;
    for (let i = 0; i < lengthSize; i++) length = length * 256 + sample[at + i];
    at += lengthSize;
    const type = at < sample.length ? nalType(sample.subarray(at)) : 0;
    if (type !== kSps && type !== kPps) break;
    if (at + length > sample.length) return {sps: [], pps: []};
    (type === kSps ? sps : pps).push(sample.subarray(at, at + length));
    at += length;
  }
  return {sps, pps};
}

function soundSets(sps, pps) {
  const header = (unit, type) => unit.length > 1 && (unit[0] & 0x80) === 0 && nalType(unit) === type;
  return sps.length > 0 && pps.length > 0 && sps.every(unit => unit.length >= 4 && header(unit, kSps)) &&
         pps.every(unit => header(unit, kPps));
}

export function writeAvcConfig({lengthSize, sps, pps, extension}) {
  const bytes = [1, sps[0][1], sps[0][2], sps[0][3], 0xfc | (lengthSize - 1), 0xe0 | sps.length];
  const put = unit => bytes.push(unit.length >> 8, unit.length & 0xff, ...unit);
  sps.forEach(put);
  bytes.push(pps.length);
  pps.forEach(put);
  bytes.push(...extension);
  return new Uint8Array(bytes);
}

// The record for the avcC box, from the encoder's `description` and the key frame `sample` it
// came with. Throws when neither holds a sound SPS and PPS.
export function avcConfigFor(description, sample) {
  const record = parseAvcConfig(description);
  const inBand = leadingParameterSets(sample, record.lengthSize);
  if (soundSets(inBand.sps, inBand.pps)) return writeAvcConfig({...record, ...inBand});
  // The record's own sets only where its SPS is the one the record describes: a doubled header
  // puts the NAL header where the profile belongs.
  if (soundSets(record.sps, record.pps) && record.profile.every((byte, i) => byte === record.sps[0][i + 1])) {
    return writeAvcConfig(record);
  }
  throw new Error('the H.264 encoder gave no sound SPS and PPS');
}
