// Serves one folder on 127.0.0.1 only: node web/serve.mjs FOLDER [PORT] (PORT 0: any free
// port). Only files inside FOLDER are served, read-only; anything else is a 404. A file's
// pre-compressed copy beside it (FILE.br, FILE.gz) goes to a browser that takes it.
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.webmanifest': 'application/manifest+json',
};

// The encodings of pre-compressed copies, best first.
const encodings = [['br', '.br'], ['gzip', '.gz']];

// The copy of `file` to send for the request's Accept-Encoding: {path, encoding}. A copy
// older than its file (the file changed since it was compressed) is never sent; gzip and
// brotli give a copy its file's time, brotli to the second.
async function encodedCopy(file, accepted = '') {
  const taken = accepted.split(',').map((part) => part.trim().split(';')[0]);
  const changed = Math.floor((await stat(file)).mtimeMs / 1000) * 1000;
  for (const [encoding, suffix] of encodings) {
    if (!taken.includes(encoding)) continue;
    try {
      const copy = await stat(file + suffix);
      if (copy.isFile() && copy.mtimeMs >= changed) return { path: file + suffix, encoding };
    } catch {
      // no such copy
    }
  }
  return { path: file, encoding: null };
}

const MaxHeadBytes = 1 << 20;

// The file under `root` a request path names, or null: no "..", no link out of the folder.
async function fileFor(root, requestPath) {
  let path;
  try {
    path = decodeURIComponent(requestPath.split('?')[0]);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  if (path.endsWith('/')) path += 'index.html';
  const candidate = resolve(root, `.${path}`);
  if (candidate !== root && !candidate.startsWith(root + sep)) return null;
  try {
    const real = await realpath(candidate);
    if (!real.startsWith(root + sep) || !(await stat(real)).isFile()) return null;
    return real;
  } catch {
    return null;
  }
}

// Starts the server; resolves to {server, url} once it listens.
export async function serve(folder, port = 0) {
  const root = await realpath(resolve(folder));
  // Node's own limit on a request's head is 16 KB; a link's query may be longer, and the
  // page itself answers it with the reason it cannot be painted.
  const server = createServer({ maxHeaderSize: MaxHeadBytes }, async (request, response) => {
    const file = request.method === 'GET' || request.method === 'HEAD' ? await fileFor(root, request.url) : null;
    if (!file) {
      response.writeHead(request.method === 'GET' || request.method === 'HEAD' ? 404 : 405, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    const copy = await encodedCopy(file, request.headers['accept-encoding']);
    const body = await readFile(copy.path);
    response.writeHead(200, {
      'Content-Type': types[extname(file)] ?? 'application/octet-stream',
      'Content-Length': body.length,
      'X-Content-Type-Options': 'nosniff',
      'Cache-Control': 'no-cache',
      Vary: 'Accept-Encoding',
      ...(copy.encoding && { 'Content-Encoding': copy.encoding }),
    });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  await new Promise((ready, failed) => {
    server.once('error', failed);
    server.listen(port, '127.0.0.1', ready);
  });
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, port = '8080'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, Number(port)).then(
    ({ url }) => console.log(`Serving ${join(resolve(folder))} at ${url} (Ctrl+C stops)`),
    (error) => {
      console.error(`serve: ${error.message}`);
      process.exit(1);
    });
}
