// Runs the painting core (gridora-core.js and .wasm) off the page's thread. Requests are
// answered one at a time, in the order they come: {id, op, ...} -> {id, result}. The core
// keeps the last painting; the page receives only the view it shows, fitted by the core,
// and the full picture only when it asks for a file or for every pixel.
/* global createGridoraCore, importScripts */
importScripts('gridora-core.js');

const formats = { png: 0, bmp: 1, svg: 2 };
const tools = { recolour: 0, merge: 1, cut: 2 };
const statuses = ['painted', 'invalid', 'canvas-too-small'];

const ready = createGridoraCore().then((core) => ({
  core,
  paint: core.cwrap('gridora_paint', 'number', ['string']),
  width: core.cwrap('gridora_width', 'number', []),
  height: core.cwrap('gridora_height', 'number', []),
  seed: core.cwrap('gridora_seed', 'number', []),
  view: core.cwrap('gridora_view', 'number', ['number', 'number']),
  viewHeight: core.cwrap('gridora_view_height', 'number', []),
  viewData: core.cwrap('gridora_view_data', 'number', []),
  edit: core.cwrap('gridora_edit', 'number', ['number', 'number', 'number', 'number', 'number', 'number']),
  undoRedo: core.cwrap('gridora_undo_redo', 'number', ['number']),
  undoCount: core.cwrap('gridora_undo_count', 'number', []),
  redoCount: core.cwrap('gridora_redo_count', 'number', []),
  project: core.cwrap('gridora_project', 'number', []),
  openProject: core.cwrap('gridora_open_project', 'number', ['string']),
  printPdf: core.cwrap('gridora_print_pdf', 'number', ['string']),
  plotSvg: core.cwrap('gridora_plot_svg', 'number', ['string']),
  animate: core.cwrap('gridora_animate', 'number', ['string', 'string']),
  file: core.cwrap('gridora_file', 'number', ['number']),
  fileData: core.cwrap('gridora_file_data', 'number', []),
  textData: core.cwrap('gridora_text', 'number', []),
  textSize: core.cwrap('gridora_text_size', 'number', []),
  describeKeys: core.cwrap('gridora_describe_keys', 'number', []),
}));

// A copy of `length` bytes of the module's memory, to be handed over without another copy.
function copyOut(c, pointer, length) {
  return c.core.HEAPU8.slice(pointer, pointer + length);
}

// The core's last text, whole: a decoded link key may hold a null.
function text(c, pointer = c.textData()) {
  return new TextDecoder().decode(c.core.HEAPU8.subarray(pointer, pointer + c.textSize()));
}

// Paints the query; the outcome without pixels.
function paint(c, query) {
  const started = performance.now();
  const code = c.paint(query);
  const ms = performance.now() - started;
  const status = statuses[code] ?? 'invalid';
  if (status !== 'painted') return { status, message: text(c) };
  return { status, message: '', width: c.width(), height: c.height(), seed: c.seed() >>> 0, ms, memory: c.core.HEAPU8.length };
}

// The painting fitted into box.width x box.height pixels (never enlarged) as ImageData
// whose buffer is handed over; the whole painting without a box.
function view(c, box) {
  const width = c.view(box?.width ?? c.width(), box?.height ?? c.height());
  const height = c.viewHeight();
  const bytes = copyOut(c, c.viewData(), width * height * 4);
  return new ImageData(new Uint8ClampedArray(bytes.buffer), width, height);
}

// The last painting's outcome as paint() gives it, without a view.
function shown(c) {
  if (c.width() === 0) return { status: 'invalid', message: 'nothing is painted yet' };
  return { status: 'painted', message: '', width: c.width(), height: c.height(), seed: c.seed() >>> 0 };
}

// The outcome of an edit, an undo or a redo: whether it changed the painting, why not,
// how many steps can be undone and redone, and the view again when it changed.
function edited(c, changed, message, box) {
  const result = { ...shown(c), changed, message, undo: c.undoCount(), redo: c.redoCount() };
  if (!changed) return { result };
  result.view = view(c, box);
  return { result, transfer: [result.view.data.buffer] };
}

// A file of the last painting that `write` makes for the renderer's options (an array,
// passed one a line): the file's bytes, or the core's refusal word for word.
function optionsFile(c, write, options) {
  const result = shown(c);
  if (result.status !== 'painted') return { result };
  const size = write(options.join('\n'));
  if (size === 0) return { result: { status: 'invalid', message: text(c) } };
  result.bytes = copyOut(c, c.fileData(), size);
  return { result, transfer: [result.bytes.buffer] };
}

const handlers = {
  keys(c) {
    return { result: { keys: JSON.parse(text(c, c.describeKeys())) } };
  },
  paint(c, { query, view: box }) {
    const result = paint(c, query);
    if (result.status !== 'painted') return { result };
    result.view = view(c, box);
    return { result, transfer: [result.view.data.buffer] };
  },
  // The last painting again, fitted into another box (a resized window) or whole.
  view(c, { view: box }) {
    const result = shown(c);
    if (result.status !== 'painted') return { result };
    result.view = view(c, box);
    return { result, transfer: [result.view.data.buffer] };
  },
  // A file of the painting of `query`, or of the last painting, edits included, without one.
  file(c, { query, format }) {
    if (!(format in formats))
      return { result: { status: 'invalid', message: `the format must be png, bmp or svg, not "${format}"` } };
    const result = query === undefined ? shown(c) : paint(c, query);
    if (result.status !== 'painted') return { result };
    const size = c.file(formats[format]);
    result.bytes = copyOut(c, c.fileData(), size);
    return { result, transfer: [result.bytes.buffer] };
  },
  // An edit of the last painting at painting pixels, then its view in `box`.
  edit(c, { tool, x, y, x2 = x, y2 = y, option = 0, view: box }) {
    if (!(tool in tools)) return { result: { status: 'invalid', message: `no edit tool "${tool}"` } };
    const code = c.edit(tools[tool], x, y, x2, y2, option);
    return edited(c, code === 0, code === 0 ? '' : text(c), box);
  },
  undo(c, { view: box }) {
    return edited(c, c.undoRedo(-1) === 1, '', box);
  },
  redo(c, { view: box }) {
    return edited(c, c.undoRedo(1) === 1, '', box);
  },
  // The project XML of the last painting, edits included.
  project(c) {
    const result = shown(c);
    if (result.status !== 'painted') return { result };
    const size = c.project();   // before its address: writing it may move the text
    result.bytes = copyOut(c, c.fileData(), size);
    return { result, transfer: [result.bytes.buffer] };
  },
  openProject(c, { text: xml, view: box }) {
    if (c.openProject(xml) !== 0) return { result: { status: 'invalid', message: text(c) } };
    const result = { ...shown(c), view: view(c, box) };
    return { result, transfer: [result.view.data.buffer] };
  },
  // The printed PDF of the last painting for the renderer's print options (an array).
  printPdf(c, { options }) {
    return optionsFile(c, c.printPdf, options);
  },
  // The plotter SVG of the last painting for the renderer's plotter options (an array).
  plotSvg(c, { options }) {
    return optionsFile(c, c.plotSvg, options);
  },
  // The last painting building itself up as an animated "webp" or "gif" for the
  // renderer's animation options (an array).
  animate(c, { format, options }) {
    return optionsFile(c, (lines) => c.animate(String(format), lines), options);
  },
};

self.onmessage = async ({ data }) => {
  let reply;
  try {
    const c = await ready;
    const handler = handlers[data.op];
    reply = handler ? handler(c, data) : { result: { status: 'invalid', message: `no operation "${data.op}"` } };
  } catch (error) {
    reply = { result: { status: 'failed', message: String(error && error.message || error) } };
  }
  self.postMessage({ id: data.id, result: reply.result }, reply.transfer ?? []);
};
