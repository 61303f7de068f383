// The page: its controls are settings keys; a painting is the core's answer to the values
// that differ from the defaults plus a seed, and the share link is exactly that query.
// Each painting is a history entry, so Back and Forward return to earlier ones.
import { wireEditor } from './editor.js';
import { Gridora, newSeed, queryOf, valuesOf } from './gridora.js';
import { wireAnimate } from './animate.js';
import { wirePlot } from './plot.js';
import { wirePrint } from './print.js';
import { openStrip } from './strip.js';

const gridora = new Gridora();
window.gridora = gridora;
// What tests and benchmarks read: the last outcome, the time to the first painting and
// the seed of the latest request.
const pageState = { paints: 0, last: null, firstPaintMs: null, requested: null };
window.gridoraPage = pageState;

const $ = (selector) => document.querySelector(selector);
const form = $('#controls');
const keyed = () => [...form.querySelectorAll('[data-key]')];
const PlateKeys = ['baseplate', 'hor plates', 'ver plates'];
const SizeKeys = ['width', 'height'];
// The bars that shape only Type 1 paintings, as the desktop program disables them.
const TypeOneKeys = ['iterations', 'ratio size'];
const NarrowScreen = window.matchMedia('(max-width: 760px)');
let keys = new Map();   // lower-case name -> {name, form, min, max, value}
let shown = null;       // the values and seed of the painting on show, when a link paints it
let size = null;        // the size of the painting on show, whatever made it
let editor = null;
let strip = null;

// Writes a message into one of the page's message places, each beside what it is about
// and a live region, so a screen reader announces it.
function say(place, text, failed = false) {
  const element = $(place);
  element.textContent = text;
  element.classList.toggle('failed', failed);
}

function platesMode() {
  return form.querySelector('input[name="size-mode"]:checked').value === 'plates';
}

function typeOne() {
  return form.querySelector('input[name="Type"]:checked')?.value !== '2';
}

function showSizeMode() {
  form.querySelector('.pixels').hidden = platesMode();
  form.querySelector('.plates').hidden = !platesMode();
}

// Controls that change nothing for the chosen type are disabled, and so left out of links.
function showType() {
  for (const control of keyed())
    if (TypeOneKeys.includes(control.dataset.key.toLowerCase())) control.disabled = !typeOne();
}

// The key's text in a control, in the form the settings file writes it.
function controlText(control) {
  if (control.type === 'color') return control.value.slice(1).toUpperCase();
  if (control.type === 'checkbox') return control.checked ? '1' : '0';
  return control.value.trim();
}

function showOutput(control) {
  if (control.nextElementSibling?.tagName === 'OUTPUT') control.nextElementSibling.value = control.value;
}

function setControl(control, text) {
  if (control.type === 'radio') control.checked = control.value === text;
  else if (control.type === 'checkbox') control.checked = text !== '0';
  else if (control.type === 'color') control.value = /^[0-9a-f]{6}$/i.test(text) ? `#${text.toLowerCase()}` : control.value;
  else control.value = text;
  showOutput(control);
}

// Whether two texts of a key are the same value ("$10" and "16", "ff0000" and "FF0000").
function sameValue(key, a, b) {
  if (key.form === 'colour' || key.form === 'choice') return a.toUpperCase() === b.toUpperCase();
  return Number(a) === Number(b);
}

// The values the controls hold that differ from the defaults, with plates=1 for a size
// by baseplates; disabled controls count for nothing.
function controlValues() {
  const values = {};
  const plates = platesMode();
  for (const control of keyed()) {
    if ((control.type === 'radio' && !control.checked) || control.disabled) continue;
    const name = control.dataset.key.toLowerCase();
    if ((plates && SizeKeys.includes(name)) || (!plates && PlateKeys.includes(name))) continue;
    const key = keys.get(name);
    const text = controlText(control);
    if (!sameValue(key, text, key.value)) values[key.name] = text;
  }
  if (plates) values.plates = 1;
  return values;
}

// Sets the controls to a link's values over the defaults; keys the page has no control
// for still count for the painting, which is painted from the link's own values.
function applyValues(values) {
  const lower = Object.fromEntries(Object.entries(values).map(([k, v]) => [k.trim().toLowerCase(), String(v)]));
  for (const control of keyed()) {
    const name = control.dataset.key.toLowerCase();
    setControl(control, lower[name] ?? keys.get(name).value);
  }
  // A type no radio button stands for (a refused link's) leaves the default type chosen.
  if (!form.querySelector('input[name="Type"]:checked')) setControl(form.querySelector('input[name="Type"]'), '1');
  const plates = lower.plates === '1';
  form.querySelector(`input[name="size-mode"][value="${plates ? 'plates' : 'pixels'}"]`).checked = true;
  showSizeMode();
  showType();
}

// The frame's room in device pixels: the core fits the painting into it. On a phone the
// frame takes the painting's height, at most a square that leaves room for the button.
function viewBox() {
  const frame = $('#frame');
  const ratio = window.devicePixelRatio || 1;
  const height = NarrowScreen.matches ? Math.min(frame.clientWidth, window.innerHeight - 160) : frame.clientHeight;
  return { width: Math.max(1, Math.floor(frame.clientWidth * ratio)), height: Math.max(1, Math.floor(height * ratio)) };
}

// Shows the core's view: a reduced view one device pixel a pixel, a small painting
// enlarged by the largest whole step that fits, its pixels kept sharp.
function draw(result) {
  const picture = result.view;
  const view = $('#view');
  view.width = picture.width;
  view.height = picture.height;
  view.getContext('2d').putImageData(picture, 0, 0);
  const box = viewBox();
  const step = Math.max(1, Math.floor(Math.min(box.width / picture.width, box.height / picture.height)));
  const ratio = window.devicePixelRatio || 1;
  view.style.width = `${(picture.width * step) / ratio}px`;
  view.style.height = `${(picture.height * step) / ratio}px`;
  view.dataset.step = String(step);
  editor?.showCursor();
}

function shareLink(values) {
  return `${location.origin}${location.pathname}?${queryOf(values)}`;
}

// The downloads work only with a painting on show and the link only with one a link
// paints; they say so otherwise.
function showAvailable() {
  for (const button of document.querySelectorAll('[data-format], [data-needs-painting]')) button.disabled = !size;
  $('#copy').disabled = !shown;
  $('#files-note').textContent = size ? '' : 'Nothing is painted yet.';
  if (!shown) say('#share-message', size ? 'A project opened from a file has no link.' : 'Nothing is painted yet, so there is no link.');
  else say('#share-message', '');
}

// A new painting on show: its size, no edits, the edit colours of its palette.
function showNewPainting(result) {
  draw(result);
  size = { width: result.width, height: result.height };
  editor.reset();
  editor.showColours([1, 2, 3, 4, 5].map((n) => $(`#colour-${n}`).value));
  $('#size').textContent = `(${result.width} × ${result.height} pixels)`;
}

// Paints `request.values` (seed included, or a link's query as a string) and shows the
// outcome; a refusal leaves the painting. A new painting is a history entry unless it
// comes from the history itself.
async function paintNow({ values, history: entry, remember }) {
  say('#status', 'Painting…');
  // Frame first, so its room is known for the very first painting.
  $('#frame').hidden = false;
  const result = await gridora.paint(values, viewBox());
  pageState.last = { status: result.status, message: result.message, seed: result.seed, width: result.width, height: result.height, ms: result.ms };
  pageState.paints += 1;
  if (result.status !== 'painted') {
    $('#frame').hidden = !size;
    say('#status', `Not painted: ${result.message}.`, true);
  } else {
    showNewPainting(result);
    const named = typeof values === 'string' ? valuesOf(values) : values;
    const unseeded = Object.fromEntries(Object.entries(named).filter(([key]) => key.trim().toLowerCase() !== 'seed'));
    shown = { seed: result.seed, ...unseeded };
    $('#seed').value = String(result.seed);
    $('#seed-field').value = String(result.seed);
    $('#view').setAttribute('aria-label', `The painting of seed ${result.seed}, ${result.width} × ${result.height} pixels`);
    const link = shareLink(shown);
    $('#share').value = link;
    if (entry === 'push') history.pushState({ query: queryOf(shown) }, '', link);
    else history.replaceState({ query: queryOf(shown) }, '', link);
    say('#status', `Painted in ${result.ms.toFixed(0)} ms.`);
    if (remember) strip?.added({ query: queryOf(shown), seed: result.seed, width: result.width, height: result.height, canvas: $('#view') });
    pageState.firstPaintMs ??= performance.now();   // since the page was asked for
  }
  showAvailable();
  document.documentElement.dataset.paints = String(pageState.paints);
  return result;
}

// One painting at a time; a request made meanwhile waits, and a newer one replaces it,
// so quick clicks never build a queue and the latest request is the one shown.
let painting = false;
let waiting = null;
async function paint(values, entry = 'push', remember = true) {
  pageState.requested = typeof values === 'string' ? null : values.seed;
  if (painting) {
    waiting = { values, history: entry, remember };
    return;
  }
  painting = true;
  $('#create').setAttribute('aria-busy', 'true');
  document.documentElement.dataset.busy = '1';
  try {
    await paintNow({ values, history: entry, remember });
    while (waiting) {
      const next = waiting;
      waiting = null;
      await paintNow(next);
    }
  } finally {
    painting = false;
    $('#create').removeAttribute('aria-busy');
    delete document.documentElement.dataset.busy;
  }
}

const FileTypes = { png: 'image/png', bmp: 'image/bmp', svg: 'image/svg+xml', project: 'application/xml', pdf: 'application/pdf',
  'plot-svg': 'image/svg+xml', 'webp-animation': 'image/webp', 'gif-animation': 'image/gif' };
const Extensions = { project: 'xml', 'plot-svg': 'plot.svg', 'webp-animation': 'webp', 'gif-animation': 'gif' };
// Where a dialog's download says why it was not written.
const Messages = { pdf: '#print-message', 'plot-svg': '#plot-message', 'webp-animation': '#animate-message',
  'gif-animation': '#animate-message' };

// Saves the painting on show, edits included, as a file of `format` (with the renderer's
// options of its dialog); false with the reason said when the core refuses.
async function download(format, options = []) {
  if (!size) return false;
  const bytes = await gridora.currentFile(format, options);
  if (bytes.status !== 'painted') {
    $(Messages[format] ?? '#files-note').textContent = `Not written: ${bytes.message}.`;
    return false;
  }
  const url = URL.createObjectURL(new Blob([bytes], { type: FileTypes[format] }));
  const link = document.createElement('a');
  link.href = url;
  link.download = `gridora-${bytes.seed}.${Extensions[format] ?? format}`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
  return true;
}

// Opens a project the desktop program or this page saved, edits and all; `name` is
// where it came from.
async function openProject(text, name) {
  const result = await gridora.openProject(text, viewBox());
  if (result.status !== 'painted') {
    $('#files-note').textContent = `${name} was not opened: ${result.message}.`;
    return;
  }
  showNewPainting(result);
  shown = null;
  $('#frame').hidden = false;
  $('#share').value = '';
  $('#seed').value = String(result.seed);
  say('#status', `Opened ${name}.`);
  showAvailable();
  document.documentElement.dataset.opened = String(Number(document.documentElement.dataset.opened ?? 0) + 1);
}

// Each control's short explanation: the hint beside it, or its group's.
function describeControls() {
  let next = 1;
  for (const control of keyed()) {
    if (control.hasAttribute('aria-describedby')) continue;
    let anchor = control.closest('label') ?? control;
    if (anchor.nextElementSibling?.tagName === 'OUTPUT') anchor = anchor.nextElementSibling;
    let hint = anchor.nextElementSibling;
    while (hint && !hint.classList.contains('hint') && !hint.matches('[data-key], label')) hint = hint.nextElementSibling;
    if (!hint?.classList.contains('hint')) hint = control.closest('div, fieldset').querySelector(':scope > .hint');
    if (!hint) continue;
    hint.id ||= `hint-${next++}`;
    control.setAttribute('aria-describedby', hint.id);
  }
}

function createPainting() {
  paint({ ...controlValues(), seed: newSeed() });
  // On a phone the painting is above the controls: show it.
  if (NarrowScreen.matches) $('#result').scrollIntoView({ block: 'start' });
}

function wire() {
  for (const control of keyed()) control.addEventListener('input', () => showOutput(control));
  for (const radio of form.querySelectorAll('input[name="Type"]')) radio.addEventListener('change', showType);
  for (const mode of form.querySelectorAll('input[name="size-mode"]'))
    mode.addEventListener('change', showSizeMode);
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    createPainting();
  });
  // Enter paints from any field, whatever its kind.
  form.addEventListener('keydown', (event) => {
    if (event.key !== 'Enter' || event.isComposing || !event.target.matches('input, select')) return;
    event.preventDefault();
    createPainting();
  });
  $('#seed-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const text = $('#seed-field').value.trim();
    if (!/^\d{1,10}$/.test(text) || Number(text) > 4294967295) {
      say('#seed-message', 'A seed is a whole number from 0 to 4294967295.', true);
      return;
    }
    say('#seed-message', '');
    paint({ ...controlValues(), seed: Number(text) });
  });
  for (const button of document.querySelectorAll('[data-format]'))
    button.addEventListener('click', () => download(button.dataset.format));
  wirePrint(download);
  wirePlot(download);
  wireAnimate(download);
  $('#open-project').addEventListener('change', (event) => {
    const [file] = event.target.files;
    if (file) file.text().then((text) => openProject(text, file.name));
    event.target.value = '';
  });
  $('#copy').addEventListener('click', async () => {
    if (!shown) return;
    $('#share').select();
    try {
      await navigator.clipboard.writeText($('#share').value);
      say('#share-message', 'Link copied.');
    } catch {
      say('#share-message', 'Select the link and copy it.');
    }
  });
  // Ctrl+S (Cmd+S) saves the painting on show as PNG.
  document.addEventListener('keydown', (event) => {
    if ((event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 's') {
      event.preventDefault();
      download('png');
    }
  });
  // Back and Forward show the painting of their entry again.
  window.addEventListener('popstate', (event) => {
    const query = event.state?.query ?? location.search.slice(1);
    applyValues(valuesOf(query));
    paint(query, 'replace', false);
  });
  // A resized window fits the painting on show again; nothing is painted anew.
  let resizing;
  window.addEventListener('resize', () => {
    clearTimeout(resizing);
    resizing = setTimeout(async () => {
      if (!size || painting) return;
      const result = await gridora.view(viewBox());
      if (result.status === 'painted') draw(result);
    }, 150);
  });
}

async function start() {
  const list = await gridora.keys();
  if (!Array.isArray(list)) {
    say('#status', 'The painting core could not start in this browser.', true);
    return;
  }
  keys = new Map(list.map((key) => [key.name.toLowerCase(), key]));
  for (const control of keyed()) {
    const key = keys.get(control.dataset.key.toLowerCase());
    if (control.tagName === 'SELECT') {
      key.choices.forEach((caption, index) => control.add(new Option(caption, String(index))));
    } else if (control.type === 'range' || control.type === 'number') {
      control.min = key.min;
      control.max = key.max;
    }
  }
  // On a phone the groups start folded, below the painting.
  if (NarrowScreen.matches) for (const group of form.querySelectorAll('details')) group.open = false;
  describeControls();
  editor = wireEditor({
    gridora,
    viewBox,
    draw,
    painted: () => size,
    // An edited painting is no longer the link's: the link still paints it unedited.
    edited: async (result) => {
      if (shown) say('#share-message', result.undo ? 'The link paints this painting without your edits: save the project to keep them.' : '');
      if (result.changed) strip?.edited(await gridora.currentFile('project'), $('#view'));
    },
  });
  // A painting of the strip comes back as it was: by its link, or edits and all.
  strip = await openStrip($('#strip'), (entry) => {
    if (entry.project) {
      openProject(entry.project, 'the recent painting');
    } else {
      applyValues(valuesOf(entry.query));
      paint(entry.query, 'push', false);
    }
  });
  window.gridoraStrip = strip;
  wire();
  // A link is painted as it stands, so the painting, or the refusal, is the renderer's.
  const query = location.search.slice(1);
  applyValues(valuesOf(query));
  await paint(query, 'replace');   // a link without a seed gets a new one
}

// Installable and usable offline: the service worker keeps the page and its core.
if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});

start();
