// The site as a static web host serves it, on 127.0.0.1 at a free port, for the browser tests
// (through driver.js) and the measurements.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css',
  '.webmanifest': 'application/manifest+json', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.json': 'application/json',
};

// Resolves to the listening server; its address().port is the port. `headers` go with every
// answer. A folder is answered by its index.html, or a redirect to the address with a slash.
function serve(folder, headers = {}) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const pathname = new URL(request.url, 'http://x').pathname;
    let file = path.join(root, path.normalize(decodeURIComponent(pathname)));
    if (file !== root && !file.startsWith(root + path.sep)) {
      response.writeHead(404, headers).end();
      return;
    }
    let stat = fs.statSync(file, {throwIfNoEntry: false});
    if (stat && stat.isDirectory()) {
      if (!pathname.endsWith('/')) {
        response.writeHead(301, {...headers, Location: pathname + '/'}).end();
        return;
      }
      file = path.join(file, 'index.html');
      stat = fs.statSync(file, {throwIfNoEntry: false});
    }
    if (!stat || !stat.isFile()) {
      response.writeHead(404, headers).end();
      return;
    }
    response.writeHead(200, {...headers, 'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The options that launch Debian's chromium headless, quiet and alone.
function chromiumOptions() {
  const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
                '--disable-sync', '--no-first-run'];
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return {executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args};
}

module.exports = {serve, chromiumOptions};
