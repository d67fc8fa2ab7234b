// What every browser test of the web build (build/web, made by scripts/build-web) shares, whatever the
// engine: the site's server, the game's turns, screenshots and their comparison with the native
// program's own, the way through the prologue to the stage, and the page's errors. A page is a puppeteer
// page or anything with its few calls (webdriver.js). What a page shows is judged against the native
// program's screenshots, never by how fast the frames come.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ORVANTA_WEB_SITE || path.join(root, 'build/web');
const shots = process.env.ORVANTA_WEB_SHOTS || path.join(root, 'build/web-test');
const fixtures = path.join(root, 'tests/fixtures/app');
// Generous: the machine may be busy; only a page that never gets there fails.
export const patience = 120_000;

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

// Put first in the page's head by the server: what the page threw, left rejected or logged as an error,
// kept in the tab's session storage over reloads for pageErrors. A WebDriver session reports none.
const errorCollector = `<script>(function () {
  function keep(text) {
    var kept = JSON.parse(sessionStorage.getItem('orvanta-test-errors') || '[]');
    kept.push(String(text));
    sessionStorage.setItem('orvanta-test-errors', JSON.stringify(kept));
  }
  addEventListener('error', function (event) { keep(event.message); });
  addEventListener('unhandledrejection', function (event) {
    keep('unhandled rejection: ' + (event.reason && event.reason.message || event.reason));
  });
  var error = console.error;
  console.error = function () {
    keep(Array.prototype.join.call(arguments, ' '));
    return error.apply(console, arguments);
  };
})();</script>`;

// The site on a port of its own at 127.0.0.1, which browsers trust as a secure origin for the service
// worker; server.origin is its address.
export async function serveSite() {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web build in ${site}: run scripts/build-web`);
  fs.mkdirSync(shots, { recursive: true });
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (request.method !== 'GET' || !file.startsWith(site + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    if (file.endsWith('.html'))
      response.end(fs.readFileSync(file, 'utf8').replace('<head>', `<head>${errorCollector}`));
    else
      fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  server.origin = `http://127.0.0.1:${server.address().port}`;
  return server;
}

export async function stopServing(server) {
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
}

export async function pageErrors(page) {
  return page.evaluate(() => JSON.parse(sessionStorage.getItem('orvanta-test-errors') || '[]'));
}

// Opens the game at the size, with the flags in the address, and waits for its first frame; returns the
// milliseconds from the navigation to that frame.
export async function openGame(page, origin, { width, height, scale = 1, mobile = false }, flags = '?seed=7&mute') {
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: mobile, hasTouch: mobile });
  await page.goto(`${origin}/index.html${flags}`);
  await waitForTurns(page, 1);
  return page.evaluate(() => Module.orvantaFirstTurnTime);
}

export async function waitForTurns(page, count) {
  try {
    await page.waitForFunction((n) => window.Module && Module.orvantaTurns >= n, { timeout: patience }, count);
  } catch (error) {
    const cover = await page.evaluate(() => document.getElementById('cover')?.innerText);
    throw new Error(`the game did not reach turn ${count}: ${error.message}; page says "${cover}"; ${await pageErrors(page)}`);
  }
}

export async function getTurns(page) {
  return page.evaluate(() => Module.orvantaTurns);
}

// Lets the game play on for a number of turns.
export async function playTurns(page, count) {
  await waitForTurns(page, (await getTurns(page)) + count);
}

export async function shoot(page, name) {
  const picture = await page.screenshot({ path: path.join(shots, `${name}.png`) });
  return Buffer.from(picture).toString('base64');
}

export function fixture(name) {
  return fs.readFileSync(path.join(fixtures, `${name}.png`)).toString('base64');
}

// The page the pictures are compared in.
let lab;

export function useLab(page) {
  lab = page;
}

// Compares two pictures, the second scaled to the first's size, in the lab page: the mean difference of
// every channel (0 to 255); over a grid of 9 × 16 blocks within the rows from top to bottom (fractions
// of the height), the mean difference of the blocks' average colours, which animation barely moves, and
// their correlation (1: the same pattern), which a translucent veil over the picture does not move.
export async function compare(first, second, { top = 0, bottom = 1 } = {}) {
  return lab.evaluate(async (a, b, top, bottom) => {
    async function pixels(base64, width, height) {
      const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
      const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
      const canvas = new OffscreenCanvas(width || bitmap.width, height || bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0, canvas.width, canvas.height);
      return context.getImageData(0, 0, canvas.width, canvas.height);
    }
    const one = await pixels(a);
    const two = await pixels(b, one.width, one.height);
    let sum = 0;
    for (let i = 0; i < one.data.length; i += 4)
      for (let c = 0; c < 3; ++c)
        sum += Math.abs(one.data[i + c] - two.data[i + c]);
    const columns = 9, rows = 16;
    const blocks = (image) => {
      const means = [];
      for (let by = Math.floor(rows * top); by < Math.ceil(rows * bottom); ++by)
        for (let bx = 0; bx < columns; ++bx) {
          const mean = [0, 0, 0];
          let n = 0;
          for (let y = Math.floor(by * image.height / rows); y < Math.floor((by + 1) * image.height / rows); ++y)
            for (let x = Math.floor(bx * image.width / columns); x < Math.floor((bx + 1) * image.width / columns); ++x, ++n)
              for (let c = 0; c < 3; ++c)
                mean[c] += image.data[(y * image.width + x) * 4 + c];
          means.push(mean.map((v) => v / n));
        }
      return means;
    };
    const flatOne = blocks(one).flat(), flatTwo = blocks(two).flat();
    const average = (values) => values.reduce((s, v) => s + v, 0) / values.length;
    const centre = (values) => values.map((v) => v - average(values));
    const x = centre(flatOne), y = centre(flatTwo);
    const dot = (p, q) => p.reduce((s, v, i) => s + v * q[i], 0);
    return {
      mean: sum / (one.width * one.height * 3),
      blocks: flatOne.reduce((s, v, i) => s + Math.abs(v - flatTwo[i]), 0) / flatOne.length,
      pattern: dot(x, y) / Math.sqrt(dot(x, x) * dot(y, y) || 1),
    };
  }, first, second, top, bottom);
}

// The stage's upper part (the status bar, the brick wall, the idols' heads) has the native stage's
// pattern, even under a tutorial's veil; no page of the prologue comes near it.
export async function looksLikeTheStage(picture) {
  const stage = await compare(picture, fixture('main_scene_route0'), { top: 0, bottom: 0.4 });
  return { stage: stage.pattern > 0.8, distances: stage };
}

export async function clickMiddle(page) {
  const { width, height } = page.viewport();
  await page.mouse.click(width / 2, height / 2);
}

// Clicks through the prologue until the stage shows, kept as the screenshot of the name; the number of
// clicks.
export async function clickToTheStage(page, name = 'stage') {
  for (let clicks = 1; clicks <= 120; ++clicks) {
    await clickMiddle(page);
    await playTurns(page, 15);
    if ((await looksLikeTheStage(await shoot(page, name))).stage)
      return clicks;
  }
  return 0;
}
