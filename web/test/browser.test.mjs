// The page in headless Chromium against the native renderer: for a table of paintings
// opened by address, the canvas pixels and the PNG, BMP and SVG bytes the page makes
// are the renderer's; refusals are the renderer's; the controls, the share link, the
// downloads and the fitted view behave. One browser serves the whole file.
import assert from 'node:assert/strict';
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import http from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { serve } from '../serve.mjs';
import { queryOf } from '../site/gridora.js';
import { bmpPixels, nativeFiles, openBrowser, openPage, runCli, sha256, siteFolder } from './harness.mjs';

const paintings = [
  { seed: 1 },
  { seed: 11, Type: 2, 'Pen width': 5, Width: 640, Height: 480 },
  { seed: 2, 'Pen width': 1, Width: 48, Height: 48 },
  { seed: 3, Type: 2, 'Pen width': 1, 'Grid size': 2, Width: 300, Height: 200 },
  { seed: 4294967295, 'Pen width': 40, Iterations: 7, Width: 2000, Height: 1500 },
  { seed: 7, Type: 2, 'Pen width': 40, Width: 1600, Height: 900, Automerge: 1 },
  { seed: 8, Automerge: 1, 'Remove edge': 0, 'Pen width': 12, Width: 800, Height: 600 },
  { seed: 9, Type: 2, 'Remove edge': 0, 'Cell size': 80, 'Minimum size': 1, Width: 1024, Height: 768 },
  { seed: 10, 'Colour 1': 'C00000', 'Colour 2': '102080', 'Colour 3': 'F0D000', 'Colour 4': 'FAFAF0',
    'Colour 5': '202020', 'Colour 6': '303030', Reds: 30, Blues: 0, Black: 25, Width: 500, Height: 700 },
  { seed: 12, Type: 2, 'Colour 6': '0000FF', Whites: 100, 'Ratio size': 40, Width: 4800, Height: 4800 },
  { seed: 13, 'Pen width': 1, Width: 4800, Height: 4800 },
  { seed: 14, plates: 1, Baseplate: 3, 'Hor plates': 2, 'Ver plates': 3 },
  { seed: 15, Type: 2, plates: 1, Baseplate: 6, 'Hor plates': 24, 'Ver plates': 16 },
];

let session;
before(async () => { session = await openBrowser(); });
after(async () => { await session?.close(); });

// The digests of what the page shows and makes for its painting.
async function pageDigests(page, values) {
  return page.evaluate(async (values) => {
    const hex = async (bytes) => [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))]
      .map((b) => b.toString(16).padStart(2, '0')).join('');
    const canvas = document.querySelector('#painting');
    const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const digests = { width: canvas.width, height: canvas.height, canvas: await hex(pixels) };
    for (const format of ['png', 'bmp', 'svg']) {
      const bytes = await window.gridora.file(values, format);
      digests[format] = bytes.status === 'painted' ? await hex(bytes) : bytes.message;
    }
    return digests;
  }, values);
}

describe('paintings opened by address are the renderer\'s, pixel and byte for byte', () => {
  for (const values of paintings) {
    test(queryOf(values), async () => {
      const page = await openPage(session, queryOf(values));
      try {
        const shown = await page.evaluate(() => window.gridoraPage.last);
        assert.equal(shown.status, 'painted');
        assert.equal(shown.seed, values.seed);
        const native = await nativeFiles(values);
        const { width, height, rgba } = bmpPixels(native.bmp);
        const digests = await pageDigests(page, values);
        assert.deepEqual(digests, {
          width, height, canvas: sha256(rgba), png: sha256(native.png), bmp: sha256(native.bmp), svg: sha256(native.svg),
        });
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });
  }
});

describe('refusals', () => {
  // Values no settings key takes: the page says why, as gridora-cli --link does.
  const refused = [
    { values: { seed: 1, 'Pen width': 41 }, status: 'invalid' },
    { values: { seed: 1, Type: 3 }, status: 'invalid' },
    { values: { seed: 1, Width: 4801 }, status: 'invalid' },
    { values: { seed: 1, 'Colour 1': 'red' }, status: 'invalid' },
    { values: { seed: 1, Nonsense: 1 }, status: 'invalid' },
    { values: { seed: 99999999999 }, status: 'invalid' },
    { values: { seed: 5, Type: 2, 'Pen width': 40, Width: 48, Height: 48 }, status: 'canvas-too-small' },
    { values: { seed: 5, Type: 2, 'Pen width': 30, 'Grid size': 32, Width: 100, Height: 4800 }, status: 'canvas-too-small' },
  ];
  for (const { values, status } of refused) {
    test(queryOf(values), async () => {
      const page = await openPage(session, queryOf(values));
      try {
        const shown = await page.evaluate(() => ({
          last: window.gridoraPage.last,
          text: document.querySelector('#status').textContent,
          share: document.querySelector('#share').value,
        }));
        assert.equal(shown.last.status, status);
        assert.ok(shown.text.includes(shown.last.message), shown.text);
        assert.equal(shown.share, '', 'nothing was painted, so there is nothing to share');
        const file = await page.evaluate(async (values) => {
          const bytes = await window.gridora.file(values, 'png');
          return { length: bytes.length, status: bytes.status, message: bytes.message };
        }, values);
        assert.deepEqual(file, { length: 0, status, message: shown.last.message });
        const cli = await runCli(['--link', `?${queryOf(values)}`, '--out', join(tmpdir(), 'gridora-refused.png')]);
        assert.equal(cli.status, status === 'invalid' ? 2 : 1);
        assert.ok(cli.stderr.includes(shown.last.message), `${cli.stderr} lacks ${shown.last.message}`);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });
  }

  test('a link\'s values are shown as text, never run as markup', async () => {
    const page = await openPage(session, 'seed=1&Colour%201=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E&%3Cscript%3Ealert(2)%3C%2Fscript%3E=1');
    try {
      const shown = await page.evaluate(() => ({
        status: window.gridoraPage.last.status,
        images: document.querySelectorAll('img').length,
        scripts: document.querySelectorAll('script').length,
        text: document.querySelector('#status').textContent,
      }));
      assert.equal(shown.status, 'invalid');
      assert.equal(shown.images, 0);
      assert.equal(shown.scripts, 1);
      assert.match(shown.text, /<img src=x onerror=alert\(1\)>/);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });

  test('a file in an unknown format is refused', async () => {
    const page = await openPage(session, 'seed=1&Width=64&Height=64');
    try {
      const bytes = await page.evaluate(async () => {
        const b = await window.gridora.file({ seed: 1 }, 'jpg');
        return { length: b.length, status: b.status, message: b.message };
      });
      assert.deepEqual(bytes, { length: 0, status: 'invalid', message: 'the format must be png, bmp or svg, not "jpg"' });
    } finally {
      await page.close();
    }
  });
});

describe('the page', () => {
  test('controls used by keyboard paint, and the share link paints the same again', async () => {
    const page = await openPage(session, 'seed=5&Width=320&Height=240');
    try {
      await page.focus('input[name="Type"][value="1"]');
      await page.keyboard.press('ArrowRight');                       // Type 2
      await page.focus('#pen-width');
      for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowRight');  // 4 -> 7
      await page.focus('#colour-6');
      await page.$eval('#colour-6', (input) => { input.value = '#102030'; input.dispatchEvent(new Event('input')); });
      await page.focus('#create');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.documentElement.dataset.paints === '2');
      const first = await page.evaluate(() => ({ share: document.querySelector('#share').value, location: location.href,
        seed: window.gridoraPage.last.seed }));
      assert.equal(first.share, first.location);
      const query = new URL(first.share).searchParams;
      assert.deepEqual([...query.keys()], ['seed', 'Type', 'Pen width', 'Colour 6', 'Width', 'Height']);
      assert.deepEqual([query.get('Type'), query.get('Pen width'), query.get('Colour 6')], ['2', '7', '102030']);
      assert.equal(query.get('seed'), String(first.seed));
      const canvas = () => page.evaluate(() => document.querySelector('#painting').toDataURL());
      const before = await canvas();

      // The seed field paints that seed's painting with the controls' values.
      await page.focus('#seed-field');
      await page.keyboard.type('77');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.documentElement.dataset.paints === '3');
      assert.equal(await page.$eval('#seed', (o) => o.value), '77');
      assert.match(await page.$eval('#share', (i) => i.value), /\?seed=77&Type=2&Pen%20width=7&Colour%206=102030&Width=320&Height=240$/);

      // Opening the first link again shows the first painting.
      const again = await openPage(session, first.share.split('?')[1]);
      assert.equal(await again.evaluate(() => document.querySelector('#painting').toDataURL()), before);
      assert.equal(await again.$eval('#pen-width', (i) => i.value), '7');
      assert.equal(await again.$eval('input[name="Type"]:checked', (i) => i.value), '2');
      await again.close();
    } finally {
      await page.close();
    }
  });

  test('a size in baseplates goes into the link as plates=1 and the plate keys', async () => {
    const page = await openPage(session, 'seed=5&Width=320&Height=240');
    try {
      await page.click('input[name="size-mode"][value="plates"]');
      await page.select('#baseplate', '1');                          // 32 x 32 studs
      await page.$eval('#hor-plates', (i) => { i.value = '3'; });
      await page.click('#create');
      await page.waitForFunction(() => document.documentElement.dataset.paints === '2');
      const shown = await page.evaluate(() => ({ share: document.querySelector('#share').value, ...window.gridoraPage.last }));
      assert.match(shown.share, /\?seed=\d+&Baseplate=1&Hor%20plates=3&plates=1$/);
      assert.deepEqual([shown.width, shown.height], [96, 16 * 32]);
    } finally {
      await page.close();
    }
  });

  test('the download buttons save the renderer\'s files', async () => {
    const folder = await mkdtemp(join(tmpdir(), 'gridora-downloads-'));
    const page = await openPage(session, 'seed=21&Type=2&Pen%20width=3&Width=400&Height=300');
    try {
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
      for (const format of ['png', 'svg', 'bmp']) await page.click(`[data-format="${format}"]`);
      const wanted = ['gridora-21.bmp', 'gridora-21.png', 'gridora-21.svg'];
      for (let waited = 0; waited < 100; ++waited) {
        if ((await readdir(folder)).sort().join() === wanted.join()) break;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      assert.deepEqual((await readdir(folder)).sort(), wanted);
      const native = await nativeFiles({ seed: 21, Type: 2, 'Pen width': 3, Width: 400, Height: 300 });
      for (const format of ['png', 'svg', 'bmp'])
        assert.ok((await readFile(join(folder, `gridora-21.${format}`))).equals(native[format]), format);
    } finally {
      await page.close();
      await rm(folder, { recursive: true, force: true });
    }
  });

  test('a large painting is fitted by area averaging with every line visible', async () => {
    const page = await openPage(session, 'seed=13&Pen%20width=1&Width=4800&Height=4800');
    try {
      const view = await page.evaluate(() => {
        const read = (selector) => {
          const c = document.querySelector(selector);
          return { w: c.width, h: c.height, d: c.getContext('2d').getImageData(0, 0, c.width, c.height).data };
        };
        const full = read('#painting'), fitted = read('#view');
        const mean = ({ d }) => { let s = 0; for (let i = 0; i < d.length; i += 4) s += d[i] + d[i + 1] + d[i + 2]; return s / (d.length / 4) / 3; };
        // Rows of the painting that are at least half line-black, and whether the view
        // row each falls in is darker than white somewhere.
        let lines = 0, hidden = 0;
        for (let y = 0; y < full.h; ++y) {
          let dark = 0;
          for (let x = 0; x < full.w; ++x) dark += full.d[(y * full.w + x) * 4] === 0 && full.d[(y * full.w + x) * 4 + 2] === 0;
          if (dark * 2 < full.w) continue;
          ++lines;
          const vy = Math.floor(y * fitted.h / full.h);
          let seen = false;
          for (let x = 0; x < fitted.w && !seen; ++x) seen = fitted.d[(vy * fitted.w + x) * 4] < 250;
          hidden += !seen;
        }
        return { full: [full.w, full.h], fitted: [fitted.w, fitted.h], meanFull: mean(full), meanFitted: mean(fitted), lines, hidden };
      });
      assert.deepEqual(view.full, [4800, 4800]);
      assert.ok(view.fitted[0] < 4800 && view.fitted[0] === view.fitted[1], `fitted ${view.fitted}`);
      assert.ok(Math.abs(view.meanFull - view.meanFitted) < 1, `means ${view.meanFull} and ${view.meanFitted}`);
      assert.ok(view.lines > 2, `only ${view.lines} long lines`);
      assert.equal(view.hidden, 0);
    } finally {
      await page.close();
    }
  });
});

describe('the server', () => {
  test('listens on 127.0.0.1 and serves only the files of its folder', async () => {
    const { server, url } = await serve(siteFolder, 0);
    try {
      assert.equal(server.address().address, '127.0.0.1');
      // Raw requests: a URL parser would remove the dot segments before they reach the server.
      const status = (path, init = {}) => new Promise((resolve, reject) => {
        const request = http.request(url, { method: init.method ?? 'GET', path: `/${path}` }, (response) => {
          response.resume();
          resolve(response.statusCode);
        });
        request.on('error', reject);
        request.end();
      });
      assert.equal(await status('index.html'), 200);
      assert.equal(await status('gridora-core.wasm'), 200);
      for (const path of ['../package.json', '%2e%2e/package.json', '..%2fpackage.json', '%2e%2e%2f%2e%2e%2fscripts/web.sh',
        'nothing.html', '%00index.html', '%zz'])
        assert.equal(await status(path), 404, path);
      assert.equal(await status('index.html', { method: 'POST' }), 405);
    } finally {
      server.close();
    }
  });
});
