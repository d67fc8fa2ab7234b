// The web build (build/web, made by scripts/build-web) played in Debian's Chromium, headless, through the
// DevTools protocol: the first frame, the prologue's pages turned by a click and by a touch on a phone,
// the stage, the store brought back from IndexedDB on a reload, the save's export as a download and its
// import through the file picker, and the offline copy. What a page shows
// is judged against the native program's own screenshots, never by how fast the frames come.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const site = process.env.ORVANTA_WEB_SITE || path.join(root, 'build/web');
const shots = process.env.ORVANTA_WEB_SHOTS || path.join(root, 'build/web-test');
const fixtures = path.join(root, 'tests/fixtures/app');
const nativeProgram = process.env.ORVANTA_NATIVE || path.join(root, 'build/dev/app/orvanta');
// Generous: the machine may be busy; only a page that never gets there fails.
const patience = 120_000;

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
};

let server;
let origin;
let browser;
let lab;

function serveSite() {
  return http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(site, name === '/' ? 'index.html' : name);
    if (request.method !== 'GET' || !file.startsWith(site + path.sep) || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(response);
  });
}

function findChromium() {
  if (process.env.CHROMIUM)
    return process.env.CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'], { encoding: 'utf8' }).trim();
}

before(async () => {
  assert.ok(fs.existsSync(path.join(site, 'index.html')), `no web build in ${site}: run scripts/build-web`);
  fs.mkdirSync(shots, { recursive: true });
  server = serveSite();
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  origin = `http://127.0.0.1:${server.address().port}`;
  const flags = ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // A test page in the background must still get its frames.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
  if (process.getuid?.() === 0)
    flags.push('--no-sandbox');
  browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, args: flags,
    userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), 'orvanta-chromium-')),
  });
  lab = await browser.newPage();
});

after(async () => {
  await browser?.close();
  server?.closeAllConnections?.();
  await new Promise((resolve) => (server ? server.close(resolve) : resolve()));
});

// Opens the game at the size, with the flags in the address, and waits for its first frame; returns the
// milliseconds from the navigation to that frame.
async function openGame(page, { width, height, scale = 1, mobile = false }, flags = '?seed=7&mute') {
  await page.setViewport({ width, height, deviceScaleFactor: scale, isMobile: mobile, hasTouch: mobile });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(`${origin}/index.html${flags}`);
  await waitForTurns(page, 1, errors);
  return page.evaluate(() => Module.orvantaFirstTurnTime);
}

async function waitForTurns(page, count, errors = []) {
  try {
    await page.waitForFunction((n) => window.Module && Module.orvantaTurns >= n, { timeout: patience }, count);
  } catch (error) {
    const cover = await page.evaluate(() => document.getElementById('cover')?.innerText);
    throw new Error(`the game did not reach turn ${count}: ${error.message}; page says "${cover}"; ${errors.join('; ')}`);
  }
}

async function getTurns(page) {
  return page.evaluate(() => Module.orvantaTurns);
}

// Lets the game play on for a number of turns.
async function playTurns(page, count) {
  await waitForTurns(page, (await getTurns(page)) + count);
}

async function shoot(page, name) {
  const picture = await page.screenshot({ path: path.join(shots, `${name}.png`) });
  return Buffer.from(picture).toString('base64');
}

function fixture(name) {
  return fs.readFileSync(path.join(fixtures, `${name}.png`)).toString('base64');
}

// Compares two pictures, the second scaled to the first's size, in the lab page: the mean difference of
// every channel (0 to 255); over a grid of 9 × 16 blocks within the rows from top to bottom (fractions
// of the height), the mean difference of the blocks' average colours, which animation barely moves, and
// their correlation (1: the same pattern), which a translucent veil over the picture does not move.
async function compare(first, second, { top = 0, bottom = 1 } = {}) {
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
async function looksLikeTheStage(picture) {
  const stage = await compare(picture, fixture('main_scene_route0'), { top: 0, bottom: 0.4 });
  return { stage: stage.pattern > 0.8, distances: stage };
}

async function clickMiddle(page) {
  const { width, height } = page.viewport();
  await page.mouse.click(width / 2, height / 2);
}

// Clicks through the prologue until the stage shows; the number of clicks.
async function clickToTheStage(page) {
  for (let clicks = 1; clicks <= 120; ++clicks) {
    await clickMiddle(page);
    await playTurns(page, 15);
    if ((await looksLikeTheStage(await shoot(page, 'stage'))).stage)
      return clicks;
  }
  return 0;
}

async function waitForSavedFolder(page) {
  await page.waitForFunction(() => Module.orvantaSaves > 0 && !Module.orvantaSaving, { timeout: patience });
}

// The native program on a data folder of its own; what it printed.
function runNative(dataFolder, ...flags) {
  return execFileSync(nativeProgram, ['--data-dir', dataFolder, ...flags], { encoding: 'utf8', stdio: 'pipe' });
}

// A click at a point given in the game's design units (320 wide, y upward from the bottom).
async function clickDesign(page, x, y) {
  const { width, height } = page.viewport();
  const scale = width / 320;
  await page.mouse.click(x * scale, height - y * scale);
}

// The status bar's button that opens the settings panel, the panel's buttons (game/SettingsView, its
// window centred in the visible height), and its confirmation's yes button (framework/CommonDialogView).
const settingsPanel = {
  openButton: (visible) => [158, visible - 97],
  exportButton: (visible) => [60, visible / 2 + 215 - 342],
  importButton: (visible) => [160, visible / 2 + 215 - 342],
  // The import's confirmation has three lines and its title (a window 170 high); OK hangs half a button
  // (80 × 43) left of and below its centre at (300, 275 − height / 2).
  yesButton: () => [300 - 40, 275 - 170 / 2 - 43 / 2],
};

async function pressOnPanel(page, which) {
  const { width, height } = page.viewport();
  await clickDesign(page, ...settingsPanel[which](height * 320 / width));
  await playTurns(page, 30);
}

// The panel's pink title "設定" stands where the stage has only its status bar's green button.
async function showsSettingsPanel(picture) {
  return lab.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const { data } = context.getImageData(0.4 * bitmap.width, 0.13 * bitmap.height, 0.2 * bitmap.width, 0.06 * bitmap.height);
    let pink = 0;
    for (let i = 0; i < data.length; i += 4)
      if (data[i] > 180 && data[i] - data[i + 1] > 60 && data[i] - data[i + 2] > 60)
        ++pink;
    return pink > 50;
  }, picture);
}

// The stage's first tutorial messages hold the presses until they are read through with clicks.
async function openSettings(page) {
  for (let presses = 1; presses <= 60; ++presses) {
    await pressOnPanel(page, 'openButton');
    if (await showsSettingsPanel(await shoot(page, 'settings')))
      return presses;
    await clickMiddle(page);
    await playTurns(page, 30);
  }
  assert.fail('the settings panel did not open');
}

// The data folder's file names as the browser keeps them in IndexedDB.
async function listSavedFolder(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open('/orvanta');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const keys = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
      keys.onsuccess = () => resolve(keys.result.map((key) => key.split('/').pop()));
      keys.onerror = () => reject(keys.error);
    };
  }));
}

// Opens the import's confirmation, says yes and gives the file picker the file; the console lines the
// game wrote until the picked file was checked and, when it was queued, the data folder saved (a refused
// file changes nothing, so nothing needs saving).
async function importThroughPicker(page, lines, file) {
  await pressOnPanel(page, 'importButton');
  await playTurns(page, 60);
  const saves = await page.evaluate(() => Module.orvantaSaves);
  const [chooser] = await Promise.all([page.waitForFileChooser({ timeout: patience }), pressOnPanel(page, 'yesButton')]);
  const from = lines.length;
  await chooser.accept([file]);
  const answered = (line) => /was not imported|will replace the save at the next start/.test(line);
  const deadline = Date.now() + patience;
  while (!lines.slice(from).some(answered) && Date.now() < deadline)
    await playTurns(page, 10);
  if (lines.slice(from).some((line) => /will replace the save at the next start/.test(line)))
    await page.waitForFunction((n) => Module.orvantaSaves > n && !Module.orvantaSaving, { timeout: patience }, saves);
  return lines.slice(from);
}

test('a new player sees the prologue, turns its pages by clicks to the stage, and the stage comes back on a reload', async (t) => {
  const page = await browser.newPage();
  const firstFrame = await openGame(page, { width: 270, height: 480 });
  t.diagnostic(`first frame ${Math.round(firstFrame)} ms after the navigation`);

  await t.test('frames go on and the first page is the native program\'s', async (step) => {
    const turns = await getTurns(page);
    await playTurns(page, 90);
    assert.ok((await getTurns(page)) > turns);
    const shown = await compare(await shoot(page, 'prologue'), fixture('prologue_first_page'));
    step.diagnostic(`against the native first page: ${JSON.stringify(shown)}`);
    assert.ok(shown.mean < 8 && shown.blocks < 4, `the first page differs from the native one: ${JSON.stringify(shown)}`);
  });

  await t.test('a click turns the page, waiting does not', async () => {
    const before = await shoot(page, 'prologue');
    await playTurns(page, 30);
    const waited = await compare(before, await shoot(page, 'prologue-waited'));
    await clickMiddle(page);
    await playTurns(page, 60);
    const turned = await compare(before, await shoot(page, 'prologue-turned'));
    assert.ok(waited.mean < 1, `the page changed without a click: ${JSON.stringify(waited)}`);
    assert.ok(turned.mean > 5 * Math.max(waited.mean, 1), `the click did not turn the page: ${JSON.stringify(turned)}`);
  });

  await t.test('clicks reach the stage', async () => {
    const clicks = await clickToTheStage(page);
    assert.ok(clicks > 0, 'the stage never showed');
    t.diagnostic(`the stage after ${clicks} more clicks`);
  });

  await t.test('a reload opens on the stage: the store came back from IndexedDB', async () => {
    await waitForSavedFolder(page);
    await page.reload();
    await waitForTurns(page, 60);
    const verdict = await looksLikeTheStage(await shoot(page, 'stage-reloaded'));
    assert.ok(verdict.stage, `the reload did not open on the stage: ${JSON.stringify(verdict.distances)}`);
  });

  const transfer = fs.mkdtempSync(path.join(os.tmpdir(), 'orvanta-web-saves-'));
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));

  await t.test('the settings panel\'s export is a download, a save the native program imports', { timeout: patience }, async () => {
    const downloads = path.join(transfer, 'downloads');
    const cdp = await browser.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
    const begun = new Promise((resolve) => cdp.once('Browser.downloadWillBegin', resolve));
    const done = new Promise((resolve) => cdp.on('Browser.downloadProgress', (event) => {
      if (event.state !== 'inProgress')
        resolve(event);
    }));
    t.diagnostic(`the settings panel opened at press ${await openSettings(page)}`);
    await pressOnPanel(page, 'exportButton');
    await shoot(page, 'settings-exported');
    const name = (await begun).suggestedFilename;
    assert.equal((await done).state, 'completed');
    assert.match(name, /^orvanta-\d{4}-\d\d-\d\d\.save$/);

    const text = fs.readFileSync(path.join(downloads, name), 'utf8').trimEnd().split('\n');
    assert.equal(text[0], 'orvanta-save 1');
    assert.match(text.at(-1), /^crc32 [0-9a-f]{8}$/);
    assert.ok(text.length > 3, `the download holds no rows: ${text}`);
    const said = runNative(path.join(transfer, 'native'), '--import-save', path.join(downloads, name));
    assert.match(said, new RegExp(`imported ${text.length - 2} saved values`));
    fs.copyFileSync(path.join(downloads, name), path.join(transfer, 'exported.save'));
    await cdp.detach();
  });

  await t.test('a damaged file picked for the import is refused and nothing is queued', { timeout: patience }, async () => {
    // One value changed under the same checksum.
    const damaged = path.join(transfer, 'damaged.save');
    fs.writeFileSync(damaged, fs.readFileSync(path.join(transfer, 'exported.save'), 'utf8').replace(/^integer \S+ \d+$/m, (row) => `${row}9`));
    const said = await importThroughPicker(page, lines, damaged);
    assert.ok(said.some((line) => /orvanta-picked\.save was not imported/.test(line)), `not refused: ${said}`);
    const saved = await listSavedFolder(page);
    assert.ok(!saved.includes('orvanta-import.pending') && !saved.includes('orvanta-picked.save'), `left behind: ${saved}`);
  });

  // A fresh native store is a first launch: after the import the page opens on the prologue again.
  await t.test('a native save picked for the import is queued, kept, and opens with the page', { timeout: patience }, async () => {
    const native = path.join(transfer, 'fresh');
    runNative(native, '--headless', '--frames', '5', '--mute', '--seed', '7');
    runNative(native, '--export-save', path.join(transfer, 'fresh.save'));
    const said = await importThroughPicker(page, lines, path.join(transfer, 'fresh.save'));
    assert.ok(said.some((line) => /will replace the save at the next start/.test(line)), `not queued: ${said}`);
    assert.ok((await listSavedFolder(page)).includes('orvanta-import.pending'));
    await shoot(page, 'settings-import-queued');

    const from = lines.length;
    await page.reload();
    await waitForTurns(page, 90);
    assert.ok(lines.slice(from).some((line) => /imported \d+ saved values from \/orvanta\/orvanta-import\.pending/.test(line)),
      `no import at the start: ${lines.slice(from)}`);
    const shown = await compare(await shoot(page, 'imported'), fixture('prologue_first_page'));
    assert.ok(shown.blocks < 8, `the imported first launch does not show the prologue: ${JSON.stringify(shown)}`);
  });
  fs.rmSync(transfer, { recursive: true, force: true });
  await page.close();
});

// The loudest sample SDL's audio hands the browser over a number of turns.
async function measureAudioPeak(page, turns) {
  await page.evaluate(() => {
    const node = Module.SDL2.audio.scriptProcessorNode;
    const feed = node.onaudioprocess;
    Module.orvantaAudioPeak = 0;
    node.onaudioprocess = (event) => {
      feed(event);
      for (let channel = 0; channel < event.outputBuffer.numberOfChannels; ++channel)
        for (const sample of event.outputBuffer.getChannelData(channel))
          Module.orvantaAudioPeak = Math.max(Module.orvantaAudioPeak, Math.abs(sample));
    };
  });
  await playTurns(page, turns);
  return page.evaluate(() => Module.orvantaAudioPeak);
}

// With sound on: the touch also goes through SDL's audio, which must be running after it and playing the
// prologue's music, which the browser's mixer must be able to decode.
test('on a phone the canvas has the device\'s pixels, follows a rotation, and a touch turns the page', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  await openGame(page, { width: 390, height: 844, scale: 2, mobile: true }, '?seed=7');
  await playTurns(page, 90);
  const size = () => page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  assert.deepEqual(await size(), [780, 1688]);
  const prologue = await shoot(page, 'phone');
  assert.ok((await compare(prologue, fixture('prologue_first_page'))).blocks < 8, 'the phone does not show the prologue');

  await page.touchscreen.tap(195, 422);
  await playTurns(page, 60);
  const turned = await compare(prologue, await shoot(page, 'phone-turned'));
  assert.ok(turned.mean > 3, `the touch did not turn the page: ${JSON.stringify(turned)}`);
  assert.equal(await page.evaluate(() => Module.SDL2?.audioContext?.state), 'running');
  const peak = await measureAudioPeak(page, 60);
  assert.ok(peak > 0.01, `the music is silent: the loudest sample is ${peak}`);
  assert.deepEqual(lines.filter((line) => line.includes('SdlMixerAudioEngine')), []);

  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  await page.waitForFunction(() => Module.canvas.width === 1688 && Module.canvas.height === 780, { timeout: patience });
  await playTurns(page, 30);
  await shoot(page, 'phone-landscape');

  await context.close();
});

// A headless tab is never hidden, so the page is told so the way the browser would tell it. The game
// must hear of it inside the event (a hidden tab gets no frames to pump SDL's events) and save.
test('hiding the page sends the game to the background at once and saves; showing it brings it back', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await openGame(page, { width: 270, height: 480 });
  await playTurns(page, 30);
  await waitForSavedFolder(page);
  const tell = (state) => page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
    const saves = Module.orvantaSaves;
    document.dispatchEvent(new Event('visibilitychange'));
    return { said: Module.errorLines.slice(-3), saving: Module.orvantaSaving, saves };
  }, state);

  const hidden = await tell('hidden');
  assert.ok(hidden.said.includes('orvanta: to the background'), `not sent to the background: ${hidden.said}`);
  assert.ok(hidden.saving, 'no save started when the page was hidden');
  await page.waitForFunction((n) => Module.orvantaSaves > n, { timeout: patience }, hidden.saves);

  const shown = await tell('visible');
  assert.ok(shown.said.includes('orvanta: back to the foreground'), `not brought back: ${shown.said}`);
  await playTurns(page, 10);
  await context.close();
});

// Saved data the browser cannot hand back must never be started over and then saved on top of.
test('a saved folder that cannot be read stops the page with a message, and the game never starts', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    indexedDB.open = () => { throw new DOMException('the storage is damaged', 'UnknownError'); };
  });
  await page.setViewport({ width: 270, height: 480 });
  await page.goto(`${origin}/index.html?seed=7&mute`);
  await page.waitForFunction(() => document.getElementById('cover').classList.contains('failed'), { timeout: patience });
  const said = await page.evaluate(() => document.getElementById('message').innerText);
  assert.match(said, /保存データを読み込めませんでした/);
  // The start waits on the folder, which the failure never hands over: main is never called.
  assert.equal(await page.evaluate(() => Boolean(Module.calledRun || Module.orvantaTurns)), false, 'the game started anyway');
  await shoot(page, 'unreadable-save');
  await context.close();
});

// Every entry of the saved folder in IndexedDB: its modification time, its size and, for the
// generation number the saves carry, its text.
async function readSavedEntries(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const opening = indexedDB.open('/orvanta');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const store = opening.result.transaction('FILE_DATA').objectStore('FILE_DATA');
      const entries = {};
      const cursor = store.openCursor();
      cursor.onerror = () => reject(cursor.error);
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) {
          opening.result.close();
          resolve(entries);
          return;
        }
        const value = at.value;
        const size = value.contents ? value.contents.length : 0;
        entries[at.key.split('/').pop()] = { time: value.timestamp.getTime(), size,
          text: at.key.endsWith('save-generation') ? new TextDecoder().decode(value.contents) : undefined };
        at.continue();
      };
    };
  }));
}

// Tells the page it was hidden or shown, as the browser would (a headless tab never is); the game saves
// when hidden.
async function setVisibility(page, state) {
  await page.evaluate((state) => {
    Object.defineProperty(document, 'visibilityState', { value: state, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, state);
}

async function coverText(page) {
  return page.evaluate(() => (document.getElementById('cover').hidden ? '' : document.getElementById('message').innerText));
}

test('one tab plays at a time: a second tab waits with a word, and starts once the first one closes', async () => {
  const context = await browser.createBrowserContext();
  const first = await context.newPage();
  await openGame(first, { width: 270, height: 480 });
  await waitForSavedFolder(first);

  const second = await context.newPage();
  await second.setViewport({ width: 270, height: 480 });
  await second.goto(`${origin}/index.html?seed=7&mute`);
  await second.waitForFunction(() => window.Module && Module.orvantaTabWaiting === true, { timeout: patience });
  assert.match(await coverText(second), /別のタブで開いています/);
  await shoot(second, 'second-tab-waiting');
  // A tab behind another gets no frames in the headless browser.
  await first.bringToFront();
  await playTurns(first, 60);
  assert.equal(await second.evaluate(() => Boolean(Module.calledRun || Module.orvantaTurns)), false,
    'the second tab started while the first plays');

  await first.close();
  await second.bringToFront();
  await waitForTurns(second, 30);
  assert.equal(await coverText(second), '');
  await context.close();
});

// A browser without Web Locks lets both tabs play; the generation number the saves carry stops the one
// whose save another tab has overtaken, before it writes anything.
test('without Web Locks, a tab that another tab saved after stops at its next save and writes nothing', async () => {
  const context = await browser.createBrowserContext();
  const withoutLocks = async (page) => page.evaluateOnNewDocument(() => {
    Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined, configurable: true });
  });
  const stale = await context.newPage();
  await withoutLocks(stale);
  await openGame(stale, { width: 270, height: 480 });
  await waitForSavedFolder(stale);
  const fresh = await context.newPage();
  await withoutLocks(fresh);
  await openGame(fresh, { width: 270, height: 480 });
  await waitForSavedFolder(fresh);
  const newer = await readSavedEntries(fresh);
  const saves = await stale.evaluate(() => Module.orvantaSaves);

  await setVisibility(stale, 'hidden');
  await stale.waitForFunction(() => !Module.orvantaSaving && document.getElementById('cover').classList.contains('failed'),
    { timeout: patience });
  assert.match(await coverText(stale), /別のタブで記録が進みました/);
  assert.equal(await stale.evaluate(() => Module.orvantaSaves), saves, 'the stale tab counted a save');
  assert.deepEqual(await readSavedEntries(fresh), newer, 'the stale tab wrote over the newer save');
  await shoot(stale, 'stale-tab-stopped');
  await context.close();
});

// The DevTools protocol's quota override changes nothing in this Chromium, so a spent quota is the
// browser's answer to it: each write transaction is given up once its first write lands, as Chromium
// gives up one whose commit would pass the quota.
function fillQuotaOnDemand() {
  const put = IDBObjectStore.prototype.put;
  IDBObjectStore.prototype.put = function (...args) {
    const request = put.apply(this, args);
    if (window.orvantaQuotaFull)
      request.addEventListener('success', () => this.transaction.abort());
    return request;
  };
}

test('a save on a full storage quota shows the game\'s dialog, keeps the last good save, and saves again with room', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(fillQuotaOnDemand);
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  await openGame(page, { width: 270, height: 480 });
  await playTurns(page, 30);
  await waitForSavedFolder(page);
  const good = await readSavedEntries(page);
  assert.ok(!Object.keys(good).some((name) => name.endsWith('-wal')), `a journal is saved: ${Object.keys(good)}`);
  const bytes = await page.evaluate(() => Module.orvantaSavedBytes);
  assert.ok(bytes > 0 && bytes <= good['settings.sqlite3'].size + 1024, `a save copied ${bytes} bytes`);

  await page.evaluate(() => { window.orvantaQuotaFull = true; });
  await setVisibility(page, 'hidden');
  await page.waitForFunction(() => Module.orvantaSaveFailures > 0 && !Module.orvantaSaving, { timeout: patience });
  await setVisibility(page, 'visible');
  await playTurns(page, 30);
  assert.ok(lines.some((line) => line.includes('on screen: 記録できませんでした')), `no dialog: ${lines.slice(-5)}`);
  await shoot(page, 'save-failed');
  assert.deepEqual(await readSavedEntries(page), good, 'the failed save changed the last good one');

  await page.evaluate(() => { window.orvantaQuotaFull = false; });
  const saves = await page.evaluate(() => Module.orvantaSaves);
  await setVisibility(page, 'hidden');
  await page.waitForFunction((n) => Module.orvantaSaves > n && !Module.orvantaSaving, { timeout: patience }, saves);
  assert.notDeepEqual(await readSavedEntries(page), good);
  await context.close();
});

// The first line of the prologue as its script has it, with its speaker when it names one.
function prologueFirstPage() {
  const script = fs.readFileSync(path.join(root, 'resources/events/e0_enter.txt'), 'utf8');
  const page = script.slice(script.indexOf('<PAGE>')).split('</PAGE>')[0];
  return page.split('\n').filter((line) => line && !line.startsWith('<')).join('\n');
}

test('only the game\'s own address flags count: ?utm_source=x&seed=7 plays with seed 7, and the page reads the story out', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  await openGame(page, { width: 270, height: 480 }, '?utm_source=x&seed=7');
  await playTurns(page, 60);
  assert.deepEqual(await page.evaluate(() => Module.arguments), ['--seed', '7']);
  assert.ok(lines.some((line) => line.includes('"utm_source" is not the game\'s; ignored')), lines.join('\n'));
  const shown = await compare(await shoot(page, 'address-flags'), fixture('prologue_first_page'));
  assert.ok(shown.mean < 8 && shown.blocks < 4, `the first page differs from the native one: ${JSON.stringify(shown)}`);
  const words = await page.evaluate(() => document.getElementById('story-words').textContent);
  assert.equal(words, prologueFirstPage());
  assert.equal(await page.evaluate(() => document.getElementById('story-words').getAttribute('aria-live')), 'polite');
  await context.close();
});

// On a 360-wide phone the story's ログ button (60 × 22 units, 24.75 CSS px high) takes touches over at
// least 44 CSS px: presses 22 px above and 23 px below its centre open the backlog, which leaves the
// page's words as they are; a press 33 px below, in the message window, turns the page.
test('a touch target measures at least 44 CSS px on a 360 × 800 phone', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await openGame(page, { width: 360, height: 800 });
  // The event's entrance is over and the ログ button takes presses.
  await playTurns(page, 120);
  const scale = 360 / 320;
  const centre = { x: 280 * scale, y: 800 - 185 * scale };
  const words = () => page.evaluate(() => document.getElementById('story-words').textContent);
  const first = await words();
  assert.equal(first, prologueFirstPage());
  const before = await shoot(page, 'touch-target-before');
  for (const offset of [-22, 23]) {
    await page.mouse.click(centre.x, centre.y + offset);
    await playTurns(page, 30);
    const opened = await compare(before, await shoot(page, `touch-target-${offset}`));
    assert.ok(opened.mean > 3, `a press ${offset} px from the centre opened nothing: ${JSON.stringify(opened)}`);
    assert.equal(await words(), first, `a press ${offset} px from the centre turned the page`);
    await page.keyboard.press('Escape');
    await playTurns(page, 30);
  }
  await page.mouse.click(centre.x, centre.y + 33);
  await playTurns(page, 30);
  assert.notEqual(await words(), first, 'a press in the message window did not turn the page');
  await context.close();
});

// Whether a share of the picture's pixels in the rectangle (fractions of its size) has the colour.
async function showsColour(picture, { left, top, width, height }, colour) {
  return lab.evaluate(async (base64, left, top, width, height, colour) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext('2d');
    context.drawImage(bitmap, 0, 0);
    const { data } = context.getImageData(left * bitmap.width, top * bitmap.height, width * bitmap.width, height * bitmap.height);
    const is = {
      // Under a dialog's veil too.
      blue: (r, g, b) => b > r + 25 && b > g + 8,
      pink: (r, g, b) => r > 180 && r - g > 60 && r - b > 60,
    }[colour];
    let matching = 0;
    for (let i = 0; i < data.length; i += 4)
      if (is(data[i], data[i + 1], data[i + 2]))
        ++matching;
    return matching > data.length / 4 / 5;
  }, picture, left, top, width, height, colour);
}

// The stage's 加速入手 button opens the shop, whose share button is blue where the stage has none; its
// dialogs' OK (the welcome and the unavailable purchase both have a title and three lines, so their
// windows grow alike), and the buy button of the first pack (design units, at 9:16).
const shop = { openButton: [272, 135], shareButton: { left: 0.6, top: 0.7, width: 0.3, height: 0.06 },
  okButton: [164, 156], okArea: { left: 0.45, top: 0.705, width: 0.1, height: 0.04 }, buyButton: [251, 328] };

test('the shop\'s purchase on the web is answered as unavailable, in the game\'s words, and gives nothing', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const lines = [];
  page.on('console', (message) => lines.push(message.text()));
  await openGame(page, { width: 270, height: 480 });
  assert.ok(await clickToTheStage(page) > 0, 'the stage never showed');
  let opened = false;
  for (let presses = 0; presses < 40 && !opened; ++presses) {
    await clickDesign(page, ...shop.openButton);
    await playTurns(page, 30);
    opened = await showsColour(await shoot(page, 'shop'), shop.shareButton, 'blue');
    if (!opened) {
      await clickMiddle(page);
      await playTurns(page, 30);
    }
  }
  assert.ok(opened, 'the shop did not open');
  assert.ok(await showsColour(await shoot(page, 'shop-welcome'), shop.okArea, 'pink'), 'no welcome');
  await clickDesign(page, ...shop.okButton);
  await playTurns(page, 30);
  const from = lines.length;
  await clickDesign(page, ...shop.buyButton);
  await playTurns(page, 60);
  const said = lines.slice(from);
  assert.ok(said.some((line) => /no store on the web: boost_5 is not for sale/.test(line)), said.join('\n'));
  assert.ok(!said.some((line) => /PurchaseSuccess/.test(line)), said.join('\n'));
  assert.ok(await showsColour(await shoot(page, 'shop-unavailable'), shop.okArea, 'pink'), 'no message about it');
  await context.close();
});

// What a browser may do to the canvas: WebGL drawn by a software rasteriser (Firefox on Mesa's llvmpipe),
// no WebGL at all, a box laid out at fractional CSS pixels (WebKit), a failure no one caught.
async function openPatchedGame(patch, size) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(patch);
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  await openGame(page, size);
  return { context, page, errors };
}

test('WebGL on a software rasteriser is kept: the game starts and draws with it', async () => {
  const { context, page, errors } = await openPatchedGame(() => {
    for (const type of [WebGLRenderingContext, WebGL2RenderingContext]) {
      const read = type.prototype.getParameter;
      type.prototype.getParameter = function (name) {
        const rendererNames = [0x1F01, 0x9246]; // RENDERER, UNMASKED_RENDERER_WEBGL
        return rendererNames.includes(name) ? 'llvmpipe (LLVM 15.0.7, 256 bits)' : read.call(this, name);
      };
    }
  }, { width: 270, height: 480 });
  await playTurns(page, 60);
  assert.ok(await page.evaluate(() => Boolean(Module.canvas.getContext('webgl') || Module.canvas.getContext('webgl2'))),
    'the game does not draw with WebGL');
  const shown = await compare(await shoot(page, 'software-webgl'), fixture('prologue_first_page'));
  assert.ok(shown.blocks < 8, `the prologue is not shown: ${JSON.stringify(shown)}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('without WebGL the software renderer fills the canvas at device pixel ratio 2', async () => {
  const { context, page, errors } = await openPatchedGame(() => {
    const get = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
      return /webgl/.test(type) ? null : get.call(this, type, ...rest);
    };
  }, { width: 270, height: 480, scale: 2 });
  await playTurns(page, 60);
  assert.deepEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [540, 960]);
  const shown = await compare(await shoot(page, 'no-webgl'), fixture('prologue_first_page'));
  assert.ok(shown.blocks < 8, `the prologue does not fill the canvas: ${JSON.stringify(shown)}`);
  assert.deepEqual(errors, []);
  await context.close();
});

test('a canvas laid out at fractional CSS pixels gets its rounded device-pixel box', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await openGame(page, { width: 447, height: 844, scale: 2 });
  await page.evaluate(() => {
    Object.assign(Module.canvas.style, { width: '446.98px', height: '843.98px' });
    window.dispatchEvent(new Event('resize'));
  });
  await page.waitForFunction(() => Module.canvas.width === 894 && Module.canvas.height === 1688, { timeout: patience })
    .catch(async (error) => {
      const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      throw new Error(`the canvas is ${size}, not 894,1688: ${error.message}`);
    });
  await context.close();
});

test('a failure no one caught shows the player a message instead of a frozen cover', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    HTMLCanvasElement.prototype.getContext = () => { throw new Error('this canvas draws nothing'); };
  });
  await page.setViewport({ width: 270, height: 480 });
  await page.goto(`${origin}/index.html?seed=7&mute`);
  await page.waitForFunction(() => document.getElementById('cover').classList.contains('failed'), { timeout: patience });
  const cover = await page.evaluate(() => ({
    shown: !document.getElementById('cover').hidden,
    said: document.getElementById('message').innerText,
  }));
  assert.ok(cover.shown, 'the cover with the message is hidden');
  assert.match(cover.said, /ゲームが止まりました/);
  await shoot(page, 'uncaught-failure');
  await context.close();
});

// Last: it stops the server.
test('the page is an installable app that plays offline', async (t) => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await openGame(page, { width: 270, height: 480 });
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    const found = await (await fetch(link.href)).json();
    const icons = await Promise.all(found.icons.map(async (icon) => {
      const answer = await fetch(new URL(icon.src, link.href));
      const bitmap = await createImageBitmap(await answer.blob());
      return `${bitmap.width}x${bitmap.height}`;
    }));
    return { ...found, loaded: icons };
  });
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.orientation, 'portrait');
  assert.ok(manifest.name && manifest.short_name);
  assert.deepEqual(manifest.loaded, manifest.icons.map((icon) => icon.sizes));
  assert.ok(manifest.loaded.includes('192x192') && manifest.loaded.includes('512x512'));
  assert.ok(manifest.icons.some((icon) => icon.purpose === 'maskable'), 'no maskable icon');

  const cached = await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    const names = await caches.keys();
    return Promise.all(names.map(async (name) => (await (await caches.open(name)).keys()).map((r) => new URL(r.url).pathname)));
  });
  assert.equal(cached.length, 1);
  for (const file of ['/index.html', '/index.js', '/index.wasm', '/index.data'])
    assert.ok(cached[0].includes(file), `${file} is not kept offline: ${cached[0]}`);

  // No server any more: the second visit comes from the service worker's copy.
  server.closeAllConnections();
  await new Promise((resolve) => server.close(resolve));
  server = null;
  await page.reload();
  await waitForTurns(page, 30);
  t.diagnostic(`offline, first frame ${Math.round(await page.evaluate(() => Module.orvantaFirstTurnTime))} ms after the navigation`);
  const shown = await compare(await shoot(page, 'offline'), fixture('prologue_first_page'));
  assert.ok(shown.blocks < 8, `offline, the page does not show the game: ${JSON.stringify(shown)}`);
  await context.close();
});
