// When an MP4's samples are decoded, for an encoder that reorders frames (firefox's H.264 has
// B-frames): WebCodecs gives each chunk, in decode order, only the time it is shown. The k-th
// decode time is the k-th of the shown times in order, and every shown time moves on by the
// least `shift` that keeps each sample shown no earlier than it is decoded (0 without
// reordering), as the MP4's unsigned composition offsets need.
export function decodeTimes(shownTimes) {
  const inOrder = [...shownTimes].sort((a, b) => a - b);
  const shift = Math.max(0, ...shownTimes.map((shown, k) => inOrder[k] - shown));
  return shownTimes.map((shown, k) => ({decoded: inOrder[k], shown: shown + shift}));
}
