'use strict';
// Copies of the built page that a test may change as a new build would, and
// the service worker made for a changed copy as the build makes it.
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

// The names of the files the page's worker keeps, as the build listed them.
function keptFiles(folder) {
  const worker = fs.readFileSync(path.join(folder, 'service-worker.js'), 'utf8');
  return worker.match(/const pageFiles = \[([^\]]*)\]/)[1].match(/[^' ,]+/g);
}

// The page's files alone (the worker and the files it keeps, without the
// build's own), in a folder of their own.
function copyOfPage(pageFolder) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tasvenko-page-'));
  for (const name of ['service-worker.js', ...keptFiles(pageFolder)]) {
    fs.copyFileSync(path.join(pageFolder, name), path.join(folder, name));
  }
  return folder;
}

// The worker as the build makes it, for the page's files in `folder`.
function makeServiceWorker(folder) {
  const files = fs.readdirSync(folder).filter((name) => name !== 'service-worker.js')
    .map((name) => path.join(folder, name));
  const web = path.join(__dirname, '../../platform/web');
  execFileSync('cmake', [`-DPAGE_DIR=${folder}`, `-DFILES=${files.join('|')}`,
    `-DTEMPLATE=${web}/service-worker.js.in`, '-P', `${web}/service_worker.cmake`]);
}

module.exports = { keptFiles, copyOfPage, makeServiceWorker };
