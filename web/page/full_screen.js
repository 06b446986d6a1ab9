// Full screen shows the picture alone (with the on-screen keys where they are shown): the
// page's button, and Alt+Enter, which the program reads and passes on.
import {on} from './program.js';

const play = document.getElementById('play');

function toggleFullScreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (play.requestFullscreen) {
    play.requestFullscreen().catch(() => {});
  }
}

document.getElementById('full-screen').addEventListener('click', toggleFullScreen);
on('fullScreen', toggleFullScreen);
