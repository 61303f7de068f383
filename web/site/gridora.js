// The painting core for pages and scripts: the same paintings as gridora-cli, painted in a
// Worker. Values are settings keys as gridora-cli --set takes them ("Type", "Pen width",
// "Reds", "Colour 1", "Width", "Height", ...) plus `seed` and `plates` (1: the size from
// "Baseplate", "Hor plates" and "Ver plates", as gridora-cli --plates). A refusal comes
// back as a status with a message; nothing here throws into the page.

// The query of a share link for `values`: the seed first, then the keys in their order.
// A value of true or false is written as 1 or 0; null and undefined leave the key out.
export function queryOf(values) {
  const params = new URLSearchParams();
  const entries = Object.entries(values ?? {}).filter(([, v]) => v !== undefined && v !== null);
  const isSeed = (key) => key.trim().toLowerCase() === 'seed';
  entries.sort(([a], [b]) => isSeed(b) - isSeed(a));
  for (const [key, value] of entries)
    params.append(key, typeof value === 'boolean' ? (value ? '1' : '0') : String(value));
  // %20 rather than "+" for a space: the form the settings keys are shown in.
  return params.toString().replace(/\+/g, '%20');
}

// The values a share link's query holds, as text.
export function valuesOf(query) {
  const values = {};
  for (const [key, value] of new URLSearchParams(query)) values[key] = value;
  return values;
}

// A seed for a new painting: any of the generator's 2^32 states.
export function newSeed() {
  return crypto.getRandomValues(new Uint32Array(1))[0];
}

// `values` with a new seed when they name none (in any case).
function seeded(values) {
  const named = Object.keys(values ?? {}).some((key) => key.trim().toLowerCase() === 'seed');
  return named ? values : { ...values, seed: newSeed() };
}

export class Gridora {
  constructor(workerUrl = new URL('gridora-worker.js', import.meta.url)) {
    this.worker = new Worker(workerUrl);
    this.pending = new Map();
    this.nextId = 1;
    this.worker.onmessage = ({ data }) => {
      this.pending.get(data.id)?.(data.result);
      this.pending.delete(data.id);
    };
    this.worker.onerror = (event) => {
      const message = `the painting core could not start: ${event.message || 'no reason given'}`;
      for (const resolve of this.pending.values()) resolve({ status: 'failed', message });
      this.pending.clear();
    };
  }

  request(message, transfer = []) {
    return new Promise((resolve) => {
      const id = this.nextId++;
      this.pending.set(id, resolve);
      this.worker.postMessage({ id, ...message }, transfer);
    });
  }

  // The settings keys: [{name, form, min, max, value}] with the delivered defaults as text.
  async keys() {
    this.keyList ??= this.request({ op: 'keys' }).then((r) => r.keys);
    return this.keyList;
  }

  // Paints `values` (a new seed when it has none), or a share link's query as it stands
  // when `values` is a string: {status, message, width, height, seed, view: ImageData,
  // ms, memory: the module's memory in bytes}; status "painted", "invalid" (a key or value the core refuses) or
  // "canvas-too-small" (a Type 2 canvas with no room for two columns and two rows). The
  // view is the painting fitted into `box` ({width, height} in pixels) by area
  // averaging, never enlarged; without a box it is the whole painting.
  async paint(values = {}, box = undefined) {
    const query = typeof values === 'string' ? values : queryOf(seeded(values));
    return this.request({ op: 'paint', query, view: box });
  }

  // The last painting again as paint() gives it, fitted into another `box` or whole.
  async view(box = undefined) {
    return this.request({ op: 'view', view: box });
  }

  // Edits the last painting at painting pixel (x, y): tool "recolour" (option: colour 1
  // red .. 5 black), "merge" (with the area at x2, y2) or "cut" (option 1: down, else
  // across). {status, changed, message, undo, redo, view}: `message` says why nothing
  // changed, `undo` and `redo` count the steps; the view as paint() gives it.
  async edit(tool, x, y, { x2 = x, y2 = y, option = 0 } = {}, box = undefined) {
    return this.request({ op: 'edit', tool, x, y, x2, y2, option, view: box });
  }

  async undo(box = undefined) {
    return this.request({ op: 'undo', view: box });
  }

  async redo(box = undefined) {
    return this.request({ op: 'redo', view: box });
  }

  // The last painting, edits included, as a file of `format` ("png", "bmp" or "svg"),
  // "project" (the desktop program's project XML), "pdf", "plot-svg", "webp-animation" or
  // "gif-animation" with `options`, the renderer's print, plotter or animation options as
  // an array (["--paper", "A4", "--dpi", "300"]): a Uint8Array as file() gives it.
  async currentFile(format = 'png', options = []) {
    const withOptions = {
      pdf: { op: 'printPdf' }, 'plot-svg': { op: 'plotSvg' },
      'webp-animation': { op: 'animate', format: 'webp' }, 'gif-animation': { op: 'animate', format: 'gif' },
    };
    const op = format === 'project' ? { op: 'project' } : format in withOptions ? { ...withOptions[format], options }
      : { op: 'file', format: String(format).toLowerCase() };
    const result = await this.request(op);
    const bytes = result.bytes ?? new Uint8Array(0);
    return Object.assign(bytes, { status: result.status, message: result.message, seed: result.seed });
  }

  // Opens a project's XML text as the painting: the outcome as paint() gives it.
  async openProject(text, box = undefined) {
    return this.request({ op: 'openProject', text, view: box });
  }

  // The painting of `values` (or a link's query, as paint() takes it) as a file of `format` ("png", "bmp" or "svg"): a Uint8Array
  // of its bytes, with `status` "painted" and `seed`; on a refusal an empty one with the
  // `status` and `message` of paint().
  async file(values = {}, format = 'png') {
    const query = typeof values === 'string' ? values : queryOf(seeded(values));
    const result = await this.request({ op: 'file', query, format: String(format).toLowerCase() });
    const bytes = result.bytes ?? new Uint8Array(0);
    bytes.status = result.status;
    bytes.message = result.message;
    bytes.seed = result.seed;
    return bytes;
  }
}
