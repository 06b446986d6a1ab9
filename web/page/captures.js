// "save picture" and "record": the window's Ctrl+F5 picture and Ctrl+F6 recording, 1280 x 960
// whatever size the page shows the screen. The program makes the pictures and the GIF
// (page_captures.cpp); the page turns the picture into a PNG (a canvas keeps exact pixels) and,
// where the browser can encode H.264, an MP4 recording of the same frames into a video
// (WebCodecs, muxed by vendor/mp4-muxer).
import {avcConfigFor} from './avc_config.js';
import {decodeTimes} from './decode_times.js';
import {on, program, running} from './program.js';
import {kLanguageEvent, t} from './words.js';

const kWidth = 1280;
const kHeight = 960;
const kMp4Codec = 'avc1.4d0028';  // H.264 Main, level 4: 1280 x 960 at 50 frames a second

function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

const note = document.createElement('span');
note.id = 'capture-note';
document.getElementById('bar').appendChild(note);

document.getElementById('save-picture').addEventListener('click', () => {
  if (!running()) return;
  const pixels = program.picture(kWidth, kHeight);
  const picture = document.createElement('canvas');
  picture.width = kWidth;
  picture.height = kHeight;
  picture.getContext('2d').putImageData(new ImageData(pixels, kWidth, kHeight), 0, 0);
  picture.toBlob(blob => { if (blob) download(blob, 'ondrevi2.png'); }, 'image/png');
});

const recordButton = document.getElementById('record');
const format = document.createElement('select');
format.id = 'record-format';
format.add(new Option('GIF', 'gif'));
format.hidden = true;
recordButton.after(format);
// MP4 only where the browser's encoder says it can.
if (typeof VideoEncoder !== 'undefined' && window.isSecureContext) {
  VideoEncoder.isConfigSupported({codec: kMp4Codec, width: kWidth, height: kHeight})
      .then(support => {
        if (!support.supported) return;
        format.add(new Option('MP4', 'mp4'));
        format.hidden = false;
      }, () => {});
}

// The frames of an MP4 recording, as the program sends them.
let frameTaker = null;
on('recordingFrame', event => { if (frameTaker) frameTaker(event.detail); });

let muxerLoaded = null;
function loadMuxer() {
  // The edition for offline use (ondrevi2.html) holds it already.
  if (window.Mp4Muxer) return Promise.resolve(window.Mp4Muxer);
  muxerLoaded = muxerLoaded || new Promise((resolve, reject) => {
    const script = document.createElement('script');
    script.src = 'vendor/mp4-muxer-5.2.2/mp4-muxer.js';
    script.onload = () => resolve(window.Mp4Muxer);
    script.onerror = () => reject(new Error('vendor/mp4-muxer-5.2.2/mp4-muxer.js could not be loaded'));
    document.head.appendChild(script);
  });
  return muxerLoaded;
}

// The encoder's metadata with the avcC record made sound from the key frame it came with.
function withAvcConfig(chunk, meta) {
  const description = meta && meta.decoderConfig && meta.decoderConfig.description;
  if (!description) return meta;
  const sample = new Uint8Array(chunk.byteLength);
  chunk.copyTo(sample);
  const bytes = ArrayBuffer.isView(description)
      ? new Uint8Array(description.buffer, description.byteOffset, description.byteLength)
      : new Uint8Array(description);
  return {...meta, decoderConfig: {...meta.decoderConfig, description: avcConfigFor(bytes, sample)}};
}

// One recording at a time, in one of four states the button shows: idle ("record"), starting
// (an MP4's muxer and encoder being made), recording ("stop recording"), saving (the file being
// made). A click counts only while idle or recording.
const kButtonWords = {idle: 'bar.record', starting: 'bar.starting', recording: 'bar.stop_recording', saving: 'bar.saving'};
let state = 'idle';
let stopRecording = null;
const pageTitle = document.title;
// Why the last recording failed (the program's or the browser's words), or null.
let failedBecause = null;
function showWords() {
  recordButton.textContent = t(kButtonWords[state]);
  recordButton.title = t('bar.record_title');
  format.setAttribute('aria-label', t('bar.record_format_label'));
  if (state !== 'idle') document.title = t('doc.title_recording');
  note.textContent = failedBecause === null ? '' : t('bar.record_failed', {reason: failedBecause});
}
function enter(next) {
  state = next;
  recordButton.dataset.state = next;
  showWords();
  format.disabled = next !== 'idle';
  document.title = next === 'idle' ? pageTitle : t('doc.title_recording');
}
function started(stop) {
  stopRecording = stop;
  failedBecause = null;
  enter('recording');
}
function stopped(error) {
  stopRecording = null;
  failedBecause = error ? error.message : null;
  enter('idle');
}
showWords();
document.addEventListener(kLanguageEvent, showWords);

function startGif() {
  try {
    program.recordStart(true);
  } catch (error) {
    return stopped(error);
  }
  started(() => {
    let bytes;
    try {
      bytes = program.recordStop();
    } catch (error) {
      return stopped(error);
    }
    download(new Blob([bytes], {type: 'image/gif'}), 'ondrevi2.gif');
    stopped();
  });
}

async function startMp4() {
  enter('starting');
  const Mp4Muxer = await loadMuxer();
  const muxer = new Mp4Muxer.Muxer({
    target: new Mp4Muxer.ArrayBufferTarget(),
    video: {codec: 'avc', width: kWidth, height: kHeight},
    fastStart: 'in-memory',
  });
  let broken = null;
  // The encoder's chunks in decode order, muxed at the end, once their decode times are known.
  const chunks = [];
  const encoder = new VideoEncoder({
    output: (chunk, meta) => chunks.push({chunk, meta}),
    error: error => { broken = error; },
  });
  const mux = () => {
    const times = decodeTimes(chunks.map(({chunk}) => chunk.timestamp));
    chunks.forEach(({chunk, meta}, k) => {
      const {decoded, shown} = times[k];
      muxer.addVideoChunk(chunk, withAvcConfig(chunk, meta), shown, shown - decoded);
    });
    muxer.finalize();
  };
  const close = () => { if (encoder.state !== 'closed') encoder.close(); };
  try {
    encoder.configure({codec: kMp4Codec, width: kWidth, height: kHeight, bitrate: 4e6, framerate: 50});
    program.recordStart(false);
  } catch (error) {
    close();
    return stopped(error);
  }
  // The frames of the GIF's schedule, each as long as the GIF shows it; none once the encoder
  // failed (it is closed then).
  let at = 0;
  let sinceKey = Infinity;
  frameTaker = ({rgba, width, height, hundredths}) => {
    if (broken || encoder.state !== 'configured') return;
    const duration = Math.max(hundredths, 1) * 10000;
    const frame = new VideoFrame(new Uint8ClampedArray(rgba),
                                 {format: 'RGBA', codedWidth: width, codedHeight: height, timestamp: at, duration});
    const keyFrame = sinceKey >= 2e6;
    sinceKey = keyFrame ? duration : sinceKey + duration;
    encoder.encode(frame, {keyFrame});
    frame.close();
    at += duration;
  };
  started(async () => {
    try {
      program.recordStop();  // sends the last frame
    } catch (error) {
      // An MP4's frames need nothing of the end: the encoder's end says whether it is whole.
    }
    frameTaker = null;
    try {
      if (broken) throw broken;
      await encoder.flush();
      if (broken) throw broken;
      mux();
      download(new Blob([muxer.target.buffer], {type: 'video/mp4'}), 'ondrevi2.mp4');
      stopped();
    } catch (error) {
      stopped(error);
    } finally {
      close();
    }
  });
}

recordButton.addEventListener('click', () => {
  if (!running()) return;
  if (state === 'recording') {
    const stop = stopRecording;
    enter('saving');
    return stop();
  }
  if (state !== 'idle') return;
  if (format.value === 'mp4') {
    startMp4().catch(error => stopped(error));
  } else {
    startGif();
  }
});
recordButton.dataset.state = state;
