// Editing the painting on show, as the desktop program's edit tab does: recolour an area
// with one of the five colours, merge two areas by dragging from one into a neighbour,
// cut an area across (or down, with Ctrl or the "Down" box), undo and redo. By mouse,
// touch (pointer events) and keyboard: with a tool chosen, the arrow keys move a cursor
// over the painting and Enter or Space uses the tool there (a merge: Enter in the first
// area, then in the second). The core edits at the painting's own pixels.

const $ = (selector) => document.querySelector(selector);

const Hints = {
  '': 'Choose a tool to change the painting by hand.',
  recolour: 'Pick one of the five colour squares, then click an area to paint it in that colour.',
  merge: 'Press the mouse inside an area, move into a neighbour and let go there. The two become one area when they share a whole side.',
  cut: 'Click inside an area to split it along a horizontal line through the point; hold Ctrl for a vertical line.',
};

// `page`: {gridora, viewBox(), draw(result), painted(): {width, height} or null,
// edited(result)}.
export function wireEditor(page) {
  const view = $('#view');
  const cursor = $('#edit-cursor');
  let downAt = null;      // the painting pixel a merge started from
  let keyAt = null;       // the keyboard cursor, in painting pixels
  let busy = false;

  const tool = () => document.querySelector('input[name="tool"]:checked').value;
  const colour = () => Number(document.querySelector('input[name="edit-colour"]:checked').value);
  const say = (text, failed = false) => {
    $('#edit-message').textContent = text;
    $('#edit-message').classList.toggle('failed', failed);
  };

  function showTool() {
    const chosen = tool();
    $('#edit-hint').textContent = Hints[chosen];
    $('.swatches').hidden = chosen !== 'recolour';
    $('.cut-down').hidden = chosen !== 'cut';
    view.classList.toggle('editing', chosen !== '');
    view.tabIndex = chosen ? 0 : -1;
    downAt = null;
    showCursor();
    say('');
  }

  // The painting pixel under a point of the screen.
  function pixelAt(clientX, clientY) {
    const size = page.painted();
    const box = view.getBoundingClientRect();
    const x = Math.floor(((clientX - box.left) * size.width) / box.width);
    const y = Math.floor(((clientY - box.top) * size.height) / box.height);
    return { x: Math.min(size.width - 1, Math.max(0, x)), y: Math.min(size.height - 1, Math.max(0, y)) };
  }

  function showCursor() {
    const size = page.painted();
    cursor.hidden = !keyAt || !size || !tool();
    if (cursor.hidden) return;
    const box = view.getBoundingClientRect();
    const frame = $('#frame').getBoundingClientRect();
    cursor.style.left = `${box.left - frame.left + ((keyAt.x + 0.5) * box.width) / size.width}px`;
    cursor.style.top = `${box.top - frame.top + ((keyAt.y + 0.5) * box.height) / size.height}px`;
  }

  // One edit, undo or redo at a time; the outcome is shown and said.
  async function run(request) {
    if (busy || !page.painted()) return;
    busy = true;
    try {
      const result = await request();
      if (result.changed) page.draw(result);
      say(result.changed ? '' : result.message, result.message !== '');
      $('#undo').disabled = !result.undo;
      $('#redo').disabled = !result.redo;
      page.edited(result);
    } finally {
      busy = false;
    }
  }

  function use(at, down = false, ctrl = false) {
    const chosen = tool();
    const box = page.viewBox();
    if (chosen === 'recolour') return run(() => page.gridora.edit('recolour', at.x, at.y, { option: colour() }, box));
    if (chosen === 'cut') {
      const option = ctrl || $('#cut-down').checked ? 1 : 0;
      return run(() => page.gridora.edit('cut', at.x, at.y, { option }, box));
    }
    if (chosen !== 'merge') return undefined;
    if (down) {
      downAt = at;
      say('Now the neighbour to merge with.');
      return undefined;
    }
    if (!downAt) return undefined;
    const from = downAt;
    downAt = null;
    return run(() => page.gridora.edit('merge', from.x, from.y, { x2: at.x, y2: at.y }, box));
  }

  view.addEventListener('pointerdown', (event) => {
    if (!tool() || !page.painted()) return;
    event.preventDefault();
    keyAt = null;
    showCursor();
    use(pixelAt(event.clientX, event.clientY), true, event.ctrlKey || event.metaKey);
  });
  view.addEventListener('pointerup', (event) => {
    if (tool() === 'merge' && downAt) use(pixelAt(event.clientX, event.clientY));
  });

  view.addEventListener('keydown', (event) => {
    const size = page.painted();
    if (!tool() || !size) return;
    const step = Math.max(1, Math.round(Math.max(size.width, size.height) / 40));
    const moves = { ArrowLeft: [-step, 0], ArrowRight: [step, 0], ArrowUp: [0, -step], ArrowDown: [0, step] };
    if (event.key in moves) {
      event.preventDefault();
      keyAt ??= { x: Math.floor(size.width / 2), y: Math.floor(size.height / 2) };
      const [dx, dy] = moves[event.key];
      keyAt = { x: Math.min(size.width - 1, Math.max(0, keyAt.x + dx)), y: Math.min(size.height - 1, Math.max(0, keyAt.y + dy)) };
      showCursor();
    } else if ((event.key === 'Enter' || event.key === ' ') && !event.repeat) {
      event.preventDefault();
      keyAt ??= { x: Math.floor(size.width / 2), y: Math.floor(size.height / 2) };
      use(keyAt, tool() === 'merge' && !downAt, event.ctrlKey || event.metaKey);
    }
  });

  for (const radio of document.querySelectorAll('input[name="tool"]')) radio.addEventListener('change', showTool);
  $('#undo').addEventListener('click', () => run(() => page.gridora.undo(page.viewBox())));
  $('#redo').addEventListener('click', () => run(() => page.gridora.redo(page.viewBox())));
  // Ctrl+Z undoes and Ctrl+Y (or Ctrl+Shift+Z) redoes, except in a text field, which
  // keeps its own undo.
  document.addEventListener('keydown', (event) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    if (event.target.matches('input:not([type="radio"], [type="checkbox"], [type="range"]), textarea, select')) return;
    const key = event.key.toLowerCase();
    if (key === 'z' && !event.shiftKey) {
      event.preventDefault();
      run(() => page.gridora.undo(page.viewBox()));
    } else if (key === 'y' || (key === 'z' && event.shiftKey)) {
      event.preventDefault();
      run(() => page.gridora.redo(page.viewBox()));
    }
  });
  showTool();

  return {
    // A new painting: nothing to undo or redo.
    reset() {
      $('#undo').disabled = true;
      $('#redo').disabled = true;
      downAt = null;
      keyAt = null;
      showCursor();
      say('');
    },
    // The edit colours are the palette's.
    showColours(colours) {
      document.querySelectorAll('.swatches input').forEach((input, i) => input.style.setProperty('--swatch', colours[i]));
    },
    showCursor,
  };
}
