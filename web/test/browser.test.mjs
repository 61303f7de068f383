// The page in headless Chromium against the native renderer: for a table of paintings
// opened by address, the pixels and the PNG, BMP and SVG bytes the page makes are the
// renderer's; refusals are the renderer's, word for word; the controls, the share link,
// the downloads, the history and the fitted view behave, on a desktop window and on a
// phone with touch. One browser serves the whole file.
import assert from 'node:assert/strict';
import { mkdir, mkdtemp, readdir, readFile, rm, utimes, writeFile } from 'node:fs/promises';
import http from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliDecompressSync, gunzipSync, gzipSync } from 'node:zlib';
import { after, before, describe, test } from 'node:test';

import { serve } from '../serve.mjs';
import { queryOf } from '../site/gridora.js';
import { Phone, bmpPixels, nativeFiles, openBrowser, openPage, runCli, sha256, siteFolder } from './harness.mjs';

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
    const whole = (await window.gridora.view()).view;
    const digests = { width: whole.width, height: whole.height, canvas: await hex(whole.data) };
    for (const format of ['png', 'bmp', 'svg']) {
      const bytes = await window.gridora.file(values, format);
      digests[format] = bytes.status === 'painted' ? await hex(bytes) : bytes.message;
    }
    return digests;
  }, values);
}

// The digest of the whole painting the core holds for the page.
async function wholeDigest(page) {
  return page.evaluate(async () => {
    const bytes = (await window.gridora.view()).view.data;
    return [...new Uint8Array(await crypto.subtle.digest('SHA-256', bytes))].map((b) => b.toString(16).padStart(2, '0')).join('');
  });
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
    { query: queryOf({ seed: 1, 'Pen width': 41 }), status: 'invalid' },
    { query: queryOf({ seed: 1, Type: 3 }), status: 'invalid' },
    { query: queryOf({ seed: 1, Width: 4801 }), status: 'invalid' },
    { query: queryOf({ seed: 1, 'Colour 1': 'red' }), status: 'invalid' },
    { query: queryOf({ seed: 1, Nonsense: 1 }), status: 'invalid' },
    { query: queryOf({ seed: 99999999999 }), status: 'invalid' },
    // Read as the renderer reads them, not as the browser would re-encode them.
    { query: '%%%&&&==', status: 'invalid' },
    { query: 'seed=1&%00=1', status: 'invalid' },
    { query: queryOf({ seed: 5, Type: 2, 'Pen width': 40, Width: 48, Height: 48 }), status: 'canvas-too-small' },
    { query: queryOf({ seed: 5, Type: 2, 'Pen width': 30, 'Grid size': 32, Width: 100, Height: 4800 }), status: 'canvas-too-small' },
  ];
  for (const { query, status } of refused) {
    test(query, async () => {
      const page = await openPage(session, query);
      try {
        const shown = await page.evaluate(() => ({
          last: window.gridoraPage.last,
          text: document.querySelector('#status').textContent,
          share: document.querySelector('#share').value,
          frameHidden: document.querySelector('#frame').hidden,
          disabled: [...document.querySelectorAll('[data-format], #copy')].map((b) => b.disabled),
          why: [...document.querySelectorAll('[data-format], #copy')].map((b) =>
            document.getElementById(b.getAttribute('aria-describedby'))?.textContent ?? ''),
        }));
        assert.equal(shown.last.status, status);
        assert.equal(shown.text, `Not painted: ${shown.last.message}.`);
        assert.equal(shown.share, '', 'nothing was painted, so there is nothing to share');
        // Nothing painted: no empty frame, and the downloads and the link say why they are off.
        assert.equal(shown.frameHidden, true);
        assert.deepEqual(shown.disabled, shown.disabled.map(() => true));
        assert.ok(shown.disabled.length >= 4);
        for (const why of shown.why) assert.match(why, /Nothing is painted yet/);
        const file = await page.evaluate(async (query) => {
          const bytes = await window.gridora.file(query, 'png');
          return { length: bytes.length, status: bytes.status, message: bytes.message };
        }, query);
        assert.deepEqual(file, { length: 0, status, message: shown.last.message });
        const cli = await runCli(['--link', `?${query}`, '--out', join(tmpdir(), 'gridora-refused.png')]);
        assert.equal(cli.status, status === 'invalid' ? 2 : 1);
        const said = cli.stderr.split('\n')[0];
        assert.equal(said, status === 'invalid' ? `gridora-cli: --link: ${shown.last.message}`
          : `gridora-cli: ${shown.last.message}; nothing written`);
        assert.deepEqual(page.errors, []);
      } finally {
        await page.close();
      }
    });
  }

  test('a long unknown key is refused in full and widens neither the desktop nor the phone page', async () => {
    const key = 'K'.repeat(15000);
    for (const screen of [undefined, Phone]) {
      const page = await openPage(session, `seed=1&${key}=1`, screen && { screen });
      try {
        const shown = await page.evaluate(() => ({
          message: window.gridoraPage.last.message,
          scrollWidth: document.scrollingElement.scrollWidth,
          innerWidth: window.innerWidth,
        }));
        assert.equal(shown.message, `the link names no settings key "${key}"`);
        assert.ok(shown.scrollWidth <= shown.innerWidth, `${shown.scrollWidth} px wide in ${shown.innerWidth}`);
      } finally {
        await page.close();
      }
    }
  });

  test('a link\'s values are shown as text, never run as markup', async () => {
    const page = await openPage(session, 'seed=1&Colour%201=%3Cimg%20src%3Dx%20onerror%3Dalert(1)%3E&%3Cscript%3Ealert(2)%3C%2Fscript%3E=1');
    try {
      const shown = await page.evaluate(() => ({
        status: window.gridoraPage.last.status,
        images: document.querySelectorAll('img:not(#strip img)').length,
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
      const before = await wholeDigest(page);
      assert.equal(await page.$eval('#seed-field', (i) => i.value), String(first.seed), 'the seed field holds the seed shown');

      // The seed field paints that seed's painting with the controls' values.
      await page.$eval('#seed-field', (i) => { i.value = ''; });
      await page.focus('#seed-field');
      await page.keyboard.type('77');
      await page.keyboard.press('Enter');
      await page.waitForFunction(() => document.documentElement.dataset.paints === '3');
      assert.equal(await page.$eval('#seed', (o) => o.value), '77');
      assert.match(await page.$eval('#share', (i) => i.value), /\?seed=77&Type=2&Pen%20width=7&Colour%206=102030&Width=320&Height=240$/);

      // Opening the first link again shows the first painting.
      const again = await openPage(session, first.share.split('?')[1]);
      assert.equal(await wholeDigest(again), before);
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

  test('Ctrl+S and the download buttons save the renderer\'s files', async () => {
    const folder = await mkdtemp(join(tmpdir(), 'gridora-downloads-'));
    const page = await openPage(session, 'seed=21&Type=2&Pen%20width=3&Width=400&Height=300');
    try {
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
      // Ctrl+S saves the PNG; the buttons save the others.
      await page.keyboard.down('Control');
      await page.keyboard.press('s');
      await page.keyboard.up('Control');
      for (const format of ['svg', 'bmp']) await page.click(`[data-format="${format}"]`);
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
      const view = await page.evaluate(async () => {
        const c = document.querySelector('#view');
        const fitted = { w: c.width, h: c.height, d: c.getContext('2d').getImageData(0, 0, c.width, c.height).data };
        const whole = (await window.gridora.view()).view;
        const full = { w: whole.width, h: whole.height, d: whole.data };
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

// Waits until the page has answered `count` paintings in all and is idle.
async function paintsDone(page, count) {
  await page.waitForFunction((count) => document.documentElement.dataset.paints === String(count) &&
    !document.documentElement.dataset.busy, { timeout: 120000 }, count);
}

describe('the page used by hand', () => {
  test('each checkbox toggles by click, by its label and by Space, and the link and the painting follow', async () => {
    const page = await openPage(session, 'seed=5&Width=320&Height=240');
    try {
      let paints = 1;
      for (const key of ['Automerge', 'Remove edge']) {
        const box = `input[data-key="${key}"]`;
        const ways = {
          click: () => page.click(box),
          label: () => page.evaluate((box) => {
            // The label's text, away from the box itself.
            const label = document.querySelector(box).closest('label');
            const range = document.createRange();
            range.selectNodeContents(label.lastChild);
            const r = range.getBoundingClientRect();
            return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
          }, box).then(({ x, y }) => page.mouse.click(x, y)),
          space: async () => { await page.focus(box); await page.keyboard.press('Space'); },
        };
        for (const [way, act] of Object.entries(ways)) {
          for (let turn = 0; turn < 2; ++turn) {
            const before = await page.$eval(box, (b) => b.checked);
            await act();
            const after = await page.$eval(box, (b) => b.checked);
            assert.equal(after, !before, `${key} by ${way}, turn ${turn}`);
            await page.click('#create');
            await paintsDone(page, ++paints);
            const link = new URL(await page.$eval('#share', (i) => i.value));
            const defaultOn = key === 'Remove edge';
            assert.equal(link.searchParams.get(key), after === defaultOn ? null : (after ? '1' : '0'), `${key} by ${way}: ${link}`);
            if (turn === 1) continue;
            const native = await nativeFiles(Object.fromEntries(link.searchParams));
            assert.equal(await wholeDigest(page), sha256(bmpPixels(native.bmp).rgba), `${key} by ${way}: the painting`);
          }
        }
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });

  test('Enter paints from any field, and the seed field says why a seed is refused, beside it', async () => {
    const page = await openPage(session, 'seed=5&Width=320&Height=240');
    try {
      let paints = 1;
      for (const field of ['#pen-width', '#width', 'input[data-key="Automerge"]', 'input[name="Type"][value="1"]', '#colour-1 + input', '#seed-field']) {
        await page.focus(field);
        await page.keyboard.press('Enter');
        await paintsDone(page, ++paints);
      }
      await page.$eval('#seed-field', (i) => { i.value = ''; });
      await page.type('#seed-field', '99999999999');
      await page.keyboard.press('Enter');
      const said = await page.evaluate(() => {
        const message = document.querySelector('#seed-message');
        const field = document.querySelector('#seed-field').getBoundingClientRect();
        const at = message.getBoundingClientRect();
        return { text: message.textContent, live: message.getAttribute('aria-live'), gap: at.top - field.bottom, height: at.height };
      });
      assert.equal(said.text, 'A seed is a whole number from 0 to 4294967295.');
      assert.equal(said.live, 'polite');
      assert.ok(said.height > 0 && said.gap >= -1 && said.gap < 60, `the message is ${said.gap} px below the field`);
      assert.equal(await page.evaluate(() => window.gridoraPage.paints), paints);
    } finally {
      await page.close();
    }
  });

  test('the bars Type 2 does not use are disabled, left out of links, and each control is explained', async () => {
    const page = await openPage(session, 'seed=5&Iterations=5&Ratio%20size=40&Width=320&Height=240');
    try {
      const state = () => page.$$eval('[data-key]', (all) => Object.fromEntries(all.filter((c) => c.type !== 'radio')
        .map((c) => [c.dataset.key, c.disabled])));
      const enabled = await state();
      assert.ok(Object.values(enabled).every((disabled) => !disabled), JSON.stringify(enabled));
      await page.click('input[name="Type"][value="2"]');
      const typeTwo = await state();
      assert.deepEqual(Object.keys(typeTwo).filter((key) => typeTwo[key]), ['Iterations', 'Ratio size']);
      await page.click('#create');
      await paintsDone(page, 2);
      const link = new URL(await page.$eval('#share', (i) => i.value));
      assert.deepEqual([...link.searchParams.keys()], ['seed', 'Type', 'Width', 'Height']);
      await page.click('input[name="Type"][value="1"]');
      assert.deepEqual(await state(), enabled);

      // The explanations are the desktop program's help texts.
      const help = (await readFile(join(import.meta.dirname, '../../data/delivered/English.lan'), 'utf8'))
        .replace(/<[^>]+>/g, '').toLowerCase();
      const hints = await page.$$eval('[data-key]', (all) => all.map((c) => [c.dataset.key,
        document.getElementById(c.getAttribute('aria-describedby') ?? '')?.textContent ?? '']));
      for (const [key, hint] of hints) {
        assert.ok(hint.length > 10, `${key} has no explanation`);
        for (const sentence of hint.split(/\.\s*/).filter(Boolean))
          assert.ok(help.includes(sentence.toLowerCase()), `${key}: "${sentence}" is not the desktop's`);
      }
    } finally {
      await page.close();
    }
  });

  test('quick clicks while painting: the button is busy and only the latest request is painted', async () => {
    const page = await openPage(session, 'seed=5&Width=3200&Height=3200');
    try {
      const seen = await page.evaluate(async () => {
        const create = document.querySelector('#create');
        const before = window.gridoraPage.paints;
        const busy = [];
        for (let i = 0; i < 5; ++i) {
          create.click();
          busy.push(create.getAttribute('aria-busy'));
        }
        while (document.documentElement.dataset.busy) await new Promise((r) => setTimeout(r, 20));
        return { paints: window.gridoraPage.paints - before, busy, shown: window.gridoraPage.last.seed, asked: window.gridoraPage.requested };
      });
      assert.deepEqual(seen.busy, ['true', 'true', 'true', 'true', 'true']);
      assert.equal(seen.paints, 2, 'the first request and the latest one');
      assert.equal(seen.shown, seen.asked);
      assert.equal(await page.$eval('#create', (b) => b.hasAttribute('aria-busy')), false);
    } finally {
      await page.close();
    }
  });

  test('Back and Forward return to earlier paintings exactly; a resize fits again without painting', async () => {
    const page = await openPage(session, 'seed=5&Type=2&Width=640&Height=480');
    try {
      const seen = [{ seed: 5, digest: await wholeDigest(page) }];
      for (let i = 2; i <= 3; ++i) {
        await page.click('#create');
        await paintsDone(page, i);
        seen.push({ seed: await page.evaluate(() => window.gridoraPage.last.seed), digest: await wholeDigest(page) });
      }
      let paints = 3;
      for (const [move, index] of [['back', 1], ['back', 0], ['forward', 1]]) {
        await (move === 'back' ? page.goBack() : page.goForward());
        await paintsDone(page, ++paints);
        assert.equal(await page.evaluate(() => window.gridoraPage.last.seed), seen[index].seed, move);
        assert.equal(await wholeDigest(page), seen[index].digest, move);
        assert.equal(new URL(page.url()).searchParams.get('seed'), String(seen[index].seed));
        assert.equal(await page.$eval('input[name="Type"]:checked', (i) => i.value), '2');
      }
      const width = await page.$eval('#view', (c) => c.getBoundingClientRect().width);
      await page.setViewport({ width: 900, height: 700 });
      await page.waitForFunction((width) => document.querySelector('#view').getBoundingClientRect().width < width, {}, width);
      assert.equal(await page.evaluate(() => window.gridoraPage.paints), paints, 'a resize paints nothing anew');
    } finally {
      await page.close();
    }
  });

  test('a dark page when the system asks for one, the painting keeps its colours', async () => {
    const page = await session.browser.newPage();
    try {
      await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
      await openPage(session, 'seed=1&Width=320&Height=240', { page });
      const looks = await page.evaluate(() => {
        const rgb = (text) => text.match(/\d+/g).slice(0, 3).map(Number);
        const light = ([r, g, b]) => (r * 299 + g * 587 + b * 114) / 1000;
        return { page: light(rgb(getComputedStyle(document.documentElement).backgroundColor)),
          ink: light(rgb(getComputedStyle(document.body).color)) };
      });
      assert.ok(looks.page < 60 && looks.ink > 180, JSON.stringify(looks));
      const native = await nativeFiles({ seed: 1, Width: 320, Height: 240 });
      assert.equal(await wholeDigest(page), sha256(bmpPixels(native.bmp).rgba));
    } finally {
      await page.close();
    }
  });
});

describe('the editor', () => {
  // The painting as the core holds it, and a point well inside an area of one colour.
  async function whole(page) {
    return page.evaluate(async () => {
      const v = (await window.gridora.view()).view;
      return { w: v.width, h: v.height, d: Array.from(v.data) };
    });
  }
  const pixel = (p, x, y) => p.d.slice((y * p.w + x) * 4, (y * p.w + x) * 4 + 3).join();
  function innerPoint(p, margin) {
    for (let y = margin; y < p.h - margin; y += 4)
      for (let x = margin; x < p.w - margin; x += 4) {
        const c = pixel(p, x, y);
        if (c !== '255,255,255') continue;
        let same = true;
        for (let dy = -margin; dy <= margin && same; dy += 2)
          for (let dx = -margin; dx <= margin && same; dx += 2) same = pixel(p, x + dx, y + dy) === c;
        if (same) return { x, y };
      }
    throw new Error('no area large enough');
  }
  // The screen point of painting pixel (x, y).
  async function screenPoint(page, p, { x, y }) {
    await page.$eval('#view', (c) => c.scrollIntoView({ block: 'center' }));
    const box = await page.$eval('#view', (c) => c.getBoundingClientRect().toJSON());
    return { x: box.left + ((x + 0.5) * box.width) / p.w, y: box.top + ((y + 0.5) * box.height) / p.h };
  }
  const undoCount = (page) => page.evaluate(() => [document.querySelector('#undo').disabled, document.querySelector('#redo').disabled]);
  async function ctrl(page, key) {
    await page.keyboard.down('Control');
    await page.keyboard.press(key);
    await page.keyboard.up('Control');
  }

  test('recolour, cut and merge by mouse and keyboard, undo and redo; files and the project hold the edits', async () => {
    const folder = await mkdtemp(join(tmpdir(), 'gridora-edits-'));
    const page = await openPage(session, 'seed=5&Width=400&Height=300');
    try {
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
      const start = await whole(page);
      const at = innerPoint(start, 24);
      const blue = await page.$eval('#colour-2', (i) => i.value.slice(1).match(/../g).map((h) => parseInt(h, 16)).join());
      const waitFor = (test) => page.waitForFunction(test, { timeout: 20000 });

      // Recolour by click, undo and redo by keys.
      await page.click('input[name="tool"][value="recolour"]');
      await page.click('input[name="edit-colour"][value="2"]');
      const point = await screenPoint(page, start, at);
      await page.mouse.click(point.x, point.y);
      await waitFor(() => !document.querySelector('#undo').disabled);
      assert.equal(pixel(await whole(page), at.x, at.y), blue);
      await ctrl(page, 'z');
      await waitFor(() => !document.querySelector('#redo').disabled);
      assert.equal(pixel(await whole(page), at.x, at.y), '255,255,255');
      assert.deepEqual(await undoCount(page), [true, false]);
      await ctrl(page, 'y');
      await waitFor(() => document.querySelector('#redo').disabled);
      assert.equal(pixel(await whole(page), at.x, at.y), blue);

      // Cut by keyboard: the cursor moved onto the point, Enter cuts across it.
      await page.click('input[name="tool"][value="cut"]');
      await page.focus('#view');
      const step = Math.round(400 / 40);
      const moves = [[Math.round((at.x - 200) / step), 'ArrowRight', 'ArrowLeft'], [Math.round((at.y - 150) / step), 'ArrowDown', 'ArrowUp']];
      for (const [count, forward, back] of moves)
        for (let i = 0; i < Math.abs(count); ++i) await page.keyboard.press(count > 0 ? forward : back);
      const cutY = 150 + moves[1][0] * step, cutX = 200 + moves[0][0] * step;
      await page.keyboard.press('Enter');
      await waitFor(() => document.querySelector('#edit-message').textContent === '' && document.querySelector('#undo').disabled === false);
      await page.waitForFunction(async (x, y, blue) => {
        const v = (await window.gridora.view()).view;
        const i = (y * v.width + x) * 4;
        return [v.data[i], v.data[i + 1], v.data[i + 2]].join() !== blue;
      }, { timeout: 20000 }, cutX, cutY, blue);
      const cut = await whole(page);
      assert.notEqual(pixel(cut, cutX, cutY), blue, 'the cut line runs through the point');
      assert.equal(pixel(cut, cutX, cutY - 8), blue);
      assert.equal(pixel(cut, cutX, cutY + 8), blue);

      // Merge by dragging from the upper half into the lower one: the line goes again.
      await page.click('input[name="tool"][value="merge"]');
      const from = await screenPoint(page, cut, { x: cutX, y: cutY - 8 });
      const to = await screenPoint(page, cut, { x: cutX, y: cutY + 8 });
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(to.x, to.y, { steps: 4 });
      await page.mouse.up();
      await page.waitForFunction(async (x, y, blue) => {
        const v = (await window.gridora.view()).view;
        const i = (y * v.width + x) * 4;
        return [v.data[i], v.data[i + 1], v.data[i + 2]].join() === blue;
      }, { timeout: 20000 }, cutX, cutY, blue);
      const merged = await whole(page);

      // The PNG and the project hold the edits; the renderer reading the project paints
      // the same picture, and the page opens the project again as it was.
      await page.click('[data-format="png"]');
      await page.click('[data-format="project"]');
      const wanted = ['gridora-5.png', 'gridora-5.xml'];
      for (let waited = 0; waited < 100 && (await readdir(folder)).sort().join() !== wanted.join(); ++waited)
        await new Promise((resolve) => setTimeout(resolve, 100));
      assert.deepEqual((await readdir(folder)).sort(), wanted);
      const read = await runCli(['--read', join(folder, 'gridora-5.xml'), '--out', join(folder, 'native.bmp'),
        '--out', join(folder, 'native.png')]);
      assert.equal(read.status, 0, read.stderr);
      assert.equal(sha256(bmpPixels(await readFile(join(folder, 'native.bmp'))).rgba), sha256(Buffer.from(merged.d)));
      assert.ok((await readFile(join(folder, 'native.png'))).equals(await readFile(join(folder, 'gridora-5.png'))));
      const again = await openPage(session, 'seed=1&Width=64&Height=64');
      const input = await again.$('#open-project');
      await input.uploadFile(join(folder, 'gridora-5.xml'));
      await again.waitForFunction(() => document.documentElement.dataset.opened === '1', { timeout: 20000 });
      assert.deepEqual((await whole(again)).d, merged.d);
      assert.equal(await again.$eval('#copy', (b) => b.disabled), true, 'a project has no link');
      await again.close();
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close();
      await rm(folder, { recursive: true, force: true });
    }
  });
  test('on a phone a tap recolours and the Undo button takes it back', async () => {
    const page = await openPage(session, 'seed=5&Width=400&Height=300', { screen: Phone });
    try {
      const start = await whole(page);
      const at = innerPoint(start, 24);
      const tool = await page.$('input[name="tool"][value="recolour"]');
      await tool.scrollIntoView();
      await tool.tap();
      const point = await screenPoint(page, start, at);
      await page.touchscreen.tap(point.x, point.y);
      await page.waitForFunction(() => !document.querySelector('#undo').disabled, { timeout: 20000 });
      assert.notEqual(pixel(await whole(page), at.x, at.y), '255,255,255');
      const undo = await page.$('#undo');
      await undo.scrollIntoView();
      await undo.tap();
      await page.waitForFunction(() => document.querySelector('#undo').disabled, { timeout: 20000 });
      assert.equal(pixel(await whole(page), at.x, at.y), '255,255,255');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });
});

describe('the print dialog', () => {
  test('saves the PDF gridora-cli --print-pdf writes for the same options, and its refusals', async () => {
    const folder = await mkdtemp(join(tmpdir(), 'gridora-print-'));
    const query = 'seed=5&Type=2&Width=400&Height=300';
    const page = await openPage(session, query);
    try {
      const cdp = await page.createCDPSession();
      await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
      const cases = [
        { kind: 'shop', size: 'dpi', dpi: '150', bleed: '5' },
        { kind: 'paper', paper: 'A4', size: 'fit', margin: '12' },
        { kind: 'paper', paper: 'Letter', size: 'width', width: '100', margin: '10' },
        { kind: 'poster', paper: 'A4', size: 'width', width: '700', margin: '10', overlap: '15' },
        { kind: 'paper', paper: 'A6', size: 'width', width: '500', margin: '10', refused: true },
      ];
      for (const [index, c] of cases.entries()) {
        await page.click('#print');
        await page.waitForSelector('#print-dialog[open]');
        const options = await page.evaluate((c) => {
          const set = (id, value) => {
            if (value === undefined) return;
            const control = document.getElementById(id);
            control.value = value;
            control.dispatchEvent(new Event('change'));
          };
          const kind = document.querySelector(`input[name="print-kind"][value="${c.kind}"]`);
          kind.checked = true;
          kind.dispatchEvent(new Event('change'));
          set('print-paper', c.paper);
          set('print-size', c.size);
          set('print-width', c.width);
          set('print-dpi', c.dpi);
          set('print-bleed', c.bleed);
          set('print-margin', c.margin);
          set('print-overlap', c.overlap);
          return [...document.querySelectorAll('#print-dialog input, #print-dialog select')]
            .filter((control) => !control.hidden && control.type !== 'radio').map((control) => control.id);
        }, c);
        assert.ok(options.length >= 2, `the dialog shows ${options}`);
        // Each case saves into a folder of its own.
        const saves = join(folder, `page-${index}`);
        await mkdir(saves);
        await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: saves });
        await page.click('#print-save');
        const pdf = join(folder, `native-${index}.pdf`);
        const cliOptions = await page.evaluate(() => import('./print.js').then((m) => m.printOptions()));
        const cli = await runCli(['--link', `?${query}`, '--print-pdf', pdf, ...cliOptions]);
        if (c.refused) {
          await page.waitForFunction(() => document.querySelector('#print-message').textContent !== '');
          const said = await page.$eval('#print-message', (m) => m.textContent);
          assert.notEqual(cli.status, 0);
          assert.equal(`gridora-cli: ${said.replace(/^Not written: /, '').replace(/\.$/, '')}; nothing written`, cli.stderr.split('\n')[0]);
          assert.equal(await page.$eval('#print-dialog', (d) => d.open), true, 'the dialog stays open to correct it');
          continue;
        }
        assert.equal(cli.status, 0, cli.stderr);
        for (let waited = 0; waited < 100 && !(await readdir(saves)).includes('gridora-5.pdf'); ++waited)
          await new Promise((resolve) => setTimeout(resolve, 100));
        assert.ok((await readFile(join(saves, 'gridora-5.pdf'))).equals(await readFile(pdf)), `${JSON.stringify(c)}: ${cliOptions.join(' ')}`);
        assert.equal(await page.$eval('#print-dialog', (d) => d.open), false);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close();
      await rm(folder, { recursive: true, force: true });
    }
  });
});

// Sets a dialog's fields (id: value; undefined leaves one as it is) as a user would.
async function fillDialog(page, fields) {
  await page.evaluate((fields) => {
    for (const [id, value] of Object.entries(fields)) {
      if (value === undefined) continue;
      const control = document.getElementById(id);
      control.value = value;
      control.dispatchEvent(new Event('change'));
    }
  }, fields);
}

// Waits until `name` has been saved into `folder` and reads it.
async function saved(folder, name) {
  for (let waited = 0; waited < 200 && !(await readdir(folder)).includes(name); ++waited)
    await new Promise((resolve) => setTimeout(resolve, 100));
  return readFile(join(folder, name));
}

describe('the plotter dialog', () => {
  test('saves the SVG gridora-cli --plot-svg writes for the same options, edits included, and its refusals', async () => {
    const folder = await mkdtemp(join(tmpdir(), 'gridora-plot-'));
    const query = 'seed=5&Type=2&Width=400&Height=300';
    const page = await openPage(session, query);
    try {
      const cdp = await page.createCDPSession();
      // The papers are the print dialog's.
      assert.deepEqual(await page.$$eval('#plot-paper option', (o) => o.map((x) => x.value)),
        await page.$$eval('#print-paper option', (o) => o.map((x) => x.value)));
      const cases = [
        { paper: 'A4', size: 'fit', margin: '10', pen: '0.5' },
        { paper: 'A3', size: 'width', width: '200', margin: '15', pen: '0.3' },
        { paper: 'Letter', size: 'dpi', dpi: '96', margin: '10', pen: '1' },
        { paper: 'A4', size: 'fit', margin: '10', pen: '0.7', edited: true },
        { paper: 'A6', size: 'width', width: '500', margin: '10', pen: '0.5', refused: true },
      ];
      for (const [index, c] of cases.entries()) {
        const saves = join(folder, `page-${index}`);
        await mkdir(saves);
        await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: saves });
        let source = ['--link', `?${query}`];
        if (c.edited) {
          // Recolour an area in the core, as the editor does: the plotter file holds the
          // edit, and the renderer reading the page's project draws the same file.
          const changed = await page.evaluate(async () => {
            for (let x = 10; x < 400; x += 20) {
              const result = await window.gridora.edit('recolour', x, 150, { option: 3 });
              if (result.changed) return true;
            }
            return false;
          });
          assert.ok(changed, 'an area was recoloured');
          await page.click('[data-format="project"]');
          await saved(saves, 'gridora-5.xml');
          source = ['--read', join(saves, 'gridora-5.xml')];
        }
        await page.click('#plot');
        await page.waitForSelector('#plot-dialog[open]');
        await fillDialog(page, { 'plot-paper': c.paper, 'plot-size': c.size, 'plot-width': c.width, 'plot-dpi': c.dpi,
          'plot-margin': c.margin, 'plot-pen': c.pen });
        const shownFields = await page.$$eval('#plot-dialog input, #plot-dialog select', (controls) =>
          controls.filter((control) => !control.hidden).map((control) => control.id));
        assert.deepEqual(shownFields, ['plot-paper', 'plot-size', ...(c.width ? ['plot-width'] : []),
          ...(c.dpi ? ['plot-dpi'] : []), 'plot-margin', 'plot-pen']);
        await page.click('#plot-save');
        const svg = join(folder, `native-${index}.svg`);
        const cliOptions = await page.evaluate(() => import('./plot.js').then((m) => m.plotOptions()));
        assert.deepEqual(cliOptions.slice(-2), ['--pen', c.pen]);
        const cli = await runCli([...source, '--plot-svg', svg, ...cliOptions]);
        if (c.refused) {
          await page.waitForFunction(() => document.querySelector('#plot-message').textContent !== '');
          const said = await page.$eval('#plot-message', (m) => m.textContent);
          assert.notEqual(cli.status, 0);
          assert.equal(`gridora-cli: ${said.replace(/^Not written: /, '').replace(/\.$/, '')}; nothing written`, cli.stderr.split('\n')[0]);
          assert.equal(await page.$eval('#plot-dialog', (d) => d.open), true, 'the dialog stays open to correct it');
          await page.click('#plot-dialog button[value="cancel"]');
          continue;
        }
        assert.equal(cli.status, 0, cli.stderr);
        const bytes = await saved(saves, 'gridora-5.plot.svg');
        assert.ok(bytes.includes('inkscape:groupmode="layer"'), 'a plotter SVG, layer by layer');
        assert.ok(bytes.equals(await readFile(svg)), `${JSON.stringify(c)}: ${cliOptions.join(' ')}`);
        assert.equal(await page.$eval('#plot-dialog', (d) => d.open), false);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close();
      await rm(folder, { recursive: true, force: true });
    }
  });
});

describe('the animation dialog', () => {
  test('saves the WebP and GIF gridora-cli --animate writes for the same options, edits included, and its refusals', async () => {
    const folder = await mkdtemp(join(tmpdir(), 'gridora-animate-'));
    const query = 'seed=5&Type=2&Width=400&Height=300';
    const page = await openPage(session, query);
    try {
      const cdp = await page.createCDPSession();
      const cases = [
        { format: 'webp', timing: 'steps', fps: '10', hold: '2', loop: 'forever' },
        { format: 'gif', timing: 'seconds', seconds: '2', fps: '12', hold: '1', loop: 'once' },
        { format: 'webp', timing: 'seconds', seconds: '3', fps: '8', hold: '0', loop: 'once', edited: true },
        { format: 'gif', timing: 'steps', fps: '8', hold: '2', loop: 'forever', edited: true },
        { format: 'gif', timing: 'steps', fps: '60', hold: '2', loop: 'forever', refused: true },
      ];
      let source = ['--link', `?${query}`];
      for (const [index, c] of cases.entries()) {
        const saves = join(folder, `page-${index}`);
        await mkdir(saves);
        await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: saves });
        if (c.edited && source[0] === '--link') {
          // Cut an area in the core, as the editor does: the animation ends on the edited
          // picture, and the renderer reading the page's project writes the same file.
          const changed = await page.evaluate(async () => {
            for (let x = 30; x < 400; x += 20) {
              const result = await window.gridora.edit('cut', x, 150, { option: 1 });
              if (result.changed) return true;
            }
            return false;
          });
          assert.ok(changed, 'an area was cut');
          await page.click('[data-format="project"]');
          await saved(saves, 'gridora-5.xml');
          source = ['--read', join(saves, 'gridora-5.xml')];
        }
        await page.click('#animate');
        await page.waitForSelector('#animate-dialog[open]');
        await page.click(`input[name="animate-format"][value="${c.format}"]`);
        await fillDialog(page, { 'animate-timing': c.timing, 'animate-seconds': c.seconds, 'animate-fps': c.fps,
          'animate-hold': c.hold, 'animate-loop': c.loop });
        assert.equal(await page.$eval('#animate-seconds', (i) => i.hidden), c.timing !== 'seconds');
        await page.click('#animate-save');
        const file = join(folder, `native-${index}.${c.format}`);
        const cliOptions = await page.evaluate(() => import('./animate.js').then((m) => m.animationOptions()));
        const cli = await runCli([...source, '--animate', file, ...cliOptions]);
        if (c.refused) {
          await page.waitForFunction(() => document.querySelector('#animate-message').textContent !== '', { timeout: 60000 });
          const said = (await page.$eval('#animate-message', (m) => m.textContent)).replace(/^Not written: /, '').replace(/\.$/, '');
          assert.notEqual(cli.status, 0);
          assert.ok(said.length > 0 && cli.stderr.split('\n')[0].endsWith(said), `${said} / ${cli.stderr}`);
          assert.equal(await page.$eval('#animate-dialog', (d) => d.open), true, 'the dialog stays open to correct it');
          await page.click('#animate-dialog button[value="cancel"]');
          continue;
        }
        assert.equal(cli.status, 0, cli.stderr);
        const bytes = await saved(saves, `gridora-5.${c.format}`);
        assert.equal(bytes.subarray(0, 4).toString('latin1'), c.format === 'webp' ? 'RIFF' : 'GIF8');
        assert.ok(bytes.equals(await readFile(file)), `${JSON.stringify(c)}: ${cliOptions.join(' ')}`);
        assert.equal(await page.$eval('#animate-dialog', (d) => d.open), false);
      }
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close();
      await rm(folder, { recursive: true, force: true });
    }
  });
});

describe('history and installing', () => {
  test('the strip keeps recent paintings across visits, edits and all, and no more than its bound', async () => {
    let page = await openPage(session, 'seed=5&Width=320&Height=240');
    try {
      await page.evaluate(() => window.gridoraStrip.clear());
      const seeds = [];
      for (let i = 2; i <= 4; ++i) {
        await page.click('#create');
        await paintsDone(page, i);
        seeds.push(await page.evaluate(() => window.gridoraPage.last.seed));
      }
      const digestOfSecond = await (async () => {
        await page.waitForFunction((seed) => document.querySelector('#strip img')?.alt.startsWith(`Seed ${seed},`), {}, seeds[2]);
        // Recolour the newest painting: its entry keeps the edit.
        await page.click('input[name="tool"][value="recolour"]');
        await page.$eval('#view', (c) => c.scrollIntoView({ block: 'center' }));
        const box = await page.$eval('#view', (c) => c.getBoundingClientRect().toJSON());
        for (let i = 1; i < 8 && await page.$eval('#undo', (b) => b.disabled); ++i) {
          await page.mouse.click(box.left + (box.width * i) / 8, box.top + box.height / 2 + 3);
          await new Promise((resolve) => setTimeout(resolve, 100));
        }
        assert.equal(await page.$eval('#undo', (b) => b.disabled), false, 'an area was recoloured');
        await page.waitForFunction(() => document.querySelector('#strip img').alt.endsWith('edited'));
        return wholeDigest(page);
      })();
      await page.close();

      // A new visit: the strip is there, newest first; a click brings a painting back.
      page = await openPage(session, 'seed=1&Width=64&Height=64');
      await page.waitForFunction(() => document.querySelector('#strip img')?.alt === 'Seed 1, 64 × 64');
      const alts = await page.$$eval('#strip img', (images) => images.map((i) => i.alt));
      assert.match(alts[1], new RegExp(`^Seed ${seeds[2]}, 320 × 240, edited$`));
      assert.match(alts[2], new RegExp(`^Seed ${seeds[1]}, 320 × 240$`));
      await page.click('#strip li:nth-child(3) button');
      await paintsDone(page, 2);
      assert.equal(await page.evaluate(() => window.gridoraPage.last.seed), seeds[1]);
      await page.click('#strip li:nth-child(2) button');
      await page.waitForFunction(() => document.documentElement.dataset.opened === '1');
      assert.equal(await wholeDigest(page), digestOfSecond, 'the edited painting comes back edited');

      // Bounded: 30 more paintings leave 24.
      for (let i = 3; i < 33; ++i) {
        await page.click('#create');
        await paintsDone(page, i);
      }
      await page.waitForFunction(() => document.querySelectorAll('#strip button').length === 24, { timeout: 20000 });
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });

  test('installable: a manifest with icons, and the page paints offline after the first visit', async () => {
    const page = await openPage(session, 'seed=5&Width=320&Height=240');
    try {
      const manifest = await page.evaluate(async () => {
        const link = document.querySelector('link[rel="manifest"]');
        return (await fetch(link.href)).json();
      });
      assert.deepEqual(manifest.icons.map((icon) => icon.sizes).sort(), ['192x192', '512x512']);
      assert.ok(manifest.name && manifest.start_url && manifest.display);
      for (const icon of manifest.icons) {
        const png = await page.evaluate(async (src) => [...new Uint8Array(await (await fetch(src)).arrayBuffer()).slice(16, 24)], icon.src);
        const [w, h] = [Buffer.from(png).readUInt32BE(0), Buffer.from(png).readUInt32BE(4)];
        assert.equal(`${w}x${h}`, icon.sizes);
      }
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null && document.documentElement.dataset.paints === '1');
      await page.setOfflineMode(true);
      await page.goto(`${session.url}?seed=7&Type=2&Width=200&Height=100`);
      await page.waitForFunction(() => document.documentElement.dataset.paints === '1', { timeout: 30000 });
      assert.equal(await page.evaluate(() => window.gridoraPage.last.status), 'painted');
      const native = await nativeFiles({ seed: 7, Type: 2, Width: 200, Height: 100 });
      assert.equal(await wholeDigest(page), sha256(bmpPixels(native.bmp).rgba));
      await page.setOfflineMode(false);
    } finally {
      await page.close();
    }
  });
});

describe('the page on a phone (390 x 844, three device pixels a CSS pixel, touch)', () => {
  test('the painting comes first, fitted, with "Create painting" at the thumb; taps work', async () => {
    const page = await openPage(session, 'seed=1&Width=1200&Height=800', { screen: Phone });
    try {
      const layout = await page.evaluate(() => {
        const box = (selector) => document.querySelector(selector).getBoundingClientRect().toJSON();
        const create = box('#create');
        const top = document.elementFromPoint(create.x + create.width / 2, create.y + create.height / 2);
        return { view: box('#view'), create, createOnTop: top?.id === 'create', width: window.innerWidth,
          height: window.innerHeight, scrollWidth: document.scrollingElement.scrollWidth,
          folded: [...document.querySelectorAll('#controls details')].every((d) => !d.open),
          canvas: [document.querySelector('#view').width, document.querySelector('#view').height] };
      });
      assert.ok(layout.view.top < 80, `the painting starts ${layout.view.top} px down`);
      assert.ok(layout.view.left >= 0 && layout.view.right <= layout.width, 'the painting is as wide as the screen at most');
      assert.ok(layout.view.bottom <= layout.create.top, 'the painting is above the button, on the first screen');
      assert.ok(layout.view.width > 300, `the painting is ${layout.view.width} px wide`);
      // Fitted one canvas pixel a device pixel.
      assert.equal(Math.round(layout.view.width * 3), layout.canvas[0]);
      assert.ok(layout.create.bottom <= layout.height && layout.create.top > layout.height * 0.75, JSON.stringify(layout.create));
      assert.ok(layout.createOnTop, 'nothing covers the button');
      assert.ok(layout.scrollWidth <= layout.width);
      assert.ok(layout.folded, 'the control groups start folded');
      // Held sideways: the painting and the button are both on the first screen.
      await page.setViewport({ ...Phone, width: 844, height: 390 });
      await page.waitForFunction(() => document.querySelector('#view').getBoundingClientRect().bottom <= window.innerHeight);
      const sideways = await page.evaluate(() => ({ create: document.querySelector('#create').getBoundingClientRect().toJSON(),
        view: document.querySelector('#view').getBoundingClientRect().toJSON() }));
      assert.ok(sideways.create.bottom <= 390 && sideways.create.top >= 0, `the button at ${sideways.create.top}`);
      assert.ok(sideways.view.top >= 0 && sideways.view.bottom <= 390, `the painting at ${sideways.view.top}..${sideways.view.bottom}`);
      await page.setViewport(Phone);

      // Taps: a group unfolds, a checkbox toggles, the button paints.
      const tap = async (selector) => {
        const handle = await page.$(selector);
        await handle.scrollIntoView();
        await handle.tap();
      };
      await tap('#controls details:first-of-type summary');
      await tap('input[data-key="Automerge"]');
      assert.equal(await page.$eval('input[data-key="Automerge"]', (b) => b.checked), true);
      await tap('input[data-key="Automerge"]');
      assert.equal(await page.$eval('input[data-key="Automerge"]', (b) => b.checked), false);
      await tap('input[data-key="Automerge"]');
      await page.touchscreen.tap(layout.create.x + layout.create.width / 2, layout.create.y + layout.create.height / 2);
      await paintsDone(page, 2);
      assert.equal(new URL(await page.$eval('#share', (i) => i.value)).searchParams.get('Automerge'), '1');
      // The new painting is in sight.
      const view = await page.$eval('#view', (c) => c.getBoundingClientRect().toJSON());
      assert.ok(view.top >= 0 && view.top < 200, `the new painting is at ${view.top}`);
      assert.deepEqual(page.errors, []);
    } finally {
      await page.close();
    }
  });

  test('a refused seed is said beside the field, on the screen', async () => {
    const page = await openPage(session, 'seed=1&Width=320&Height=240', { screen: Phone });
    try {
      const field = await page.$('#seed-field');
      await field.scrollIntoView();
      await field.tap();
      await page.$eval('#seed-field', (i) => { i.value = ''; });
      await page.keyboard.type('12x');
      await page.keyboard.press('Enter');
      const message = await page.evaluate(() => {
        const m = document.querySelector('#seed-message');
        return { text: m.textContent, box: m.getBoundingClientRect().toJSON(), height: window.innerHeight };
      });
      assert.equal(message.text, 'A seed is a whole number from 0 to 4294967295.');
      assert.ok(message.box.top >= 0 && message.box.bottom <= message.height, JSON.stringify(message.box));
    } finally {
      await page.close();
    }
  });

  test('a small painting is enlarged by whole steps with sharp pixels', async () => {
    const query = 'seed=3&Type=2&Pen%20width=1&Grid%20size=2&Width=300&Height=200';
    const page = await openPage(session, query, { screen: Phone });
    try {
      const shown = await page.$eval('#view', (c) => ({ width: c.width, height: c.height, css: c.getBoundingClientRect().width,
        rendering: getComputedStyle(c).imageRendering,
        pixels: [...c.getContext('2d').getImageData(0, 0, c.width, c.height).data] }));
      assert.deepEqual([shown.width, shown.height], [300, 200]);
      assert.equal(shown.rendering, 'pixelated');
      const step = (shown.css * 3) / shown.width;
      assert.ok(Number.isInteger(step) && step >= 3, `enlarged ${step} times`);
      const native = await nativeFiles({ seed: 3, Type: 2, 'Pen width': 1, 'Grid size': 2, Width: 300, Height: 200 });
      assert.equal(sha256(Buffer.from(shown.pixels)), sha256(bmpPixels(native.bmp).rgba));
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
      // A link's query may be longer than node's usual 16 KB head.
      assert.equal(await status(`index.html?seed=1&${'K'.repeat(40000)}=1`), 200);
      // Pre-compressed copies go to browsers that take them, and only to those.
      const fetched = (path, accept) => new Promise((resolve, reject) => {
        const request = http.request(url, { path: `/${path}`, headers: accept ? { 'Accept-Encoding': accept } : {} }, (response) => {
          const parts = [];
          response.on('data', (part) => parts.push(part));
          response.on('end', () => resolve({ encoding: response.headers['content-encoding'], vary: response.headers.vary, body: Buffer.concat(parts) }));
        });
        request.on('error', reject);
        request.end();
      });
      const original = await readFile(join(siteFolder, 'gridora-core.wasm'));
      const plain = await fetched('gridora-core.wasm');
      assert.equal(plain.encoding, undefined);
      assert.ok(plain.body.equals(original));
      const gzipped = await fetched('gridora-core.wasm', 'gzip, deflate');
      assert.equal(gzipped.encoding, 'gzip');
      assert.ok(gunzipSync(gzipped.body).equals(original));
      assert.ok(gzipped.body.length < original.length / 2);
      const brotli = await fetched('gridora-core.wasm', 'gzip, deflate, br');
      assert.equal(brotli.encoding, 'br');
      assert.ok(brotliDecompressSync(brotli.body).equals(original));
      assert.equal(brotli.vary, 'Accept-Encoding');
    } finally {
      server.close();
    }
  });

  test('a compressed copy older than its file is not sent', async () => {
    const folder = await mkdtemp(join(tmpdir(), 'gridora-site-'));
    const { server, url } = await serve(folder, 0);
    try {
      await writeFile(join(folder, 'page.js'), 'new();\n');
      await writeFile(join(folder, 'page.js.gz'), gzipSync('old();\n'));
      const hourAgo = new Date(Date.now() - 3600e3);
      await utimes(join(folder, 'page.js.gz'), hourAgo, hourAgo);
      const body = await new Promise((resolve, reject) => {
        http.get(`${url}page.js`, { headers: { 'Accept-Encoding': 'gzip' } }, (response) => {
          const parts = [];
          response.on('data', (part) => parts.push(part));
          response.on('end', () => resolve({ encoding: response.headers['content-encoding'], text: Buffer.concat(parts).toString() }));
        }).on('error', reject);
      });
      assert.deepEqual(body, { encoding: undefined, text: 'new();\n' });
    } finally {
      server.close();
      await rm(folder, { recursive: true, force: true });
    }
  });
});
