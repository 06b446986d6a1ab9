// The chosen start's two pendulums at the page's resolution, in the program's colours (blue rods
// and green weights for the first, red and magenta for the second, drawn on top), and the handles
// that set a start: a pointer or a finger on either bob or rod drags that rod's angle.
const kColours = {
  a: {rod: '#5555ff', bob: '#55ff55'},
  b: {rod: '#ff5555', bob: '#ff55ff'},
};
// A finger's target: at least 44 CSS pixels across.
export const kHandleRadius = 22;
const kClockFont = '15px system-ui, sans-serif';
const kClockInset = 8;
const kClockHeight = 18;

function overlap(a, b) {
  return Boolean(a && b) && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

export function makePendulumView(canvas, {onDrag, onDrop}) {
  let pose = null;
  let dragging = null;
  // Where the last frame drew, in CSS pixels: the next clears only that and its own place, so
  // that a frame changes a small part of the canvas, not all of it.
  let drawnBox = null;
  // The canvas's size in CSS pixels as the resize observer last told it: a frame reads no
  // layout, which would make the page lay itself out again in the middle of a frame.
  let shown = null;
  // The clock as last drawn: its words, their width and the box it takes, or null.
  let clock = null;

  function size() {
    shown = shown || {width: canvas.clientWidth, height: canvas.clientHeight};
    return shown;
  }

  function geometry() {
    const {width, height} = size();
    const reach = 1 + pose.length2;
    const scale = Math.min(width, height) / 2 * 0.86 / reach;
    return {width, height, scale, pivot: {x: width / 2, y: height / 2}};
  }

  function bobs(g, theta1, theta2) {
    const upper = {x: g.pivot.x + g.scale * Math.sin(theta1), y: g.pivot.y + g.scale * Math.cos(theta1)};
    const lower = {
      x: upper.x + g.scale * pose.length2 * Math.sin(theta2),
      y: upper.y + g.scale * pose.length2 * Math.cos(theta2),
    };
    return {upper, lower};
  }

  // `newPose.clock`: the model's time as words, drawn in the picture's top corner, where a
  // text of the page changed several times a second would lay the page out each time; drawn
  // again only when its words change or the pendulums come near it.
  function draw(newPose) {
    if (newPose) pose = newPose;
    const ratio = window.devicePixelRatio || 1;
    const {width, height} = size();
    const resized = canvas.width !== Math.round(width * ratio) ||
        canvas.height !== Math.round(height * ratio);
    if (resized) {
      canvas.width = Math.round(width * ratio);
      canvas.height = Math.round(height * ratio);
    }
    // Opaque: the compositor need not blend it with what lies under it.
    const c = canvas.getContext('2d', {alpha: false});
    c.setTransform(ratio, 0, 0, ratio, 0, 0);
    c.fillStyle = '#000';
    const clear = box => c.fillRect(box.left, box.top, box.right - box.left, box.bottom - box.top);
    const cleared = !pose || !pose.shown || resized || !drawnBox ? null : drawnBox;
    if (cleared) {
      clear(cleared);
    } else {
      c.fillRect(0, 0, width, height);
      clock = null;
    }
    drawnBox = null;
    const clockWords = pose && pose.shown ? pose.clock || '' : '';
    if (!clockWords && clock) {
      clear(clock);
      clock = null;
    }
    if (!pose || !pose.shown) return;
    const g = geometry();
    const reach = (x, y) => {
      const margin = 10;
      drawnBox = drawnBox || {left: x, top: y, right: x, bottom: y};
      drawnBox.left = Math.min(drawnBox.left, Math.floor(x - margin));
      drawnBox.top = Math.min(drawnBox.top, Math.floor(y - margin));
      drawnBox.right = Math.max(drawnBox.right, Math.ceil(x + margin));
      drawnBox.bottom = Math.max(drawnBox.bottom, Math.ceil(y + margin));
    };
    const pendulums = [{theta1: pose.theta1A, theta2: pose.theta2A, colours: kColours.a}];
    if (pose.theta1B !== undefined) {
      pendulums.push({theta1: pose.theta1B, theta2: pose.theta2B, colours: kColours.b});
    }
    for (const one of pendulums) {
      Object.assign(one, bobs(g, one.theta1, one.theta2));
      for (const p of [g.pivot, one.upper, one.lower]) reach(p.x, p.y);
    }
    const clockAgain = clockWords && (!clock || clock.words !== clockWords ||
        overlap(cleared, clock) || overlap(drawnBox, clock));
    if (clockAgain && clock) clear(clock);
    for (const {upper, lower, colours} of pendulums) {
      c.strokeStyle = colours.rod;
      c.lineWidth = 3;
      c.beginPath();
      c.moveTo(g.pivot.x, g.pivot.y);
      c.lineTo(upper.x, upper.y);
      c.lineTo(lower.x, lower.y);
      c.stroke();
      c.fillStyle = colours.bob;
      for (const bob of [upper, lower]) {
        c.beginPath();
        c.arc(bob.x, bob.y, 7, 0, 2 * Math.PI);
        c.fill();
      }
    }
    c.fillStyle = '#aaa';
    c.beginPath();
    c.arc(g.pivot.x, g.pivot.y, 3, 0, 2 * Math.PI);
    c.fill();
    if (clockAgain) {
      c.font = kClockFont;
      c.textAlign = 'right';
      c.textBaseline = 'top';
      c.direction = 'ltr';
      const right = width - kClockInset;
      const textWidth = clock && clock.words === clockWords ? clock.textWidth : c.measureText(clockWords).width;
      c.fillText(clockWords, right, kClockInset);
      clock = {words: clockWords, textWidth, left: Math.floor(right - textWidth) - 2, top: kClockInset - 2,
        right: Math.ceil(right) + 2, bottom: kClockInset + kClockHeight + 2};
    }
  }

  function pointOf(event) {
    const rect = canvas.getBoundingClientRect();
    return {x: event.clientX - rect.left, y: event.clientY - rect.top};
  }

  // The rod a point takes: the one whose bob or rod is nearer, within a handle's reach.
  function rodAt(point) {
    if (!pose) return null;
    const g = geometry();
    const {upper, lower} = bobs(g, pose.theta1A, pose.theta2A);
    const distance = (p, a, b) => {
      const dx = b.x - a.x;
      const dy = b.y - a.y;
      const along = Math.max(0, Math.min(1, ((p.x - a.x) * dx + (p.y - a.y) * dy) /
          (dx * dx + dy * dy || 1)));
      return Math.hypot(p.x - a.x - along * dx, p.y - a.y - along * dy);
    };
    const toUpper = distance(point, g.pivot, upper);
    const toLower = distance(point, upper, lower);
    if (Math.min(toUpper, toLower) > kHandleRadius) return null;
    return toLower <= toUpper ? 'angle2' : 'angle1';
  }

  function angleAt(point, rod) {
    const g = geometry();
    const from = rod === 'angle1' ? g.pivot : bobs(g, pose.theta1A, pose.theta2A).upper;
    return Math.atan2(point.x - from.x, point.y - from.y);
  }

  canvas.addEventListener('pointerdown', event => {
    const rod = rodAt(pointOf(event));
    if (!rod) return;
    dragging = rod;
    canvas.setPointerCapture(event.pointerId);
    event.preventDefault();
    onDrag(rod, angleAt(pointOf(event), rod));
  });
  canvas.addEventListener('pointermove', event => {
    if (dragging) {
      onDrag(dragging, angleAt(pointOf(event), dragging));
    } else {
      canvas.style.cursor = rodAt(pointOf(event)) ? 'grab' : '';
    }
  });
  const drop = () => {
    if (!dragging) return;
    dragging = null;
    onDrop();
  };
  canvas.addEventListener('pointerup', drop);
  canvas.addEventListener('pointercancel', drop);
  new ResizeObserver(([entry]) => {
    shown = {width: entry.contentRect.width, height: entry.contentRect.height};
    draw();
  }).observe(canvas);

  return {draw, dragging: () => dragging !== null};
}
