'use strict';
// A small static file server for the built page: the files of one folder,
// nothing else, on 127.0.0.1. Run alone it serves until stopped:
//   node tests/web/static_server.js FOLDER [PORT]
const crypto = require('crypto');
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};

// Resolves with { server, url } once it listens; port 0 takes a free port.
// Tests may change what is served, at any time, through `rules`: `missing`,
// file names answered with 404; `delayMs`, a wait before a file by name;
// `holdUntil`, a promise by name that the file waits for; `rewrite`, a
// function of the text by name; `log`, an array that gets { name, status }
// for every answer.
// As most static hosts do, every file carries a validator (an ETag of its
// bytes) and may be kept by the browser only if it asks again before use:
// a browser that has a file gets 304 and no body, and never a stale one.
function serve(folder, port = 0, rules = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://host').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    const base = path.basename(file);
    const type = types[path.extname(file)];
    const answer = (status, headers, body) => {
      if (rules.log) rules.log.push({ name: base, status });
      response.writeHead(status, headers);
      response.end(body);
    };
    if (!file.startsWith(root + path.sep) || !type || !fs.existsSync(file) ||
        (rules.missing || []).includes(base)) {
      answer(404, { 'Content-Type': 'text/plain' }, 'not found\n');
      return;
    }
    const send = () => {
      const rewrite = (rules.rewrite || {})[base];
      const body = rewrite ? Buffer.from(rewrite(fs.readFileSync(file, 'utf8'))) : fs.readFileSync(file);
      const etag = `"${crypto.createHash('sha256').update(body).digest('hex').slice(0, 16)}"`;
      const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache', ETag: etag };
      if (request.headers['if-none-match'] === etag) answer(304, headers);
      else answer(200, headers, body);
    };
    Promise.resolve((rules.holdUntil || {})[base])
      .then(() => setTimeout(send, (rules.delayMs || {})[base] || 0));
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

module.exports = { serve };

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: static_server.js FOLDER [PORT]');
    process.exit(2);
  }
  serve(folder, Number(port || 8080)).then(({ url }) => console.log(`Serving ${folder} at ${url}`),
    (error) => { console.error(`static_server: ${error.message}`); process.exit(1); });
}
