// Runs the painting core (gridora-core.js and .wasm) off the page's thread. Requests are
// answered one at a time, in the order they come: {id, op, ...} -> {id, result}.
/* global createGridoraCore, importScripts */
importScripts('gridora-core.js');

const formats = { png: 0, bmp: 1, svg: 2 };
const statuses = ['painted', 'invalid', 'canvas-too-small'];

const ready = createGridoraCore().then((core) => ({
  core,
  paint: core.cwrap('gridora_paint', 'number', ['string']),
  width: core.cwrap('gridora_width', 'number', []),
  height: core.cwrap('gridora_height', 'number', []),
  seed: core.cwrap('gridora_seed', 'number', []),
  pixels: core.cwrap('gridora_pixels', 'number', []),
  file: core.cwrap('gridora_file', 'number', ['number']),
  fileData: core.cwrap('gridora_file_data', 'number', []),
  text: core.cwrap('gridora_text', 'string', []),
  describeKeys: core.cwrap('gridora_describe_keys', 'string', []),
}));

// Paints the query; the outcome without pixels.
function paint(c, query) {
  const started = performance.now();
  const code = c.paint(query);
  const ms = performance.now() - started;
  const status = statuses[code] ?? 'invalid';
  if (status !== 'painted') return { status, message: c.text() };
  return { status, message: '', width: c.width(), height: c.height(), seed: c.seed() >>> 0, ms };
}

// A copy of `length` bytes of the module's memory, to be handed over without another copy.
function copyOut(c, pointer, length) {
  return c.core.HEAPU8.slice(pointer, pointer + length);
}

// The mean of every source pixel a view pixel covers, weighted by how much of it is
// covered: a one-pixel line stays visible at any reduction, as a lighter line.
function areaAverage(source, width, height, viewWidth, viewHeight) {
  const view = new Uint8ClampedArray(viewWidth * viewHeight * 4);
  const sx = width / viewWidth, sy = height / viewHeight;
  const sums = new Float64Array(viewWidth * 3);
  const spans = [];   // per view column: the source columns it covers and their weights
  for (let vx = 0; vx < viewWidth; ++vx) {
    const x0 = vx * sx, x1 = x0 + sx;
    const cols = [];
    for (let x = Math.floor(x0); x < Math.min(width, Math.ceil(x1)); ++x)
      cols.push(x, Math.min(x + 1, x1) - Math.max(x, x0));
    spans.push(cols);
  }
  for (let vy = 0; vy < viewHeight; ++vy) {
    const y0 = vy * sy, y1 = y0 + sy;
    sums.fill(0);
    for (let y = Math.floor(y0); y < Math.min(height, Math.ceil(y1)); ++y) {
      const wy = Math.min(y + 1, y1) - Math.max(y, y0);
      const row = y * width * 4;
      for (let vx = 0; vx < viewWidth; ++vx) {
        const cols = spans[vx];
        let r = 0, g = 0, b = 0;
        for (let i = 0; i < cols.length; i += 2) {
          const at = row + cols[i] * 4, w = cols[i + 1];
          r += source[at] * w; g += source[at + 1] * w; b += source[at + 2] * w;
        }
        sums[vx * 3] += r * wy; sums[vx * 3 + 1] += g * wy; sums[vx * 3 + 2] += b * wy;
      }
    }
    const area = sx * sy;
    for (let vx = 0; vx < viewWidth; ++vx) {
      const at = (vy * viewWidth + vx) * 4;
      view[at] = Math.round(sums[vx * 3] / area);
      view[at + 1] = Math.round(sums[vx * 3 + 1] / area);
      view[at + 2] = Math.round(sums[vx * 3 + 2] / area);
      view[at + 3] = 255;
    }
  }
  return view;
}

const handlers = {
  keys(c) {
    return { result: { keys: JSON.parse(c.describeKeys()) } };
  },
  paint(c, { query, view }) {
    const result = paint(c, query);
    if (result.status !== 'painted') return { result };
    const pixels = copyOut(c, c.pixels(), result.width * result.height * 4);
    const transfer = [pixels.buffer];
    result.image = new ImageData(new Uint8ClampedArray(pixels.buffer), result.width, result.height);
    // The view: the painting fitted into view.width x view.height device pixels.
    if (view && (result.width > view.width || result.height > view.height)) {
      const scale = Math.min(view.width / result.width, view.height / result.height);
      const w = Math.max(1, Math.round(result.width * scale)), h = Math.max(1, Math.round(result.height * scale));
      const reduced = areaAverage(pixels, result.width, result.height, w, h);
      result.view = new ImageData(reduced, w, h);
      transfer.push(reduced.buffer);
    }
    return { result, transfer };
  },
  file(c, { query, format }) {
    if (!(format in formats))
      return { result: { status: 'invalid', message: `the format must be png, bmp or svg, not "${format}"` } };
    const result = paint(c, query);
    if (result.status !== 'painted') return { result };
    const size = c.file(formats[format]);
    result.bytes = copyOut(c, c.fileData(), size);
    return { result, transfer: [result.bytes.buffer] };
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
