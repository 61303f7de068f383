// Paints the page's icons with its own core: one painting at 192 and 512 pixels.
//   node --no-experimental-fetch web/make-icons.mjs SITE_FOLDER
import { readFile, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { join, resolve } from 'node:path';

const site = resolve(process.argv[2]);
const createGridoraCore = createRequire(import.meta.url)(join(site, 'gridora-core.js'));
const core = await createGridoraCore({ wasmBinary: await readFile(join(site, 'gridora-core.wasm')) });
const paint = core.cwrap('gridora_paint', 'number', ['string']);
const file = core.cwrap('gridora_file', 'number', ['number']);
const fileData = core.cwrap('gridora_file_data', 'number', []);
for (const side of [192, 512]) {
  const pen = Math.round(side / 40);
  if (paint(`seed=31&Grid%20size=8&Iterations=3&Pen%20width=${pen}&Width=${side}&Height=${side}`) !== 0)
    throw new Error(`the ${side} px icon was not painted`);
  const size = file(0);
  await writeFile(join(site, `icon-${side}.png`), core.HEAPU8.slice(fileData(), fileData() + size));
}
