// The screen's text for a screen reader: a polite live region of one element per text row, so
// that a row that changes is read out, and only that row. The rows follow the screen at most
// four times a second (screen_watch.js), so the running animation does not flood it.
import {screen} from './screen_watch.js';

const region = document.getElementById('screen-text');
const elements = [];
screen.onChange(rows => {
  while (elements.length < rows.length) {
    const row = document.createElement('div');
    region.appendChild(row);
    elements.push(row);
  }
  while (elements.length > rows.length) elements.pop().remove();
  rows.forEach((text, index) => {
    if (elements[index].textContent !== text) elements[index].textContent = text;
  });
});
