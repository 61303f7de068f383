// The page: its controls are settings keys; a painting is the core's answer to the values
// that differ from the defaults plus a seed, and the share link is exactly that query.
import { Gridora, newSeed, queryOf, valuesOf } from './gridora.js';

const gridora = new Gridora();
window.gridora = gridora;
// What tests and benchmarks read: the last outcome and the time to the first painting.
const pageState = { paints: 0, last: null, firstPaintMs: null };
window.gridoraPage = pageState;

const $ = (selector) => document.querySelector(selector);
const form = $('#controls');
const statusLine = $('#status');
const keyed = () => [...form.querySelectorAll('[data-key]')];
const PlateKeys = ['baseplate', 'hor plates', 'ver plates'];
const SizeKeys = ['width', 'height'];
let keys = new Map();   // lower-case name -> {name, form, min, max, value}
let shown = null;       // the values and seed of the painting on show

function say(text, failed = false) {
  statusLine.textContent = text;
  statusLine.classList.toggle('failed', failed);
}

function platesMode() {
  return form.querySelector('input[name="size-mode"]:checked').value === 'plates';
}

function showSizeMode() {
  form.querySelector('.pixels').hidden = platesMode();
  form.querySelector('.plates').hidden = !platesMode();
}

// The key's text in a control, in the form the settings file writes it.
function controlText(control) {
  if (control.type === 'color') return control.value.slice(1).toUpperCase();
  if (control.type === 'checkbox') return control.checked ? '1' : '0';
  return control.value.trim();
}

function setControl(control, text) {
  if (control.type === 'radio') control.checked = control.value === text;
  else if (control.type === 'checkbox') control.checked = text !== '0';
  else if (control.type === 'color') control.value = /^[0-9a-f]{6}$/i.test(text) ? `#${text.toLowerCase()}` : control.value;
  else control.value = text;
  control.nextElementSibling?.tagName === 'OUTPUT' && (control.nextElementSibling.value = control.value);
}

// Whether two texts of a key are the same value ("$10" and "16", "ff0000" and "FF0000").
function sameValue(key, a, b) {
  if (key.form === 'colour' || key.form === 'choice') return a.toUpperCase() === b.toUpperCase();
  return Number(a) === Number(b);
}

// The values the controls hold that differ from the defaults, with plates=1 for a size
// by baseplates.
function controlValues() {
  const values = {};
  const plates = platesMode();
  for (const control of keyed()) {
    if (control.type === 'radio' && !control.checked) continue;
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
  const plates = lower.plates === '1';
  form.querySelector(`input[name="size-mode"][value="${plates ? 'plates' : 'pixels'}"]`).checked = true;
  showSizeMode();
}

function viewBox() {
  const frame = $('#frame');
  const ratio = window.devicePixelRatio || 1;
  return { width: Math.max(1, Math.floor(frame.clientWidth * ratio)), height: Math.max(1, Math.floor(frame.clientHeight * ratio)) };
}

function draw(result) {
  const full = $('#painting');
  full.width = result.width;
  full.height = result.height;
  full.getContext('2d').putImageData(result.image, 0, 0);
  const picture = result.view ?? result.image;
  const view = $('#view');
  view.width = picture.width;
  view.height = picture.height;
  view.getContext('2d').putImageData(picture, 0, 0);
  const ratio = window.devicePixelRatio || 1;
  view.style.width = `${picture.width / ratio}px`;
  view.style.height = `${picture.height / ratio}px`;
}

function shareLink(values) {
  return `${location.origin}${location.pathname}?${queryOf(values)}`;
}

// Paints `values` (seed included) and shows the outcome; a refusal leaves the painting.
async function paint(values) {
  say('Painting…');
  const result = await gridora.paint(values, viewBox());
  pageState.last = { status: result.status, message: result.message, seed: result.seed, width: result.width, height: result.height, ms: result.ms };
  pageState.paints += 1;
  if (result.status !== 'painted') {
    say(`Not painted: ${result.message}.`, true);
  } else {
    draw(result);
    shown = { ...values, seed: result.seed };
    $('#seed').value = String(result.seed);
    $('#size').textContent = `(${result.width} × ${result.height} pixels)`;
    $('#view').setAttribute('aria-label', `The painting of seed ${result.seed}, ${result.width} × ${result.height} pixels`);
    const link = shareLink(shown);
    $('#share').value = link;
    history.replaceState(null, '', link);
    say(`Painted in ${result.ms.toFixed(0)} ms.`);
    pageState.firstPaintMs ??= performance.now();   // since the page was asked for
  }
  document.documentElement.dataset.paints = String(pageState.paints);
  return result;
}

async function download(format) {
  if (!shown) return;
  const bytes = await gridora.file(shown, format);
  if (bytes.status !== 'painted') {
    say(`Not written: ${bytes.message}.`, true);
    return;
  }
  const types = { png: 'image/png', bmp: 'image/bmp', svg: 'image/svg+xml' };
  const url = URL.createObjectURL(new Blob([bytes], { type: types[format] }));
  const link = document.createElement('a');
  link.href = url;
  link.download = `gridora-${bytes.seed}.${format}`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(url), 10000);
}

function wire() {
  for (const control of keyed())
    control.addEventListener('input', () => setControl(control, control.value));
  for (const mode of form.querySelectorAll('input[name="size-mode"]'))
    mode.addEventListener('change', showSizeMode);
  $('#create').addEventListener('click', () => paint({ ...controlValues(), seed: newSeed() }));
  form.addEventListener('submit', (event) => event.preventDefault());
  $('#seed-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const text = $('#seed-field').value.trim();
    if (!/^\d{1,10}$/.test(text) || Number(text) > 4294967295) {
      say('A seed is a whole number from 0 to 4294967295.', true);
      return;
    }
    paint({ ...controlValues(), seed: Number(text) });
  });
  for (const button of document.querySelectorAll('[data-format]'))
    button.addEventListener('click', () => download(button.dataset.format));
  $('#copy').addEventListener('click', async () => {
    $('#share').select();
    try {
      await navigator.clipboard.writeText($('#share').value);
      say('Link copied.');
    } catch {
      say('Select the link and copy it.');
    }
  });
  let resizing;
  window.addEventListener('resize', () => {
    clearTimeout(resizing);
    resizing = setTimeout(() => shown && paint(shown), 250);
  });
}

async function start() {
  const list = await gridora.keys();
  if (!Array.isArray(list)) {
    say('The painting core could not start in this browser.', true);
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
  wire();
  // A link's own values are painted as they stand, so the painting is the linked one.
  const linked = valuesOf(location.search);
  applyValues(linked);
  await paint(linked);   // a link without a seed gets a new one
}

start();
