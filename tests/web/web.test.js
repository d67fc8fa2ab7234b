// The web build played in Debian's Chromium, headless, through the DevTools protocol, for what the
// other engines' table (engines.test.js) does not cover: the save's export as a download and its import
// through the file picker, a phone's device pixels and rotation, the page hidden and shown, one tab at a
// time, a full storage quota, the address's flags, touch targets, the shop, and a canvas the browser
// draws differently (patched in before the page runs).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {
  clickMiddle, clickToTheStage, compare, fixture, openGame as openGameAt, patience, playTurns, root,
  serveSite, shoot, stopServing, useLab, waitForTurns,
} from './harness.js';
import { launchChromium } from './engines.js';

const nativeProgram = process.env.ORVANTA_NATIVE || path.join(root, 'build/dev/app/orvanta');

let server;
let origin;
let browser;
let lab;

before(async () => {
  server = await serveSite();
  origin = server.origin;
  browser = await launchChromium();
  lab = await browser.newPage();
  useLab(lab);
});

after(async () => {
  await browser?.close();
  await stopServing(server);
});

function openGame(page, size, flags) {
  return openGameAt(page, origin, size, flags);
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

test('a save from the stage leaves as a download the native program imports, and comes back through the file picker', async (t) => {
  const page = await browser.newPage();
  await openGame(page, { width: 270, height: 480 });
  assert.ok(await clickToTheStage(page) > 0, 'the stage never showed');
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
// The game stands upright: a phone held sideways shows it small between bars, and a word in the bar says
// to turn the phone; upright, or on a desktop with a mouse, there is nothing to say.
test('a phone held sideways is told to turn, upright or with a mouse it is not', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  const measure = () => page.evaluate(() => {
    const box = document.getElementById('turn').getBoundingClientRect();
    return { width: box.width, height: box.height, right: box.right };
  });
  await openGame(page, { width: 844, height: 390, scale: 2, mobile: true });
  await playTurns(page, 30);
  await shoot(page, 'phone-sideways-hint');
  const sideways = await measure();
  assert.ok(sideways.width > 0 && sideways.height > 0, `no word sideways: ${JSON.stringify(sideways)}`);
  // The game is at most 2:3 wide: the word keeps to the bar beside it.
  assert.ok(sideways.right <= (844 - 390 * 2 / 3) / 2, `the word runs over the game: ${JSON.stringify(sideways)}`);
  // A change between touch and mouse reloads the page; the word is the page's own, before the game.
  for (const shape of [{ name: 'phone upright', width: 390, height: 844, mobile: true },
    { name: 'desktop', width: 1280, height: 800, mobile: false }]) {
    await page.setViewport({ width: shape.width, height: shape.height, isMobile: shape.mobile, hasTouch: shape.mobile });
    await page.goto(`${origin}/index.html?seed=7&mute`, { waitUntil: 'domcontentloaded' });
    const hint = await measure();
    assert.ok(hint.width === 0 && hint.height === 0, `${shape.name}: ${JSON.stringify(hint)}`);
  }
  await context.close();
});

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
  await waitForCanvasSize(page, 894, 1688);
  await context.close();
});

// Waits until the canvas holds the size, naming the size it has when it never does.
async function waitForCanvasSize(page, width, height) {
  await page.waitForFunction((w, h) => Module.canvas.width === w && Module.canvas.height === h, { timeout: patience }, width, height)
    .catch(async (error) => {
      const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
      throw new Error(`the canvas is ${size}, not ${width},${height}: ${error.message}`);
    });
}

// A window moved to a screen of another density changes its device pixel ratio and no CSS size: the
// canvas must follow, or the game is drawn blurred (or wastefully sharp) there.
test('a device pixel ratio change without a resize gives the canvas the new device pixels', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await openGame(page, { width: 390, height: 844, scale: 2, mobile: true });
  await waitForCanvasSize(page, 780, 1688);
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await waitForCanvasSize(page, 1170, 2532);
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 1.5, isMobile: true, hasTouch: true });
  await waitForCanvasSize(page, 585, 1266);
  await context.close();
});

// A phone with a notch and a home indicator: under viewport-fit=cover the page runs beneath both, and the
// game (its gauge at the top, its buttons at the bottom) is drawn only inside the safe area.
test('the canvas keeps to the safe area a notched phone leaves it', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await openGame(page, { width: 390, height: 844, scale: 3, mobile: true });
  const session = await page.createCDPSession();
  const insets = { top: 47, bottom: 34, left: 0, right: 0 };
  await session.send('Emulation.setSafeAreaInsetsOverride', { insets });
  await waitForCanvasSize(page, 390 * 3, (844 - insets.top - insets.bottom) * 3);
  const box = await page.evaluate(() => {
    const { top, bottom, left, right } = Module.canvas.getBoundingClientRect();
    return { top, bottom, left, right };
  });
  assert.deepEqual(box, { top: insets.top, bottom: 844 - insets.bottom, left: 0, right: 390 });
  await playTurns(page, 30);
  await shoot(page, 'safe-area');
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
