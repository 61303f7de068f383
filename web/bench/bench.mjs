// The page's speed against the native core, in one run: for each painting the median
// time of the core's paint call in the page's worker and natively (the same entry point,
// built by tools/ as gridora-paint-timing), their ratio, the module's size gzipped and the
// time from opening the page to its first painting.
//   node web/bench/bench.mjs SITE_FOLDER TIMING_PROGRAM
import { execFile } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';

import { queryOf } from '../site/gridora.js';
import { openBrowser, openPage, siteFolder } from '../test/harness.mjs';

const runs = 11;
const paintings = [
  { seed: 1, Width: 1200, Height: 800 },
  { seed: 2, Type: 2, Width: 1200, Height: 800 },
  { seed: 3, 'Pen width': 1, Iterations: 7, Width: 4800, Height: 4800 },
  { seed: 4, Type: 2, 'Pen width': 2, 'Grid size': 2, Width: 4800, Height: 4800 },
];

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const [site = siteFolder, timing = 'build/gridora-paint-timing'] = process.argv.slice(2);
// The native median of one painting, measured right beside the page's, so both see the
// same load on the machine.
async function nativeMs(values) {
  const { stdout } = await promisify(execFile)(timing, [String(runs), queryOf(values)]);
  return Number(stdout.trim().split('\t')[1]);
}

const session = await openBrowser();
try {
  const page = await openPage(session, 'seed=1');
  console.log('| Painting | Page (worker) ms | Native ms | Ratio |');
  console.log('|---|---|---|---|');
  for (const values of paintings) {
    const times = await page.evaluate(async (values, runs) => {
      await window.gridora.paint(values);   // warm-up: the module's memory grows once
      const ms = [];
      for (let i = 0; i < runs; ++i) ms.push((await window.gridora.paint(values)).ms);
      return ms;
    }, values, runs);
    const web = median(times), floor = Math.min(await nativeMs(values), await nativeMs(values));
    console.log(`| \`${queryOf(values)}\` | ${web.toFixed(1)} | ${floor.toFixed(1)} | ${(web / floor).toFixed(2)} |`);
  }
  await page.close();

  const firstPaint = [];
  for (let i = 0; i < 5; ++i) {
    const fresh = await openPage(session, 'seed=1');
    firstPaint.push(await fresh.evaluate(() => window.gridoraPage.firstPaintMs));
    await fresh.close();
  }
  const sizes = {};
  for (const file of ['gridora-core.wasm', 'gridora-core.js', 'gridora-worker.js', 'gridora.js', 'page.js', 'index.html', 'style.css'])
    sizes[file] = gzipSync(await readFile(join(site, file)), { level: 9 }).length;
  const module = sizes['gridora-core.wasm'] + sizes['gridora-core.js'];
  const page_ = Object.values(sizes).reduce((a, b) => a + b, 0);
  console.log(`\nModule gzipped: ${(module / 1024).toFixed(1)} KB (wasm ${(sizes['gridora-core.wasm'] / 1024).toFixed(1)} KB + loader ${(sizes['gridora-core.js'] / 1024).toFixed(1)} KB); the whole page ${(page_ / 1024).toFixed(1)} KB`);
  console.log(`Opening the page to its first painting (1200 x 800, served locally): median ${median(firstPaint).toFixed(0)} ms of ${firstPaint.map((ms) => ms.toFixed(0)).join(', ')}`);
} finally {
  await session.close();
}
