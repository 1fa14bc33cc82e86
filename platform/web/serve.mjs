// Serves the web build's site folder over HTTP: the files with their types, compressed for
// browsers that take gzip, and revalidated on every load (ETag), so that a rebuilt game is
// picked up at the next reload while an unchanged one costs no download.
//
//   node platform/web/serve.mjs SITE [--host 127.0.0.1] [--port 8080]

import { createHash } from 'node:crypto';
import { readFile, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.webmanifest': 'application/manifest+json',
  '.json': 'application/json',
  '.png': 'image/png',
};

// Compressed once per file version.
const packed = new Map();

async function load(path) {
  const info = await stat(path);
  if (!info.isFile()) return null;
  const key = `${path}:${info.mtimeMs}:${info.size}`;
  let entry = packed.get(path);
  if (!entry || entry.key !== key) {
    const body = await readFile(path);
    const tag = `"${createHash('sha1').update(body).digest('base64url')}"`;
    const compressible = extname(path) !== '.png';
    entry = { key, body, tag, gzip: compressible ? gzipSync(body, { level: 9 }) : null };
    packed.set(path, entry);
  }
  return entry;
}

/// Starts serving `root`; resolves to the listening server.
export function serve({ root, host = '127.0.0.1', port = 8080 }) {
  const base = resolve(root);
  const server = createServer(async (request, response) => {
    try {
      if (request.method !== 'GET' && request.method !== 'HEAD') {
        response.writeHead(405, { Allow: 'GET, HEAD' }).end();
        return;
      }
      let name = decodeURIComponent(new URL(request.url, 'http://here').pathname);
      if (name.endsWith('/')) name += 'index.html';
      // Only files inside the site folder are served.
      const path = normalize(join(base, name));
      if (path !== base && !path.startsWith(base + sep)) {
        response.writeHead(403).end();
        return;
      }
      const entry = await load(path).catch(() => null);
      if (!entry) {
        response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
        return;
      }
      const headers = {
        'Content-Type': TYPES[extname(path)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
        ETag: entry.tag,
        Vary: 'Accept-Encoding',
      };
      if (request.headers['if-none-match'] === entry.tag) {
        response.writeHead(304, headers).end();
        return;
      }
      let body = entry.body;
      if (entry.gzip && /\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
        headers['Content-Encoding'] = 'gzip';
        body = entry.gzip;
      }
      headers['Content-Length'] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === 'HEAD' ? undefined : body);
    } catch (e) {
      if (!response.headersSent) response.writeHead(400, { 'Content-Type': 'text/plain' });
      response.end('Bad request\n');
    }
  });
  return new Promise((done, failed) => {
    server.once('error', failed);
    server.listen(port, host, () => done(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const option = (name, fallback) => {
    const at = args.indexOf(name);
    return at >= 0 && at + 1 < args.length ? args.splice(at, 2)[1] : fallback;
  };
  const host = option('--host', '127.0.0.1');
  const port = Number(option('--port', '8080'));
  const root = args[0];
  if (!root || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('usage: node serve.mjs SITE [--host ADDRESS] [--port PORT]');
    process.exit(2);
  }
  serve({ root, host, port }).then((server) => {
    const { address, port: bound } = server.address();
    const shown = address.includes(':') ? `[${address}]` : address;
    console.log(`Wealth Run is served at http://${shown}:${bound}/ (Ctrl+C stops it)`);
  }, (e) => {
    console.error(`Cannot serve on ${host}:${port}: ${e.message}`);
    process.exit(1);
  });
}
