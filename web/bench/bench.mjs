// The page's speed against the native renderer, in one run:
// - click to painting shown at 4800 x 4800: "Create painting" clicked until the fitted
//   painting is on the screen (the frame after it is drawn), beside the whole process of
//   `gridora-cli --link LINK --out painting.bmp` for the same painting;
// - the longest gap between two frames on the page's thread while painting (a
//   requestAnimationFrame probe);
// - the tab's memory (the resident size of its renderer process) after 50 such paintings;
// - per painting the median time of the core's paint call in the page's worker and
//   natively (the same entry point, built by tools/ as gridora-paint-timing);
// - the module's size gzipped and the time from opening the page to its first painting.
//   node web/bench/bench.mjs SITE_FOLDER TIMING_PROGRAM [CLI_PROGRAM]
import { execFile } from 'node:child_process';
import { readFile, readdir, rm, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { gzipSync } from 'node:zlib';

import { queryOf } from '../site/gridora.js';
import { cliProgram, openBrowser, openPage, siteFolder } from '../test/harness.mjs';

const run = promisify(execFile);
const runs = 11;
const paintings = [
  { seed: 1, Width: 1200, Height: 800 },
  { seed: 2, Type: 2, Width: 1200, Height: 800 },
  { seed: 3, 'Pen width': 1, Iterations: 7, Width: 4800, Height: 4800 },
  { seed: 4, Type: 2, 'Pen width': 2, 'Grid size': 2, Width: 4800, Height: 4800 },
];
const large = [
  { 'Pen width': 1, Iterations: 7, Width: 4800, Height: 4800 },
  { Type: 2, 'Pen width': 2, 'Grid size': 2, Width: 4800, Height: 4800 },
];
const clicks = 7;
const memoryPaintings = 50;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const ms = (value) => value.toFixed(0);

const [site = siteFolder, timing = 'build/gridora-paint-timing', cli = cliProgram] = process.argv.slice(2);

// The native median of one painting, measured right beside the page's, so both see the
// same load on the machine.
async function nativeMs(values) {
  const { stdout } = await run(timing, [String(runs), queryOf(values)]);
  return Number(stdout.trim().split('\t')[1]);
}

// The whole renderer process writing the painting of `link` as BMP, in ms.
async function cliMs(link, folder) {
  const started = performance.now();
  await run(cli, ['--link', link, '--out', join(folder, 'painting.bmp')], { maxBuffer: 1 << 20 });
  return performance.now() - started;
}

// Clicks "Create painting" once and waits for the painting on the screen; the time and
// the longest frame gap meanwhile, and the share link of what was painted.
async function clickToShown(page) {
  return page.evaluate(async () => {
    const html = document.documentElement;
    const before = Number(html.dataset.paints);
    let last = performance.now(), longest = 0, probing = true;
    const probe = (now) => {
      longest = Math.max(longest, now - last);
      last = now;
      if (probing) requestAnimationFrame(probe);
    };
    requestAnimationFrame(probe);
    await new Promise((resolve) => requestAnimationFrame(resolve));
    last = performance.now();
    const started = performance.now();
    document.querySelector('#create').click();
    while (Number(html.dataset.paints) === before) await new Promise((resolve) => setTimeout(resolve, 1));
    await new Promise((resolve) => requestAnimationFrame(() => resolve()));   // the frame that shows it
    const shown = performance.now() - started;
    probing = false;
    return { shown, gap: longest, link: document.querySelector('#share').value };
  });
}

// The resident memory of the largest renderer process of the browser with the profile
// folder `profile`: the tab's.
async function tabMemoryMb(profile) {
  let largest = 0;
  for (const pid of await readdir('/proc')) {
    if (!/^\d+$/.test(pid)) continue;
    try {
      const cmdline = await readFile(`/proc/${pid}/cmdline`, 'utf8');
      if (!cmdline.includes('--type=renderer') || !cmdline.includes(profile)) continue;
      const rss = (await readFile(`/proc/${pid}/status`, 'utf8')).match(/VmRSS:\s+(\d+)/);
      largest = Math.max(largest, Number(rss[1]) / 1024);
    } catch {
      // a process that ended meanwhile
    }
  }
  return largest;
}

const session = await openBrowser();
const folder = await mkdtemp(join(tmpdir(), 'gridora-bench-'));
try {
  console.log('Click to painting shown, 4800 x 4800 (median of 7 clicks after one), beside gridora-cli writing it as BMP:\n');
  console.log('| Painting | Page: click to shown ms | gridora-cli to BMP ms | Longest frame gap ms |');
  console.log('|---|---|---|---|');
  for (const values of large) {
    const page = await openPage(session, queryOf({ seed: 1, ...values }));
    await clickToShown(page);   // warm-up: the module's memory grows once
    const shown = [], native = [], gaps = [];
    for (let i = 0; i < clicks; ++i) {
      const click = await clickToShown(page);
      shown.push(click.shown);
      gaps.push(click.gap);
      native.push(await cliMs(click.link, folder));
    }
    console.log(`| \`${queryOf(values)}\` | ${ms(median(shown))} | ${ms(median(native))} | ${ms(Math.max(...gaps))} (median ${ms(median(gaps))}) |`);
    await page.close();
  }

  // The memory in a browser of its own, so no earlier page's memory counts.
  const fresh = await openBrowser();
  try {
    // For comparison: the same tab with a small painting, the browser's own share.
    const small = await openPage(fresh, 'seed=1&Width=320&Height=240');
    const baseline = await tabMemoryMb(fresh.profile);
    await small.close();
    console.log(`\nThe tab with a 320 x 240 painting: ${ms(baseline)} MB resident`);
    const page = await openPage(fresh, queryOf({ seed: 1, ...large[0] }));
    const first = await tabMemoryMb(fresh.profile);
    for (let i = 0; i < memoryPaintings; ++i) await clickToShown(page);
    const after = await tabMemoryMb(fresh.profile);
    const module = await page.evaluate(async (values) => (await window.gridora.paint(values, { width: 1, height: 1 })).memory, large[0]);
    await (await page.createCDPSession()).send('HeapProfiler.collectGarbage');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    console.log(`The tab (its renderer process, resident): ${ms(first)} MB after the first painting at 4800 x 4800, ` +
      `${ms(after)} MB after ${memoryPaintings} more, ${ms(await tabMemoryMb(fresh.profile))} MB after a garbage collection; ` +
      `the module's memory ${ms(module / 1048576)} MB`);
  } finally {
    await fresh.close();
  }

  const timed = await openPage(session, 'seed=1');
  console.log('\nThe core\'s paint call alone (median of 11 after a warm-up):\n');
  console.log('| Painting | Page (worker) ms | Native ms | Ratio |');
  console.log('|---|---|---|---|');
  for (const values of paintings) {
    const times = await timed.evaluate(async (values, runs) => {
      await window.gridora.paint(values);   // warm-up: the module's memory grows once
      const ms = [];
      for (let i = 0; i < runs; ++i) ms.push((await window.gridora.paint(values, { width: 1, height: 1 })).ms);
      return ms;
    }, values, runs);
    const web = median(times), floor = Math.min(await nativeMs(values), await nativeMs(values));
    console.log(`| \`${queryOf(values)}\` | ${web.toFixed(1)} | ${floor.toFixed(1)} | ${(web / floor).toFixed(2)} |`);
  }
  await timed.close();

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
  await rm(folder, { recursive: true, force: true });
}
