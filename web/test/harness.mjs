// What the browser tests and the benchmarks share: the served page, one headless Chromium
// (Debian's), the native renderer and a few digests.
import { execFile } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { promisify } from 'node:util';
import puppeteer from 'puppeteer-core';

import { serve } from '../serve.mjs';

const run = promisify(execFile);
const root = resolve(import.meta.dirname ?? new URL('.', import.meta.url).pathname, '../..');
export const siteFolder = process.env.GRIDORA_SITE ?? join(root, 'build-web/site');
export const cliProgram = process.env.GRIDORA_CLI ?? join(root, 'build/gridora-cli');

// The page served on 127.0.0.1 and a browser without a display, sandbox (root) or network
// chatter; `close()` ends both and removes the browser's profile.
export async function openBrowser() {
  const { server, url } = await serve(siteFolder, 0);
  const profile = await mkdtemp(join(tmpdir(), 'gridora-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.GRIDORA_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  });
  return {
    url,
    browser,
    profile,
    async close() {
      await browser.close();
      server.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// The two screens the page is tried on: a desktop window and a phone held upright.
export const Desktop = { width: 1400, height: 900, deviceScaleFactor: 1 };
export const Phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Opens the page at `query` (a share link's query as it stands) on `screen` and waits for
// its first answer (a painting or a refusal).
export async function openPage(session, query = '', { page = undefined, screen = Desktop } = {}) {
  page ??= await session.browser.newPage();
  await page.setViewport(screen);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('dialog', (dialog) => { errors.push(`dialog: ${dialog.message()}`); dialog.dismiss(); });
  page.errors = errors;
  await page.goto(`${session.url}${query ? `?${query}` : ''}`);
  await page.waitForFunction(() => document.documentElement.dataset.paints === '1', { timeout: 120000 });
  return page;
}

export function sha256(bytes) {
  return createHash('sha256').update(bytes).digest('hex');
}

// The renderer's arguments for page values: --seed, --plates and a --set per key.
export function cliArguments(values) {
  const args = [];
  for (const [key, value] of Object.entries(values)) {
    if (key === 'seed') args.push('--seed', String(value));
    else if (key === 'plates') { if (String(value) === '1') args.push('--plates'); }
    else args.push('--set', `${key}=${value}`);
  }
  return args;
}

// Runs the native renderer; {status, stderr}.
export async function runCli(args) {
  try {
    const { stderr } = await run(cliProgram, args, { maxBuffer: 1 << 24 });
    return { status: 0, stderr };
  } catch (error) {
    return { status: error.code, stderr: error.stderr };
  }
}

// The native renderer's BMP, PNG and SVG of `values`, read into memory.
export async function nativeFiles(values) {
  const folder = await mkdtemp(join(tmpdir(), 'gridora-native-'));
  try {
    const out = ['bmp', 'png', 'svg'].flatMap((format) => ['--out', join(folder, `p.${format}`)]);
    const { status, stderr } = await runCli([...cliArguments(values), ...out]);
    if (status !== 0) throw new Error(`gridora-cli failed (${status}): ${stderr}`);
    const [bmp, png, svg] = await Promise.all(['bmp', 'png', 'svg'].map((f) => readFile(join(folder, `p.${f}`))));
    return { bmp, png, svg };
  } finally {
    await rm(folder, { recursive: true, force: true });
  }
}

// The pixels of a 32-bit top-down or bottom-up BMP as canvas bytes R, G, B, A.
export function bmpPixels(bmp) {
  const offset = bmp.readUInt32LE(10), width = bmp.readInt32LE(18), rawHeight = bmp.readInt32LE(22);
  const height = Math.abs(rawHeight);
  const rgba = Buffer.alloc(width * height * 4);
  for (let y = 0; y < height; ++y) {
    const from = offset + (rawHeight > 0 ? height - 1 - y : y) * width * 4;
    for (let x = 0; x < width; ++x) {
      const s = from + x * 4, d = (y * width + x) * 4;
      rgba[d] = bmp[s + 2]; rgba[d + 1] = bmp[s + 1]; rgba[d + 2] = bmp[s]; rgba[d + 3] = 255;
    }
  }
  return { width, height, rgba };
}
